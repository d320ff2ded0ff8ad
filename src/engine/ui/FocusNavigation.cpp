// FocusNavigation: the nearest rectangle in a direction.
#include "engine/ui/FocusNavigation.h"

namespace bopper {

// Measures each candidate from the middle of `from`'s edge on the asked side and keeps the index
// of the best score, in one pass without stored state.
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
    int best = -1;
    float bestScore = 0.0f;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Vector2 to = candidates[i].Center() - origin;
        const float along = to.x * axis.x + to.y * axis.y;
        // Also drops a centre on the origin itself, which would divide 0 by 0.
        if (!(along > 0.0f)) continue;
        // cos(angle) / distance without a square root: along / |to|².
        const float score = along / (to.x * to.x + to.y * to.y);
        // Going right, a centre at (100, 50) scores 100 / 12500 = 0.008 and beats (200, 0) with
        // 200 / 40000 = 0.005.
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace bopper
