// HudLayout: puts the heads-up display in its column of the game area (MatchLayout) and the bars
// over the screen outside the shapes the match is made for, at the start and whenever the screen
// changes shape. The display's pieces keep their authored places in the column (anchors within
// it) and shrink together when the column is narrower than they were made for, so the health bar,
// its icons, the score and the pause button stay inside the column and clear of every lane.
//
// Holds (set by the scene): `canvas` (the display's canvas, covering the screen), `column` (a
// rectangle directly under the canvas that becomes the display's column), `bars` (four
// rectangles under the canvas: left, right, bottom, top), the `scaled` pieces with their
// authored sizes and positions, and `pauseButton` with its authored size.
// Reads: the canvas's screen size (written when a frame is drawn) and the screen's safe area.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"
#include "match/MatchLayout.h"

#include <array>
#include <vector>

namespace bopper {

class Canvas;
class RectTransform;

class HudLayout : public Component {
public:
    // The width, in canvas units, the display's widest piece (the health bar with its icons at
    // either end) was made for: a narrower column shrinks the pieces by its ratio to it.
    static constexpr float kDesignWidth = 820.0f;
    // The pause button keeps a margin on each side in its column.
    static constexpr float kPauseMargin = 20.0f;

    struct Piece {
        RectTransform* rect = nullptr;
        Vector2 size;
        Vector2 position;
    };

    Canvas* canvas = nullptr;
    RectTransform* column = nullptr;
    std::array<RectTransform*, 4> bars{};
    std::vector<Piece> scaled;
    Piece pauseButton;

    // Lays the display out for the canvas's screen now.
    void Apply();
    const MatchLayout& Layout() const { return _layout; }
    // The scale the pieces have now (1 in a column as wide as they were made for).
    float PieceScale() const { return _scale; }

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    MatchLayout _layout;
    Vector2 _appliedScreen;
    Rect _appliedSafeArea;
    float _scale = 1.0f;
};

}  // namespace bopper
