// TargetsHudLayout: puts the pieces of the display that belong by the player's targets (the
// judgement near the targets, the hit-error bar) beside them, at the start and whenever the
// screen changes shape: centred on the player's four lanes, a set number of lane units from the
// hit line on the side the arrows come from, so they move with the targets (downscroll puts them
// above targets near the bottom) and keep their size against the lanes at every window size.
//
// Holds (set by the scene): `canvas` (the display's canvas, covering the screen), `downscroll`
// (the player's option, as the lanes are laid out), the `pieces` (rectangles directly under the
// canvas) with their distance from the hit line and their size, both in lane units.
// Reads: the canvas's screen size (written when a frame is drawn) and the screen's safe area.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"
#include "match/MatchLayout.h"

#include <vector>

namespace bopper {

class Canvas;
class RectTransform;

class TargetsHudLayout : public Component {
public:
    struct Piece {
        RectTransform* rect = nullptr;
        float fromHitLine = 0.0f;  // lane units from the hit line to the piece's centre, towards the arrows
        Vector2 size;              // lane units
    };

    Canvas* canvas = nullptr;
    bool downscroll = false;
    std::vector<Piece> pieces;

    // Lays the pieces out for the canvas's screen now.
    void Apply();
    const MatchLayout& Layout() const { return _layout; }

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    MatchLayout _layout;
    Vector2 _appliedScreen;
    Rect _appliedSafeArea;
};

}  // namespace bopper
