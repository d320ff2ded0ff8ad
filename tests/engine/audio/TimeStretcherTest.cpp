// TimeStretcher: with the pitch kept, every click of a click track is heard where the clock says at
// each practice speed (its onset within 5 ms) and no click smears (a 5 ms click grows by at most
// 10 ms from 0.75x to 1.25x), from the start and after a seek, through the stretcher alone and
// through the mixer playing a source at that speed; the stretcher's plain resampling reads the clip
// at the speed.
#include "StretchClicks.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/TimeStretcher.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace bopper {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kSongRate = 22050;  // the built-in songs' rate
constexpr std::size_t kBlock = 1024;

// The clicks of `track` heard in `stereo` (rendered from `seek` at `speed`) against the clock,
// which says clip second seek + n * speed / rate at output frame n.
void ExpectClicksInPlace(const test::ClickTrack& track, std::span<const float> stereo, double speed, double seek,
                         const char* path) {
    std::vector<float> left(stereo.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
    const auto loudness = test::Loudness(left, kDeviceRate);
    int checked = 0;
    for (const test::HeardClick& click : track.clicks) {
        // The first sound after a seek fades in; the last clicks' windows run past the rendering.
        if (click.onset < seek + 0.25 || click.onset > track.clip->Length() - 0.6) continue;
        const double due = (click.onset - seek) / speed;
        const test::HeardClick heard = test::FindClick(loudness, due - 0.08, due + 0.18, kDeviceRate);
        ASSERT_TRUE(heard.found) << path << " " << track.clip->Name() << ": the click at " << click.onset << " s is not heard";
        EXPECT_NEAR((heard.onset - due) * 1000.0, 0.0, 5.0)
            << path << " " << track.clip->Name() << ": onset (ms after the clock) of the click at " << click.onset << " s";
        if (speed >= 0.75 && speed <= 1.25) {
            EXPECT_LE((heard.length - click.length) * 1000.0, 10.0)
                << path << " " << track.clip->Name() << ": growth (ms) of the click at " << click.onset << " s";
        }
        ++checked;
    }
    EXPECT_GE(checked, 8) << path;
}

// Frames of output that reach the clip's end from `seek` at `speed`, in whole blocks.
std::size_t FramesFor(const AudioClip& clip, double speed, double seek) {
    const auto frames = static_cast<std::size_t>((clip.Length() - seek) / speed * kDeviceRate);
    return (frames / kBlock + 1) * kBlock;
}

// Hands the engine the test's device, so the mixer is the one the engine builds on it.
class DevicePlatform : public HeadlessPlatform {
public:
    explicit DevicePlatform(NullAudioDevice& device) : _device(&device) {}
    NullAudioDevice* AudioDevice() override { return _device; }

private:
    NullAudioDevice* _device;
};

class PracticeSpeedTest : public ::testing::TestWithParam<double> {
protected:
    const test::ClickTrack noise = test::MakeClickTrack(kSongRate, 5.5, false);
    const test::ClickTrack tone = test::MakeClickTrack(kSongRate, 5.5, true);
};

TEST_P(PracticeSpeedTest, TheStretcherKeepsEachClickInPlace) {
    const double speed = GetParam();
    for (const test::ClickTrack* track : {&noise, &tone}) {
        TimeStretcher stretcher(kDeviceRate, 2, 512);
        stretcher.SetClip(track->clip);
        stretcher.SetSpeed(speed, true);
        // From the start, then after seeking back into what was already played.
        for (const double seek : {0.0, 1.3}) {
            stretcher.Seek(seek);
            std::vector<float> out(2 * FramesFor(*track->clip, speed, seek));
            for (std::size_t at = 0; at < out.size(); at += 2 * kBlock)
                stretcher.Render(std::span<float>(out).subspan(at, 2 * kBlock), 1.0f);
            ExpectClicksInPlace(*track, out, speed, seek, seek > 0.0 ? "stretcher, after a seek," : "stretcher,");
        }
    }
}

TEST_P(PracticeSpeedTest, TheMixerPlaysASourceAtThatSpeedWithEachClickInPlace) {
    const double speed = GetParam();
    NullAudioDevice device{60, kDeviceRate, 2};
    DevicePlatform platform{device};
    Engine engine{platform};
    auto& source = engine.GetSceneManager().CreateObject("music").AddComponent<AudioSource>();
    source.clip = noise.clip;
    source.Play();
    source.SetSpeed(speed);
    for (const double seek : {0.0, 1.1}) {
        source.SetTime(seek);
        engine.GetAudio().Update();
        std::vector<float> out(2 * FramesFor(*noise.clip, speed, seek));
        for (std::size_t at = 0; at < out.size(); at += 2 * kBlock)
            engine.GetAudio().Mixer().Mix(std::span<float>(out).subspan(at, 2 * kBlock));
        ExpectClicksInPlace(noise, out, speed, seek, seek > 0.0 ? "mixer, after a seek," : "mixer,");
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, PracticeSpeedTest, ::testing::Values(0.5, 0.75, 1.25, 1.5));

// Without the pitch kept the clip is read at the speed, from the seek: a ramp at 2x, every second sample.
TEST(TimeStretcherTest, WithoutThePitchKeptTheClipIsResampled) {
    std::vector<float> ramp;
    for (int i = 0; i < 1000; ++i) ramp.push_back(0.001f * static_cast<float>(i));
    TimeStretcher stretcher(kDeviceRate, 2, 512);
    stretcher.SetClip(std::make_shared<AudioClip>("ramp", kDeviceRate, 1, ramp));
    stretcher.SetSpeed(2.0, false);
    stretcher.Seek(100.0 / kDeviceRate);
    std::vector<float> out(2 * 500);
    stretcher.Render(out, 0.5f);
    for (int i = 0; i < 450; ++i) {
        EXPECT_NEAR(out[2 * i], 0.5f * 0.001f * static_cast<float>(100 + 2 * i), 1e-5f) << i;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);
    }
    EXPECT_EQ(out[2 * 499], 0.0f);  // past the clip's end
}

}  // namespace
}  // namespace bopper
