// FocusNavigation: the nearest rectangle in a direction, those in line with the start first.
#include "engine/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>

namespace bopper {

int FocusNavigation::Nearest(const Rect& from, std::span<const Rect> candidates, NavDirection direction) {
    // Canvas units have y upwards.
    Vector2 axis{};
    Vector2 origin = from.Center();
    switch (direction) {
        case NavDirection::Left: axis = {-1.0f, 0.0f}; origin.x = from.x; break;
        case NavDirection::Right: axis = {1.0f, 0.0f}; origin.x = from.x + from.width; break;
        case NavDirection::Up: axis = {0.0f, 1.0f}; origin.y = from.y + from.height; break;
        case NavDirection::Down: axis = {0.0f, -1.0f}; origin.y = from.y; break;
    }
    const bool horizontal = axis.y == 0.0f;
    // Whether `r` shares some of `from`'s rows (moving left or right) or columns (up or down).
    const auto inLine = [&](const Rect& r) {
        return horizontal ? r.y < from.y + from.height && from.y < r.y + r.height
                          : r.x < from.x + from.width && from.x < r.x + r.width;
    };
    int best = -1;
    bool bestInLine = false;
    float bestScore = 0.0f, bestGap = 0.0f, bestAcross = 0.0f;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Rect& r = candidates[i];
        const Vector2 to = r.Center() - origin;
        const float along = to.x * axis.x + to.y * axis.y;
        if (!(along > 0.0f)) continue;
        const bool line = inLine(r);
        if (bestInLine && !line) continue;
        const float score = along / (to.x * to.x + to.y * to.y);
        // In line: the one whose rectangle comes nearest, then the one most squarely in front.
        const float gx = std::clamp(origin.x, r.x, r.x + r.width) - origin.x;
        const float gy = std::clamp(origin.y, r.y, r.y + r.height) - origin.y;
        const float gap = gx * gx + gy * gy;
        const float across = std::abs(horizontal ? to.y : to.x);
        // Off the line, cos(angle) / distance without a square root: along / |to|².
        const bool better = line ? !bestInLine || gap < bestGap || (gap == bestGap && across < bestAcross)
                                 : score > bestScore;
        if (better) {
            bestScore = score;
            bestGap = gap;
            bestAcross = across;
            best = static_cast<int>(i);
            bestInLine = line;
        }
    }
    return best;
}

}  // namespace bopper
