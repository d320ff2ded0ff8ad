// Frame-by-frame sprites, the lanes' confirm burst and the hit-zone fades, frame by frame.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "stage/FlyingArrowConfirmAnim.h"
#include "stage/SpriteFBFAnimation.h"
#include "stage/TapZoneHighLight.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bopper {
namespace {

// Doubles as the marker for an empty slot in a case and as the reading for a picture that is not
// shown. Index returns -2 for a shown sprite that is none of the frames, so a wrong or missing
// picture never passes for a hidden one.
constexpr int kHidden = -1;

// Owns the sprites that the animations point at. Each is held by unique_ptr, so its address stays
// put, and Index recognises a frame by that address rather than by its name.
struct Frames {
    std::vector<std::unique_ptr<Sprite>> sprites;
    explicit Frames(int n) {
        for (int i = 0; i < n; ++i)
            sprites.push_back(std::make_unique<Sprite>("Frame" + std::to_string(i), "Frames/sheet",
                                                       Rect{16.0f * static_cast<float>(i), 0.0f, 16.0f, 16.0f}));
    }
    // Which frame `sprite` is, on a shown image or renderer; kHidden otherwise.
    int Index(bool shown, const Sprite* sprite) const {
        if (!shown) return kHidden;
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (sprites[i].get() == sprite) return static_cast<int>(i);
        return -2;
    }
};

TEST(SpriteFBFAnimation, ShowsEachFrameForOneFrameTimeAndAnEmptySlotHidesTheImage) {
    struct Case {
        std::vector<int> slots;  // frame index per slot, kHidden for an empty slot
        bool loop;
        std::vector<int> shown;  // at Play, then after each frame of a 24 fps clock
    };
    // The clock steps once per animation frame time, so every slot, an empty one included, lasts
    // exactly one step. In the second case the image hides at slot 2, returns for slot 3 and hides
    // again at the end: an empty slot takes its time without ending the run.
    for (const Case& c : {
             Case{{0, 1, 2, 3, 4, 5}, false, {0, 1, 2, 3, 4, 5, kHidden, kHidden}},  // hidden after 0.25 s
             Case{{0, 1, kHidden, 3}, false, {0, 1, kHidden, 3, kHidden}},
             Case{{0, 1}, true, {0, 1, 0, 1, 0}},
             Case{{}, true, {kHidden, kHidden}},  // nothing to loop over: nothing plays
         }) {
        SCOPED_TRACE(c.shown.size());
        LogCapture log;
        HeadlessPlatform platform(24);
        Engine engine(platform);
        Frames frames(6);
        SceneObject& object = engine.GetSceneManager().CreateObject("Defeat");
        SpriteFBFAnimation& animation = object.AddComponent<SpriteFBFAnimation>();
        Image& image = object.AddComponent<Image>();
        animation.image = &image;
        animation.loop = c.loop;
        for (int slot : c.slots) animation.sprites.push_back(slot == kHidden ? nullptr : frames.sprites[slot].get());

        animation.Play();
        // The first reading is taken straight after Play, before any step, so a list of eight
        // readings takes seven steps.
        std::vector<int> shown{frames.Index(image.IsEnabled(), image.sprite)};
        while (shown.size() < c.shown.size()) {
            engine.StepFrame();
            shown.push_back(frames.Index(image.IsEnabled(), image.sprite));
        }
        EXPECT_EQ(shown, c.shown);
        // An equality, so the warning must appear for the empty list and must be absent in the
        // other cases.
        EXPECT_EQ(log.ContainsSubstring(LogLevel::Warning, "loops over no frames"), c.slots.empty());
        animation.Stop();
        EXPECT_FALSE(image.IsEnabled());
        EXPECT_FALSE(animation.IsPlaying());
    }
}

// The renderer starts disabled, so whatever shows later was switched on by the burst.
struct ConfirmAnim : ::testing::Test {
    Engine engine;  // 60 frames per second
    Frames frames{4};
    SceneObject& zone = engine.GetSceneManager().CreateObject("HitZone");
    SpriteRenderer& renderer = zone.AddComponent<SpriteRenderer>();
    FlyingArrowConfirmAnim& burst = zone.AddComponent<FlyingArrowConfirmAnim>();

    void SetUp() override {
        for (const auto& s : frames.sprites) burst._sprites.push_back(s.get());
        burst._spriteRenderer = &renderer;
        renderer.SetEnabled(false);
    }
    int Shown() const { return frames.Index(renderer.IsEnabled(), renderer.sprite); }
    // Reads after each step, so the state left by Play itself is not in the list and has to be
    // checked through Shown.
    std::vector<int> Run(int n) {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            engine.StepFrame();
            shown.push_back(Shown());
        }
        return shown;
    }
};

TEST_F(ConfirmAnim, ABurstShowsAFrameEvery24thOfASecondAndEndsHidden) {
    burst.Play();
    EXPECT_EQ(Shown(), 0);
    // A 24th of a second is 2.5 steps at 60 frames per second, and each picture holds for three:
    // frame 0 at Play and after steps 1 and 2, then changes at steps 3, 6 and 9, and hidden at 12.
    // The half step is not carried over; carrying it would end the burst at step 10.
    EXPECT_EQ(Run(12), (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, kHidden}));
    EXPECT_FALSE(burst.IsPlaying());
}

TEST_F(ConfirmAnim, ASecondHitRestartsTheBurstAndARelease) {
    burst.Play();
    Run(3);  // 0.05 s: the second frame
    EXPECT_EQ(Shown(), 1);
    burst.Play();
    EXPECT_EQ(Shown(), 0);
    // The same opening as a fresh burst: the three steps already run do not count towards the new
    // one.
    EXPECT_EQ(Run(3), (std::vector<int>{0, 0, 1}));
    burst.Stop();
    EXPECT_EQ(Shown(), kHidden);
    // Twelve steps are a whole burst's length, so anything still running after Stop would show up
    // here.
    EXPECT_EQ(Run(12), std::vector<int>(12, kHidden));
}

// The zone is never handed this colour set; the comparisons rely on its own colours equalling a
// default-built ColorSet.
struct HighLight : ::testing::Test {
    Engine engine;
    TapZoneHighLight::ColorSet colours;
    SceneObject& object = engine.GetSceneManager().CreateObject("TapZone");
    Image& image = object.AddComponent<Image>();
    TapZoneHighLight& zone = object.AddComponent<TapZoneHighLight>();

    void SetUp() override {
        image.color = colours.none;
        zone._image = &image;
        engine.StepFrame();  // a frame's time to step by
    }
};

TEST_F(HighLight, AJudgementFadesTheZoneToItsColourIn0175Seconds) {
    zone.SetTargetResult(InputResult::Sick);
    EXPECT_EQ(image.color, colours.none);  // the first step shows where it starts
    // 0.175 s is 10.5 steps of a 60th: after ten (0.167 s) the fade is still short of its colour,
    // after eleven (0.183 s) it has arrived.
    engine.RunFrames(10);
    EXPECT_NE(image.color, colours.sick);
    EXPECT_GT(image.color.a, colours.none.a);
    engine.RunFrames(1);
    EXPECT_EQ(image.color, colours.sick);
    EXPECT_FALSE(zone.IsFading());
}

TEST_F(HighLight, AReleaseFadesBackToNoneFromTheColourReachedSoFar) {
    zone.SetTargetResult(InputResult::Sick);
    engine.RunFrames(6);  // 0.1 s
    const Color reached = image.color;
    zone.StopHighLight();
    EXPECT_EQ(zone.targetColor(), colours.none);
    EXPECT_EQ(image.color, reached);
    // Eleven steps cover a full 0.175 s, so the way back needs no more than one ordinary fade.
    engine.RunFrames(11);
    EXPECT_EQ(image.color, colours.none);
}

TEST_F(HighLight, AHoldChangesNothingAndNoneOnlyResetsTheTarget) {
    zone.SetTargetResult(InputResult::Good);
    // Twenty steps are 0.33 s, well past the fade, so IsFading below can only be true if a later
    // call starts a new one.
    engine.RunFrames(20);
    zone.SetTargetResult(InputResult::Hold);
    EXPECT_EQ(zone.targetColor(), colours.good);
    EXPECT_FALSE(zone.IsFading());
    // Unlike StopHighLight, which fades the image back, a None result moves only the target: the
    // image keeps the good colour.
    zone.SetTargetResult(InputResult::None);
    EXPECT_EQ(zone.targetColor(), colours.none);
    EXPECT_FALSE(zone.IsFading());
    EXPECT_EQ(image.color, colours.good);
}

}  // namespace
}  // namespace bopper
