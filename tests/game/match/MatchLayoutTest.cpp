// MatchLayout: the game area and its columns on screens of every shape, with and without a safe
// area that keeps notches and rounded corners out.
#include "match/MatchLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {
namespace {

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 1e-3f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

struct LayoutCase {
    Vector2 screen;
    Rect safe;  // fractions of the screen
};

TEST(MatchLayout, TheColumnsFillTheSafeGameAreaInOrderAtEveryShape) {
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    for (const LayoutCase& c : {
             LayoutCase{{1280, 720}, whole}, LayoutCase{{720, 1280}, whole}, LayoutCase{{600, 720}, whole},
             LayoutCase{{2560, 720}, whole}, LayoutCase{{600, 1600}, whole}, LayoutCase{{1280, 400}, whole},
             // A phone on its side with a notch on the left and a bar at the bottom.
             LayoutCase{{2400, 1080}, {0.05f, 0.04f, 0.95f, 0.96f}},
             // Upright, with a notch at the top.
             LayoutCase{{1080, 2400}, {0.0f, 0.0f, 1.0f, 0.95f}},
         }) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        const MatchLayout layout = MatchLayout::Compute(c.screen, c.safe);
        const Rect safe{c.safe.x * c.screen.x, c.safe.y * c.screen.y, c.safe.width * c.screen.x,
                        c.safe.height * c.screen.y};
        EXPECT_TRUE(Inside(layout.gameArea, safe));
        EXPECT_TRUE(Inside(layout.gameArea, layout.framed));
        const float aspect = layout.gameArea.width / layout.gameArea.height;
        EXPECT_GE(aspect, MatchLayout::kMinAspect - 1e-4f);
        EXPECT_LE(aspect, MatchLayout::kMaxAspect + 1e-4f);
        // The game area takes all the room the shape allows: its full width or its full height.
        EXPECT_TRUE(std::abs(layout.gameArea.width - std::min(safe.width, layout.framed.width)) < 1e-2f ||
                    std::abs(layout.gameArea.height - std::min(safe.height, layout.framed.height)) < 1e-2f);

        for (const Rect* column : {&layout.opponentLanes, &layout.hud, &layout.playerLanes})
            EXPECT_TRUE(Inside(*column, layout.gameArea));
        // Left to right: the opponent's lanes, the display, the player's lanes, never overlapping.
        EXPECT_LE(layout.opponentLanes.x + layout.opponentLanes.width, layout.hud.x + 1e-3f);
        EXPECT_LE(layout.hud.x + layout.hud.width, layout.playerLanes.x + 1e-3f);
        EXPECT_GE(layout.hud.width, layout.gameArea.width * MatchLayout::kHudMinShare - 1e-2f);
        EXPECT_NEAR(layout.opponentLanes.width, layout.playerLanes.width * MatchLayout::kOpponentScale, 1e-2f);
        // The lanes are at least the designed height tall, the hit line near the top.
        EXPECT_GE(layout.gameArea.height / layout.unit, MatchLayout::kViewHeight - 1e-3f);
        EXPECT_NEAR(layout.gameArea.y + layout.gameArea.height - layout.hitLineY,
                    MatchLayout::kHitLineFromTop * layout.unit, 1e-2f);
        // A lane is as wide as designed, in pixels of the lanes' camera.
        EXPECT_NEAR(layout.LaneCenterX(true, 1) - layout.LaneCenterX(true, 0), MatchLayout::kLaneWidth * layout.unit,
                    1e-2f);
        EXPECT_NEAR(layout.OrthographicSize() * 2.0f * layout.unit, c.screen.y, 1e-2f);
    }
}

TEST(MatchLayout, AScreenWithoutAreaLaysOutTheReferenceOne) {
    const MatchLayout none = MatchLayout::Compute({0.0f, -5.0f});
    const MatchLayout reference = MatchLayout::Compute({1920.0f, 1080.0f});
    EXPECT_EQ(none.gameArea, reference.gameArea);
    EXPECT_EQ(none.playerLanes, reference.playerLanes);
}

}  // namespace
}  // namespace bopper
