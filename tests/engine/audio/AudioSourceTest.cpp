// AudioSource on the headless platform: the exact frame clock over a whole song, pause and
// resume, the global pause, stop, loop, the clip's end, playback speed, bad calls and the engine's
// one system.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace bopper {
namespace {

// Runs an action in its Update.
class Script : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override { onUpdate(); }
};

struct Rig {
    explicit Rig(int fps = 60) : platform(fps), engine(platform), audio(engine.GetAudio()) {}

    AudioSource& Source(std::shared_ptr<AudioClip> clip) {
        auto& source = engine.GetSceneManager().CreateObject("music").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        return source;
    }
    Script& AddScript(std::function<void()> onUpdate) {
        auto& script = engine.GetSceneManager().CreateObject("script").AddComponent<Script>();
        script.onUpdate = std::move(onUpdate);
        return script;
    }

    LogCapture log;
    HeadlessPlatform platform;
    Engine engine;
    AudioSystem& audio;
};

class ExactClockTest : public ::testing::TestWithParam<int> {};

// Three minutes of frames: the position read in Update of frame n after Play is n / fps to the
// last bit, for a reader updated before the player and for one after it, up to the clip's end.
TEST_P(ExactClockTest, FrameNAfterPlayReadsExactlyNOverFps) {
    const int fps = GetParam();
    const std::int64_t startFrame = 7, songFrames = 180 * std::int64_t{fps};
    Rig rig(fps);
    AudioSource& music = rig.Source(AudioClip::Silent("song", 180.0));
    std::vector<double> before, after;
    before.reserve(songFrames + startFrame + 1);
    after.reserve(songFrames + startFrame + 1);
    rig.AddScript([&] { before.push_back(music.PlaybackPosition()); });
    rig.AddScript([&] {
        if (rig.engine.GetTime().frameCount == startFrame) music.Play();
    });
    rig.AddScript([&] { after.push_back(music.PlaybackPosition()); });

    rig.engine.RunFrames(static_cast<int>(startFrame + songFrames - 1));
    EXPECT_TRUE(music.isPlaying());
    rig.engine.StepFrame();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.PlaybackPosition(), 180.0);

    ASSERT_EQ(after.size(), static_cast<size_t>(startFrame + songFrames));
    std::int64_t mismatches = 0, firstMismatch = -1;
    for (std::int64_t frame = startFrame; frame < startFrame + songFrames; ++frame) {
        const double expected = static_cast<double>(frame - startFrame) / fps;
        const auto at = static_cast<size_t>(frame - 1);  // frame 1 is the first entry
        if (after[at] != expected || before[at] != expected) {
            if (mismatches++ == 0) firstMismatch = frame;
        }
    }
    EXPECT_EQ(mismatches, 0) << "first at frame " << firstMismatch;
    EXPECT_EQ(rig.log.Count(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Fps, ExactClockTest, ::testing::Values(60, 144));

TEST(AudioSourceTest, PauseStopsTheCountAndUnPauseGoesOn) {
    Rig rig;
    AudioSource& music = rig.Source(AudioClip::Silent("song", 10.0));
    music.UnPause();  // not paused: nothing
    EXPECT_FALSE(music.isPlaying());
    music.Play();
    rig.engine.RunFrames(30);
    music.Pause();
    rig.engine.RunFrames(20);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.PlaybackPosition(), 0.5);
    EXPECT_FLOAT_EQ(music.time(), 0.5f);
    music.UnPause();
    rig.engine.RunFrames(10);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.PlaybackPosition(), 40.0 / 60.0);

    music.SetTime(4.0);
    rig.engine.RunFrames(6);
    EXPECT_DOUBLE_EQ(music.PlaybackPosition(), 4.1);

    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.PlaybackPosition(), 0.0);
    music.UnPause();  // stopped, not paused
    rig.engine.RunFrames(5);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.PlaybackPosition(), 0.0);
}

TEST(AudioSourceTest, GlobalPauseHoldsEverySourceWhichThenGoesOn) {
    Rig rig;
    AudioSource& music = rig.Source(AudioClip::Silent("song", 10.0));
    AudioSource& voice = rig.Source(AudioClip::Silent("voice", 10.0));
    music.Play();
    rig.engine.RunFrames(12);
    rig.audio.SetPaused(true);
    voice.Play();  // starts but stands still until the pause ends
    rig.engine.RunFrames(100);
    EXPECT_TRUE(rig.audio.IsPaused());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.PlaybackPosition(), 12.0 / 60.0);
    EXPECT_EQ(voice.PlaybackPosition(), 0.0);
    rig.audio.SetPaused(false);
    rig.engine.RunFrames(18);
    EXPECT_EQ(music.PlaybackPosition(), 0.5);
    EXPECT_EQ(voice.PlaybackPosition(), 18.0 / 60.0);
}

TEST(AudioSourceTest, NonLoopingStopsAtTheEndAndLoopingWraps) {
    Rig rig;
    auto second = AudioClip::Silent("beat", 1.0);
    AudioSource& once = rig.Source(second);
    AudioSource& looped = rig.Source(second);
    looped.loop = true;
    once.Play();
    looped.Play();
    rig.engine.RunFrames(59);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_EQ(once.PlaybackPosition(), 59.0 / 60.0);
    rig.engine.RunFrames(1);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.PlaybackPosition(), 1.0);
    rig.engine.RunFrames(90);
    EXPECT_EQ(once.PlaybackPosition(), 1.0);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(looped.PlaybackPosition(), 0.5);

    // Looping turned off mid-loop: it plays out the current round, then stops.
    looped.loop = false;
    rig.engine.RunFrames(29);
    EXPECT_TRUE(looped.isPlaying());
    rig.engine.RunFrames(1);
    EXPECT_FALSE(looped.isPlaying());
    EXPECT_EQ(looped.PlaybackPosition(), 1.0);

    // Play after the end starts again from the beginning.
    once.Play();
    rig.engine.RunFrames(3);
    EXPECT_EQ(once.PlaybackPosition(), 3.0 / 60.0);
}

// At another speed the position moves on at that speed, frame after frame, never backwards; a
// change of speed while playing or paused goes on from where the source stands; a bad speed is
// refused.
TEST(AudioSourceTest, SpeedScalesThePositionWithoutJumps) {
    Rig rig;
    AudioSource& music = rig.Source(AudioClip::Silent("song", 10.0));
    music.SetSpeed(0.5);
    EXPECT_TRUE(music.PreservesPitch());
    music.Play();
    double last = 0.0;
    for (int n = 1; n <= 120; ++n) {
        rig.engine.StepFrame();
        EXPECT_EQ(music.PlaybackPosition(), 0.5 * (n / 60.0)) << n;
        EXPECT_GE(music.PlaybackPosition(), last);
        last = music.PlaybackPosition();
    }
    music.SetSpeed(1.5, false);
    EXPECT_EQ(music.PlaybackPosition(), 1.0);
    rig.engine.RunFrames(60);
    EXPECT_DOUBLE_EQ(music.PlaybackPosition(), 2.5);
    music.Pause();
    music.SetSpeed(1.0);
    rig.engine.RunFrames(30);
    EXPECT_DOUBLE_EQ(music.PlaybackPosition(), 2.5);
    music.UnPause();
    rig.engine.RunFrames(30);
    EXPECT_DOUBLE_EQ(music.PlaybackPosition(), 3.0);

    for (const double bad : {0.0, -1.0, std::nan("")}) {
        music.SetSpeed(bad);
        EXPECT_EQ(music.Speed(), 1.0) << bad;
    }
    EXPECT_TRUE(rig.log.ContainsSubstring(LogLevel::Warning, "refused a speed of"));
}

TEST(AudioSourceTest, BadCallsWarnOrDoNothing) {
    Rig rig;
    AudioSource& empty = rig.Source(nullptr);
    empty.Play();
    EXPECT_TRUE(rig.log.ContainsSubstring(LogLevel::Warning, "[AudioSource] | Play | 'music' has no clip"));
    EXPECT_FALSE(empty.isPlaying());
    empty.SetTime(3.0);
    empty.Pause();
    empty.UnPause();
    empty.Stop();
    EXPECT_EQ(empty.PlaybackPosition(), 0.0);

    AudioSource& music = rig.Source(AudioClip::Silent("song", 2.0));
    music.SetTime(5.0);
    EXPECT_EQ(music.PlaybackPosition(), 2.0);  // clamped to the clip
    music.Play();
    rig.engine.RunFrames(10);
    music.clip = AudioClip::Silent("other", 2.0);  // a new clip stops it
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.PlaybackPosition(), 0.0);
    music.Play();
    music.SetEnabled(false);  // disabling stops it
    EXPECT_FALSE(music.isPlaying());
    music.Play();
    EXPECT_TRUE(rig.log.ContainsSubstring(LogLevel::Warning, "'music' is disabled or inactive"));
    EXPECT_FALSE(music.isPlaying());
}

// A second system for the same engine is refused: sources keep the engine's, and the platform's
// device stays fed by the engine's mixer while the second lives and after it goes.
TEST(AudioSourceTest, SecondSystemIsRefusedAndLeavesTheDeviceToTheEngines) {
    Rig rig;
    AudioSource& music = rig.Source(AudioClip::Silent("song", 10.0));
    music.Play();
    rig.engine.RunFrames(6);
    {
        AudioSystem second(rig.engine, *rig.platform.AudioDevice());
        EXPECT_TRUE(rig.log.ContainsSubstring(LogLevel::Error, "the engine already has an audio system"));
        EXPECT_EQ(AudioSystem::Of(rig.engine), &rig.audio);
        EXPECT_EQ(rig.platform.AudioDevice()->Attached(), &rig.audio.Mixer());
        auto& late = rig.Source(AudioClip::Silent("late", 10.0));
        late.Play();
        rig.engine.RunFrames(6);
        EXPECT_EQ(late.PlaybackPosition(), 0.1);
        second.SetPaused(true);  // not the engine's: no source is held
        rig.engine.RunFrames(6);
        EXPECT_EQ(late.PlaybackPosition(), 0.2);
    }
    EXPECT_EQ(rig.platform.AudioDevice()->Attached(), &rig.audio.Mixer());
    rig.engine.RunFrames(6);
    EXPECT_EQ(music.PlaybackPosition(), 0.4);
    EXPECT_EQ(rig.log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace bopper
