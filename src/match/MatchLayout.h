// MatchLayout: where the match puts its lanes and its heads-up display on a screen of a given
// shape. The game area is the safe area cut to the shapes the match is made for (9:16 to 21:9),
// centred; outside it the screen shows bars. Inside it stand, side by side, the opponent's four
// lanes (smaller, on the left), a column for the heads-up display, and the player's four lanes
// (on the right): each lane is a column from the game area's bottom, where the arrows come in, up
// to its target near the top (with downscroll the other way round: in at the top, down to a target
// near the bottom), so nothing of the display lies over an arrow's way and the two
// singers' lanes never share a column. The lanes are drawn by their own camera at `unit` pixels
// per world unit, which the stage camera's glides and zoom do not touch.
//
// All rectangles are in screen pixels with y upwards from the lower-left corner.
#pragma once

#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"

namespace bopper {

struct MatchLayout {
    // The shapes the game area keeps to, as width over height.
    static constexpr float kMinAspect = 9.0f / 16.0f;
    static constexpr float kMaxAspect = 21.0f / 9.0f;
    // Lane world units: a player's lane is this wide (its target is 2.9), the opponent's lanes are
    // the player's scaled by kOpponentScale.
    static constexpr float kLaneWidth = 3.2f;
    static constexpr float kOpponentScale = 0.6f;
    // The game area shows at least this many lane units from bottom to top (the arrows' way in
    // and a margin above the targets), so the reading time never drops below it at any shape.
    static constexpr float kViewHeight = 25.0f;
    // The hit line's distance from the game area's top (above its bottom with downscroll), in lane units.
    static constexpr float kHitLineFromTop = 3.0f;
    // Shares of the game area's width: the side margins, and the display column's least and most.
    static constexpr float kMarginShare = 0.02f;
    static constexpr float kHudMinShare = 0.24f;
    static constexpr float kHudMaxShare = 0.40f;

    Vector2 screen;        // the screen's size
    Rect framed;           // the screen cut to the aspect range (bars outside)
    Rect gameArea;         // the safe part of `framed`, cut to the aspect range again
    float unit = 1.0f;     // pixels per lane unit
    Rect opponentLanes;    // the opponent's four columns
    Rect hud;              // the display's column
    Rect playerLanes;      // the player's four columns
    float hitLineY = 0.0f; // the height of the lane targets' centres
    bool downscroll = false;  // the targets near the bottom, the arrows coming down to them

    // The layout of a screen of `screenSize` pixels whose safe part is `normalizedSafeArea`
    // (fractions of the screen, as SafeArea::NormalizedSafeArea gives). A screen without area
    // lays out a 1920 × 1080 one.
    static MatchLayout Compute(Vector2 screenSize, Rect normalizedSafeArea = {0.0f, 0.0f, 1.0f, 1.0f},
                               bool downscroll = false);

    // The centre of lane `lane` (0 to 3) of the player's or the opponent's columns, in pixels.
    float LaneCenterX(bool player, int lane) const;
    // Lane units from where the arrows come into the game area to the hit line.
    float LaneTravel() const { return gameArea.height / unit - kHitLineFromTop; }
    // The side of the targets the arrows' way lies on, as a sign of height: -1 below them, +1
    // above them (downscroll).
    float IncomingSide() const { return downscroll ? 1.0f : -1.0f; }
    // Pixels to the world of a camera centred on the screen with OrthographicSize().
    Vector2 ToWorld(Vector2 pixels) const;
    // The lanes' camera's orthographic size: half the screen's height in lane units.
    float OrthographicSize() const { return screen.y * 0.5f / unit; }
};

}  // namespace bopper
