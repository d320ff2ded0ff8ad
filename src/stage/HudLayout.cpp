// HudLayout: the display's column and the bars, from the game area.
#include "stage/HudLayout.h"

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

#include <algorithm>

namespace bopper {
namespace {

// Stretches `rect` over the screen's part from `min` to `max` (fractions of the screen).
void Stretch(RectTransform* rect, Vector2 min, Vector2 max) {
    if (!rect) return;
    rect->anchorMin = min;
    rect->anchorMax = max;
    // With no extra size and no offset, the rectangle covers exactly the part between its anchors.
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
}

}  // namespace

void HudLayout::Update() {
    if (!canvas) return;
    // Both inputs of the layout are compared with those of the last Apply, so an unchanged screen
    // costs no new layout.
    if (canvas->screenSize.x != _appliedScreen.x || canvas->screenSize.y != _appliedScreen.y ||
        SafeArea::NormalizedSafeArea() != _appliedSafeArea)
        Apply();
}

void HudLayout::Apply() {
    if (!canvas) {
        Log::Warning("[HudLayout] | Apply | no canvas; the display keeps its places");
        return;
    }
    _appliedScreen = canvas->screenSize;
    _appliedSafeArea = SafeArea::NormalizedSafeArea();
    _layout = MatchLayout::Compute(_appliedScreen, _appliedSafeArea);
    const Vector2 screen = _layout.screen;
    auto fraction = [&](float x, float y) { return Vector2{x / screen.x, y / screen.y}; };

    const Rect& hud = _layout.hud;
    Stretch(column, fraction(hud.x, hud.y), fraction(hud.x + hud.width, hud.y + hud.height));
    const Rect& framed = _layout.framed;
    const float left = framed.x, right = framed.x + framed.width;
    const float bottom = framed.y, top = framed.y + framed.height;
    // The side bars take the full height, so the bottom and top bars span only from left to right
    // and do not overlap them. Where the framed area reaches the screen's edge, the bar has zero
    // size.
    Stretch(bars[0], {0.0f, 0.0f}, fraction(left, screen.y));
    Stretch(bars[1], fraction(right, 0.0f), {1.0f, 1.0f});
    Stretch(bars[2], fraction(left, 0.0f), fraction(right, bottom));
    Stretch(bars[3], fraction(left, top), fraction(right, screen.y));

    const float pixelsPerUnit = canvas->ScaleFactor();
    const float columnWidth = hud.width / pixelsPerUnit;
    // A column of 410 units gives 410 / 820 = 0.5; one wider than 820 stays at 1, and below 41
    // units the floor of 0.05 holds.
    _scale = std::clamp(columnWidth / kDesignWidth, 0.05f, 1.0f);
    for (const Piece& piece : scaled) {
        if (!piece.rect) continue;
        // Computed from the authored values, not the current ones, so repeated calls do not
        // compound the scale.
        piece.rect->sizeDelta = piece.size * _scale;
        piece.rect->anchoredPosition = piece.position * _scale;
    }
    if (pauseButton.rect) {
        const float room = std::max(0.0f, columnWidth - 2.0f * kPauseMargin);
        // The button has a scale of its own: a 200-unit column leaves room for 160, so a button
        // 320 wide is halved, while one 100 wide keeps its size.
        const float pauseScale = pauseButton.size.x > 0.0f ? std::min(1.0f, room / pauseButton.size.x) : 1.0f;
        pauseButton.rect->sizeDelta = pauseButton.size * pauseScale;
        pauseButton.rect->anchoredPosition = pauseButton.position * pauseScale;
    }
}

}  // namespace bopper
