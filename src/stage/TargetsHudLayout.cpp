// TargetsHudLayout: the pieces by the player's targets, placed from the lanes' layout.
#include "stage/TargetsHudLayout.h"

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace bopper {

void TargetsHudLayout::Update() {
    if (!canvas) return;
    if (canvas->screenSize.x != _appliedScreen.x || canvas->screenSize.y != _appliedScreen.y ||
        SafeArea::NormalizedSafeArea() != _appliedSafeArea)
        Apply();
}

void TargetsHudLayout::Apply() {
    if (!canvas) {
        Log::Warning("[TargetsHudLayout] | Apply | no canvas; the pieces keep their places");
        return;
    }
    _appliedScreen = canvas->screenSize;
    _appliedSafeArea = SafeArea::NormalizedSafeArea();
    _layout = MatchLayout::Compute(_appliedScreen, _appliedSafeArea, downscroll);
    const Vector2 screen = _layout.screen;
    const float centreX = _layout.playerLanes.x + _layout.playerLanes.width * 0.5f;
    const float canvasUnitsPerLaneUnit = _layout.unit / canvas->ScaleFactor();
    for (const Piece& piece : pieces) {
        if (!piece.rect) continue;
        const float y = _layout.hitLineY + _layout.IncomingSide() * piece.fromHitLine * _layout.unit;
        piece.rect->anchorMin = piece.rect->anchorMax = {centreX / screen.x, y / screen.y};
        piece.rect->pivot = {0.5f, 0.5f};
        piece.rect->anchoredPosition = {0.0f, 0.0f};
        piece.rect->sizeDelta = piece.size * canvasUnitsPerLaneUnit;
    }
}

}  // namespace bopper
