// AudioLoop on the headless platform: the first delay, two or three plays in a row for loops 1 to 3,
// a single play when loopMax is 0, the pause between plays, and a missing source.
#include "corelib/AudioLoop.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace com::vellum {
namespace {

using namespace bopper;

struct Stretch {
    bool playing;
    int frames;
};

struct AudioLoopTest : ::testing::Test {
    AudioLoopTest() : engine(platform) {}

    // A half-second clip (30 frames) on a source, and a loop over it made inactive so that the
    // test sets its fields before it starts.
    AudioLoop& MakeLoop(float firstDelay, float delay, int loopMin, int loopMax) {
        auto& object = engine.GetSceneManager().CreateObject("loop");
        object.SetActive(false);
        source = &object.AddComponent<AudioSource>();
        source->clip = AudioClip::Silent("blip", 0.5);
        auto& loop = object.AddComponent<AudioLoop>();
        loop.source = source;
        loop.firstDelay = firstDelay;
        loop.delayMin = loop.delayMax = delay;
        loop.loopMin = loopMin;
        loop.loopMax = loopMax;
        loop.random.seed(7);
        object.SetActive(true);
        return loop;
    }

    // Playing and silent stretches over `frames` frames.
    std::vector<Stretch> Record(int frames) {
        std::vector<Stretch> runs;
        for (int i = 0; i < frames; ++i) {
            engine.StepFrame();
            const bool playing = source->isPlaying();
            if (runs.empty() || runs.back().playing != playing) runs.push_back({playing, 0});
            ++runs.back().frames;
        }
        return runs;
    }

    LogCapture log;
    HeadlessPlatform platform{60};
    Engine engine;
    AudioSource* source = nullptr;
};

TEST_F(AudioLoopTest, PlaysTwoOrThreeTimesInARowBeforeEachPause) {
    MakeLoop(0.25f, 1.0f, 1, 3);
    std::vector<Stretch> runs = Record(60 * 60);
    ASSERT_GT(runs.size(), 20u);
    EXPECT_FALSE(runs.front().playing);
    EXPECT_NEAR(runs.front().frames, 15, 2);
    int twice = 0, thrice = 0;
    // The last run may be cut short by the end of the recording.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        if (runs[i].playing) {
            const bool two = std::abs(runs[i].frames - 60) <= 2, three = std::abs(runs[i].frames - 90) <= 2;
            EXPECT_TRUE(two || three) << "play " << i << " lasted " << runs[i].frames << " frames";
            twice += two;
            thrice += three;
        } else {
            EXPECT_NEAR(runs[i].frames, 60, 2) << "pause " << i;
        }
    }
    EXPECT_GT(twice, 0);
    EXPECT_GT(thrice, 0);
}

TEST_F(AudioLoopTest, WithoutLoopsEachPlayIsOne) {
    MakeLoop(0.0f, 0.5f, 0, 0);
    std::vector<Stretch> runs = Record(60 * 10);
    ASSERT_GT(runs.size(), 6u);
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_NEAR(runs[i].frames, 30, 2) << "run " << i;
}

TEST_F(AudioLoopTest, WithoutASourceItWarnsAndStops) {
    auto& loop = engine.GetSceneManager().CreateObject("loop").AddComponent<AudioLoop>();
    (void)loop;
    engine.RunFrames(5);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[AudioLoop]"));
}

}  // namespace
}  // namespace com::vellum
