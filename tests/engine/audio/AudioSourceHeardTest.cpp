// AudioSource on a device that counts the frames it mixes and hears them a latency later: each run
// (a play, a resume, a seek, the end of the global pause) holds its position until the mixer's
// first frame of it is heard, and counts from that frame, however late in a buffer it started.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace bopper {
namespace {

constexpr double kRate = 44100.0;

// A sound card the test drives: it pulls the mixer when told, numbering the frames as it hands
// them over, and has heard what the test says.
class ListeningDevice final : public IAudioDevice {
public:
    int Frequency() const override { return 44100; }
    int Channels() const override { return 2; }
    double TickRate() const override { return kRate; }
    double PlayedTicks(const Time&) override { return heard; }
    void Attach(AudioMixer* mixer) override { _mixer = mixer; }
    bool CountsMixedFrames() const override { return true; }

    // One buffer handed over.
    void Pull(int frames) {
        _buffer.assign(static_cast<size_t>(frames) * 2, 0.0f);
        if (_mixer) _mixer->Mix(_buffer, handed);
        handed += frames;
    }

    double heard = 0.0;
    std::int64_t handed = 0;

private:
    AudioMixer* _mixer = nullptr;
    std::vector<float> _buffer;
};

// The headless platform with that device as its sound.
class ListeningPlatform final : public IPlatform {
public:
    const IClock& Clock() const override { return _inner.Clock(); }
    void BeginFrame(int rate) override { _inner.BeginFrame(rate); }
    void PollEvents(PlatformEvents& events) override { _inner.PollEvents(events); }
    void Present() override {}
    void OpenURL(std::string_view) override {}
    IAudioDevice* AudioDevice() override { return &device; }

    ListeningDevice device;

private:
    HeadlessPlatform _inner{60};
};

struct RunCase {
    const char* name;
    // Brings the playing source (at 1 s) into a new run; the position it holds until heard.
    std::function<void(AudioSource&, AudioSystem&)> begin;
    double holds;
};

class HeardRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(HeardRunTest, HoldsUntilTheRunsFirstFrameIsHeardAndCountsFromIt) {
    constexpr std::int64_t kLatency = 2048;  // frames between a frame's hand-over and its being heard
    ListeningPlatform platform;
    ListeningDevice& card = platform.device;
    Engine engine(platform);
    auto& music = engine.GetSceneManager().CreateObject("music").AddComponent<AudioSource>();
    music.clip = AudioClip::Silent("song", 60.0);
    engine.StepFrame();
    // The device has been playing for a while: what it hands over now is heard kLatency later.
    card.handed = 100000;
    card.heard = static_cast<double>(card.handed - kLatency);

    auto frame = [&] { engine.StepFrame(); };
    music.Play();
    frame();
    EXPECT_EQ(music.PlaybackPosition(), 0.0) << "handed to the mixer, not yet mixed";
    card.heard += 300;  // the card takes its next buffer part-way into the game's frame
    card.Pull(512);
    const std::int64_t first = card.handed - 512;
    frame();
    EXPECT_EQ(music.PlaybackPosition(), 0.0) << "mixed, not yet heard";
    card.heard = static_cast<double>(first + 441);
    frame();
    EXPECT_DOUBLE_EQ(music.PlaybackPosition(), 0.01) << "counted from the first heard frame";

    // Playing at 1 s, then the case's new run.
    card.heard = static_cast<double>(first) + kRate;
    card.handed = first + static_cast<std::int64_t>(kRate) + kLatency;
    frame();
    ASSERT_DOUBLE_EQ(music.PlaybackPosition(), 1.0);
    GetParam().begin(music, engine.GetAudio());
    card.heard += 300;  // time passes before the run's first frame is mixed
    frame();
    EXPECT_DOUBLE_EQ(music.PlaybackPosition(), GetParam().holds) << "held until mixed";
    card.Pull(512);
    const std::int64_t resumed = card.handed - 512;
    card.heard = static_cast<double>(resumed - 1);
    frame();
    EXPECT_DOUBLE_EQ(music.PlaybackPosition(), GetParam().holds) << "held until heard";
    card.heard = static_cast<double>(resumed) + 0.5 * kRate;
    frame();
    EXPECT_DOUBLE_EQ(music.PlaybackPosition(), GetParam().holds + 0.5) << "counted from the run's first heard frame";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HeardRunTest,
    ::testing::Values(
        RunCase{"Resume",
                [](AudioSource& music, AudioSystem& audio) {
                    music.Pause();
                    audio.Update();  // the mixer hears of the pause before the resume
                    music.UnPause();
                },
                1.0},
        RunCase{"Seek", [](AudioSource& music, AudioSystem&) { music.SetTime(30.0); }, 30.0},
        RunCase{"GlobalPause",
                [](AudioSource&, AudioSystem& audio) {
                    audio.SetPaused(true);
                    audio.Update();
                    audio.SetPaused(false);
                },
                1.0}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

}  // namespace
}  // namespace bopper
