// Pieces every menu shares: the difficulty cycle and the fade of a background layer, stepped on
// the headless platform's virtual clock.
#include "menus/BackgroundFade.h"
#include "menus/SongSelectionMode.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// The cycle runs easy, normal, hard, so the step after hard and the step before easy are the two
// that must wrap.
TEST(MenuParts, TheDifficultyCycleWrapsAtBothEnds) {
    using M = SongSelectionMode;
    EXPECT_EQ(NextSongSelectionMode(M::easy), M::normal);
    EXPECT_EQ(NextSongSelectionMode(M::hard), M::easy);
    EXPECT_EQ(PreviousSongSelectionMode(M::easy), M::hard);
    EXPECT_EQ(PreviousSongSelectionMode(M::normal), M::easy);
    EXPECT_EQ(SongSelectionModeLabel(M::normal), "NORMAL");
}

struct BackgroundFadeTest : ::testing::Test {
    HeadlessPlatform platform{10};  // 0.1 s frames
    Engine engine{platform};
    // Both pointers are null until the scene's builder has run. The scene object owns the
    // components, so the fixture only borrows them.
    Image* image = nullptr;
    BackgroundFade* fade = nullptr;

    void SetUp() override {
        engine.GetSceneManager().RegisterScene("Menu", [this](Scene& scene) {
            SceneObject& object = scene.CreateObject("Layer");
            image = &object.AddComponent<Image>();
            // Opaque black has the same alpha as the targets below, so red alone can serve as the
            // measure of a fade's progress.
            image->color = Color{0, 0, 0, 1};
            fade = &object.AddComponent<BackgroundFade>();
        });
        engine.GetSceneManager().LoadScene("Menu");
        engine.StepFrame();
    }
};

TEST_F(BackgroundFadeTest, FadesLinearlyFromThePresentColourAndEndsExactlyOnTheTarget) {
    fade->FadeTo(Color{1, 1, 1, 1});
    engine.StepFrame();
    EXPECT_FLOAT_EQ(image->color.r, 0.0f);  // the first step shows t = 0
    // Five frames of 0.1 s after the one at t = 0 make 0.5 s, and red is then 0.5: a whole fade
    // takes one second.
    for (int i = 0; i < 5; ++i) engine.StepFrame();
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
    // Two more seconds run far past the end, so a fade that overshot or stopped just short of the
    // target would fail the exact comparison.
    for (int i = 0; i < 20; ++i) engine.StepFrame();
    EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(fade->IsFading());
}

TEST_F(BackgroundFadeTest, TheSameTargetDoesNotRestartAndANewOneStartsFromWhereTheImageIs) {
    fade->FadeTo(Color{1, 0, 0, 1});
    // The first of the six frames shows t = 0, so five of them move the colour and red stands near
    // 0.5.
    for (int i = 0; i < 6; ++i) engine.StepFrame();
    const float reached = image->color.r;
    // A restart would spend the next frame at t = 0 and leave red at the reached value, which the
    // strict comparison below would catch.
    fade->FadeTo(Color{1, 0, 0, 1});
    engine.StepFrame();
    EXPECT_GT(image->color.r, reached);  // still going, not back to the start
    fade->FadeTo(Color{0, 0, 1, 1});
    engine.StepFrame();
    // The frame after the repeated call took red from 0.5 to 0.6. The new fade's first frame shows
    // t = 0, so red is still 0.6, one step above the reached value.
    EXPECT_NEAR(image->color.r, reached + 0.1f, 1e-4f);
    EXPECT_EQ(fade->Target(), (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace bopper
