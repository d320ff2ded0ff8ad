// MatchLayout: the game area and the columns of the lanes and the display in it.
#include "match/MatchLayout.h"

#include <algorithm>
#include <cmath>

namespace bopper {
namespace {

// The largest rectangle of `area` whose shape lies in the aspect range, centred in it.
Rect CutToAspect(Rect area) {
    if (!(area.width > 0.0f && area.height > 0.0f)) return area;
    const float aspect = area.width / area.height;
    if (aspect > MatchLayout::kMaxAspect) {
        const float width = area.height * MatchLayout::kMaxAspect;
        return {area.x + (area.width - width) * 0.5f, area.y, width, area.height};
    }
    if (aspect < MatchLayout::kMinAspect) {
        const float height = area.width / MatchLayout::kMinAspect;
        return {area.x, area.y + (area.height - height) * 0.5f, area.width, height};
    }
    return area;
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

MatchLayout MatchLayout::Compute(Vector2 screenSize, Rect normalizedSafeArea, bool downscroll) {
    MatchLayout layout;
    layout.downscroll = downscroll;
    const bool sized = screenSize.x > 0.0f && screenSize.y > 0.0f && std::isfinite(screenSize.x) &&
                       std::isfinite(screenSize.y);
    layout.screen = sized ? screenSize : Vector2{1920.0f, 1080.0f};
    const Rect whole{0.0f, 0.0f, layout.screen.x, layout.screen.y};
    layout.framed = CutToAspect(whole);
    const Rect safe{normalizedSafeArea.x * layout.screen.x, normalizedSafeArea.y * layout.screen.y,
                    normalizedSafeArea.width * layout.screen.x, normalizedSafeArea.height * layout.screen.y};
    Rect area = Intersect(layout.framed, safe);
    if (!(area.width > 0.0f && area.height > 0.0f)) area = layout.framed;
    const Rect game = CutToAspect(area);
    layout.gameArea = game;

    // The lanes as large as the height allows, unless the width cannot hold both sets and the
    // display's column; then as large as the width allows.
    const float margin = game.width * kMarginShare;
    const float laneUnits = 4.0f * kLaneWidth * (1.0f + kOpponentScale);
    const float byHeight = game.height / kViewHeight;
    const float byWidth = (game.width - 2.0f * margin - game.width * kHudMinShare) / laneUnits;
    layout.unit = std::max(1e-3f, std::min(byHeight, byWidth));

    const float playerWidth = 4.0f * kLaneWidth * layout.unit;
    const float opponentWidth = playerWidth * kOpponentScale;
    const float free = game.width - 2.0f * margin - playerWidth - opponentWidth;
    const float hudWidth = std::min(free, game.width * kHudMaxShare);
    // What the display's column does not take goes to the sides, so the lanes move inwards.
    const float side = margin + (free - hudWidth) * 0.5f;
    layout.opponentLanes = {game.x + side, game.y, opponentWidth, game.height};
    layout.hud = {layout.opponentLanes.x + opponentWidth, game.y, hudWidth, game.height};
    layout.playerLanes = {layout.hud.x + hudWidth, game.y, playerWidth, game.height};
    layout.hitLineY = downscroll ? game.y + kHitLineFromTop * layout.unit
                                 : game.y + game.height - kHitLineFromTop * layout.unit;
    return layout;
}

float MatchLayout::LaneCenterX(bool player, int lane) const {
    const Rect& lanes = player ? playerLanes : opponentLanes;
    return lanes.x + lanes.width * (static_cast<float>(lane) + 0.5f) / 4.0f;
}

Vector2 MatchLayout::ToWorld(Vector2 pixels) const {
    return {(pixels.x - screen.x * 0.5f) / unit, (pixels.y - screen.y * 0.5f) / unit};
}

}  // namespace bopper
