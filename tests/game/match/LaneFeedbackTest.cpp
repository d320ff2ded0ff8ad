// The feedback of key changes and judgements: the buttons' pressed looks, the lanes' confirm
// bursts, the hit-zone highlights and the vibration.
#include "LaneRig.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "match/ArrowKeyInput.h"
#include "match/KeyInputVS.h"
#include "stage/FlyingArrowConfirmAnim.h"
#include "stage/TapZoneHighLight.h"
#include "variables/VisualState.h"

#include <gtest/gtest.h>

namespace bopper::testing {
namespace {

using ember::vs2::VisualState;

// Eight lanes on one object: 0 to 3 are the player's and 4 to 7 the opponent's. Every lane has a
// confirm burst, but only the player's have a pressed look and a hit zone.
struct LaneFeedback : ::testing::Test {
    LaneRig rig;
    Sprite frame{"Confirm", "Lanes/confirm", Rect{0.0f, 0.0f, 16.0f, 16.0f}};
    std::array<VisualState*, 4> pressed{};
    std::array<FlyingArrowConfirmAnim*, 8> bursts{};
    std::array<TapZoneHighLight*, 4> zones{};
    KeyInputVS* looks = nullptr;
    ArrowKeyInput* feel = nullptr;
    int vibrations = 0;

    void SetUp() override {
        SceneObject& ui = rig.engine.GetSceneManager().CreateObject("LaneFeedback");
        // Inactive while it is put together, so the components start with their references already
        // set when the object is switched on below.
        ui.SetActive(false);
        for (int lane = 0; lane < 8; ++lane) {
            SceneObject& zone = ui.CreateChild("Lane" + std::to_string(lane));
            bursts[lane] = &zone.AddComponent<FlyingArrowConfirmAnim>();
            bursts[lane]->_spriteRenderer = &zone.AddComponent<SpriteRenderer>();
            bursts[lane]->_sprites = {&frame, &frame, &frame, &frame};
            if (lane >= 4) continue;
            pressed[lane] = &zone.AddComponent<VisualState>();
            zones[lane] = &zone.AddComponent<TapZoneHighLight>();
            zones[lane]->_image = &zone.AddComponent<Image>();
        }
        looks = &ui.AddComponent<KeyInputVS>();
        looks->_match = &rig.match;
        looks->_vsPress = pressed;
        // Both sides keep their bursts by lane 0 to 3, so the opponent's key 6 is entry 2 of the
        // second array.
        std::copy(bursts.begin(), bursts.begin() + 4, looks->_player1ConfirmAnims.begin());
        std::copy(bursts.begin() + 4, bursts.end(), looks->_player2ConfirmAnims.begin());
        feel = &ui.AddComponent<ArrowKeyInput>();
        feel->_match = &rig.match;
        feel->_tapZoneHighLights.assign(zones.begin(), zones.end());
        // A counter stands in for the device's vibration, so the tests can tell exactly how often
        // it was asked for.
        feel->_vibrate = Delegate<void()>::FromCallable(this, nullptr, [this] { ++vibrations; });
        ui.SetActive(true);
        rig.engine.StepFrame();  // the feedback hears judgements from its start on
        ASSERT_TRUE(rig.PlayFixture("duel.json"));
    }
};

TEST_F(LaneFeedback, APlayerPressShowsTheButtonDownAndItsJudgementLightsTheLane) {
    // The expected colours are those of a default ColorSet, as the fixture gives the zones no
    // colours of their own.
    const TapZoneHighLight::ColorSet colours;
    rig.At(1.0f);
    rig.Press(1);  // the long note of lane 1: Sick
    EXPECT_EQ(pressed[1]->state(), 1);
    EXPECT_TRUE(bursts[1]->IsPlaying());
    EXPECT_EQ(zones[1]->targetColor(), colours.sick);
    EXPECT_TRUE(zones[1]->IsFading());
    EXPECT_EQ(vibrations, 1);

    // The burst has to be over before the hold check; otherwise IsPlaying could not tell a replay
    // from the first burst still running.
    rig.engine.RunFrames(12);  // longer than the burst
    EXPECT_FALSE(bursts[1]->IsPlaying());
    rig.At(1.11f);  // a hold check replays the burst and leaves the zone as it is
    EXPECT_EQ(rig.judged.back().result, InputResult::Hold);
    EXPECT_TRUE(bursts[1]->IsPlaying());
    EXPECT_EQ(zones[1]->targetColor(), colours.sick);

    rig.Release(1);
    EXPECT_EQ(pressed[1]->state(), 0);
    // The hold check had just restarted the burst, so it is the release that cuts it short, and
    // the renderer is switched off with it.
    EXPECT_FALSE(bursts[1]->IsPlaying());
    EXPECT_FALSE(bursts[1]->_spriteRenderer->IsEnabled());
    EXPECT_EQ(zones[1]->targetColor(), colours.none);

    rig.Press(3);  // nothing waits in lane 3: a miss plays no burst
    EXPECT_EQ(rig.judged.back().result, InputResult::Miss);
    EXPECT_FALSE(bursts[3]->IsPlaying());
    EXPECT_EQ(zones[3]->targetColor(), colours.miss);
    // One for each press, the miss included; neither the hold check nor the release added any.
    EXPECT_EQ(vibrations, 2);
}

TEST_F(LaneFeedback, AnOpponentsPressPlaysItsLanesBurstAndVibratesButTouchesNoPlayerLane) {
    // No key is pressed by the test: running the song over the note's time at 8 s is enough for
    // the opponent to play it. Its keys follow the player's four, so lane 2 is 4 + 2 = 6.
    rig.Run(7.9f, 8.02f);  // the opponent's tap of lane 2 (key 6)
    EXPECT_EQ(rig.judged.back(), (LaneRig::Judgement{InputResult::Sick, 6, &rig.Note(1, 0)}));
    EXPECT_TRUE(bursts[6]->IsPlaying());
    EXPECT_EQ(vibrations, 1);
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(pressed[lane]->state(), 0);
        EXPECT_FALSE(bursts[lane]->IsPlaying());
        EXPECT_FALSE(zones[lane]->IsFading());
    }
    rig.Run(8.03f, 8.2f);  // let go 0.1 s later
    EXPECT_FALSE(rig.IsDown(6));
    EXPECT_FALSE(bursts[6]->IsPlaying());
}

// The vibration delegate is set here, yet with the list of zones left empty a press must not reach
// it.
TEST(LaneFeedbackWithoutZones, WithoutHitZonesPressesVibrateNothing) {
    LaneRig rig;
    int vibrations = 0;
    SceneObject& ui = rig.engine.GetSceneManager().CreateObject("LaneFeedback");
    ui.SetActive(false);
    ArrowKeyInput& feel = ui.AddComponent<ArrowKeyInput>();
    feel._match = &rig.match;
    feel._vibrate = Delegate<void()>::FromCallable(&vibrations, nullptr, [&vibrations] { ++vibrations; });
    ui.SetActive(true);
    // Lets the component start before the press; without this frame a count of zero could simply
    // mean that it was not listening yet.
    rig.engine.StepFrame();
    rig.Press(0);
    EXPECT_EQ(vibrations, 0);
}

}  // namespace
}  // namespace bopper::testing
