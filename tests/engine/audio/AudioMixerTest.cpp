// AudioMixer: what the sources sound like in the output buffer — volumes, mute, clip ends, the
// global pause, the buses' volumes, channel mapping and linear resampling.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bopper {
namespace {

// A clip that repeats one frame.
std::shared_ptr<AudioClip> Constant(std::vector<float> frame, int frames, int frequency = 44100) {
    std::vector<float> samples;
    for (int f = 0; f < frames; ++f) samples.insert(samples.end(), frame.begin(), frame.end());
    return std::make_shared<AudioClip>("constant", frequency, static_cast<int>(frame.size()), std::move(samples));
}

// A stream that counts the frames it was asked for and renders that count (as a ramp), so the
// output shows both what was pulled and whether it was pulled at all.
class CountingStream : public AudioStream {
public:
    void Render(std::span<float> out) override {
        largestBlock = std::max(largestBlock, out.size() / 2);
        for (size_t i = 0; i < out.size(); i += 2) {
            out[i] = out[i + 1] = 0.001f * static_cast<float>(rendered % 1000);
            ++rendered;
        }
    }
    void OnAudioSystemEnded() override { ended = true; }

    std::int64_t rendered = 0;
    size_t largestBlock = 0;
    bool ended = false;
};

// Hands the engine the test's device, so the mixer under test is the one the engine builds on it.
class DevicePlatform : public HeadlessPlatform {
public:
    explicit DevicePlatform(NullAudioDevice& device) : _device(&device) {}
    NullAudioDevice* AudioDevice() override { return _device; }

private:
    NullAudioDevice* _device;
};

class AudioMixerTest : public ::testing::Test {
protected:
    AudioSource& Play(std::shared_ptr<AudioClip> clip, float volume = 1.0f) {
        auto& source = engine.GetSceneManager().CreateObject("source").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.volume = volume;
        source.Play();
        return source;
    }
    // Two frames of output (left, right) per entry.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
        audio.Update();
        audio.Mixer().Mix(out);
        return out;
    }

    LogCapture log;
    NullAudioDevice device{60, 44100, 2};
    DevicePlatform platform{device};
    Engine engine{platform};
    AudioSystem& audio = engine.GetAudio();
};

TEST_F(AudioMixerTest, EngineMixesForThePlatformsDevice) {
    EXPECT_EQ(&audio.Device(), &device);
    EXPECT_EQ(device.Attached(), &audio.Mixer());
}

TEST_F(AudioMixerTest, AddsPlayingSourcesWithTheirVolumes) {
    Play(Constant({0.2f, -0.4f}, 100), 0.5f);  // stereo, ends after 100 frames
    Play(Constant({0.3f}, 1000));                // mono goes to both sides
    Play(Constant({0.9f}, 1000)).mute = true;
    engine.GetSceneManager().CreateObject("idle").AddComponent<AudioSource>().clip = Constant({0.7f}, 1000);

    const std::vector<float> out = Mix(150);
    EXPECT_FLOAT_EQ(out[0], 0.4f);  // 0.2 * 0.5 + 0.3
    EXPECT_FLOAT_EQ(out[1], 0.1f);  // -0.4 * 0.5 + 0.3
    EXPECT_FLOAT_EQ(out[2 * 99], 0.4f);
    EXPECT_FLOAT_EQ(out[2 * 99 + 1], 0.1f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.3f);  // the first clip has ended
    EXPECT_FLOAT_EQ(out[2 * 149 + 1], 0.3f);

    audio.SetPaused(true);
    for (float sample : Mix(20)) EXPECT_EQ(sample, 0.0f);
    // Sound comes back from where the sources stand; no frame has run here, so from their start.
    audio.SetPaused(false);
    EXPECT_FLOAT_EQ(Mix(1)[1], 0.1f);
}

// A bus's volume scales each of its sources on top of its own volume, from the next hand-over,
// kept within 0 to 1; the other buses are left alone.
TEST_F(AudioMixerTest, EachBusScalesItsOwnSources) {
    AudioSource& music = Play(Constant({0.4f}, 1000), 0.5f);
    music.bus = AudioBus::Music;
    AudioSource& voice = Play(Constant({0.2f}, 1000));
    voice.bus = AudioBus::Voice;
    Play(Constant({0.1f}, 1000));  // effects, the default bus
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.2f + 0.2f + 0.1f);

    audio.SetBusVolume(AudioBus::Music, 0.5f);
    audio.SetBusVolume(AudioBus::Voice, 0.0f);
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.4f * 0.5f * 0.5f + 0.1f);

    struct Case {
        float given, kept;
    };
    for (const Case c : {Case{1.7f, 1.0f}, Case{-0.3f, 0.0f}, Case{std::nanf(""), 0.0f}, Case{0.3f, 0.3f}}) {
        audio.SetBusVolume(AudioBus::Effects, c.given);
        EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Effects), c.kept) << c.given;
    }
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Music), 0.5f);
}

TEST_F(AudioMixerTest, ResamplesLinearlyAndRunsOnAcrossCalls) {
    // A ramp at half the device's rate: every second output frame falls between two samples.
    std::vector<float> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(0.01f * static_cast<float>(i));
    AudioSource& source = Play(std::make_shared<AudioClip>("ramp", 22050, 1, ramp));

    const std::vector<float> first = Mix(10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(first[2 * i], 0.005f * static_cast<float>(i), 1e-6f) << i;
        EXPECT_EQ(first[2 * i], first[2 * i + 1]);
    }
    EXPECT_NEAR(Mix(1)[0], 0.05f, 1e-6f);  // the next call goes on where the last one ended

    // A seek restarts the voice at the new position.
    source.SetTime(50.0 / 22050.0);
    EXPECT_NEAR(Mix(1)[0], 0.5f, 1e-6f);
}

// A stream is pulled in blocks the mixer allows, at its bus's volume, only from the hand-over
// after it was added; during the global pause it is not pulled at all, so it holds its place.
TEST_F(AudioMixerTest, StreamsArePulledAtTheirBusVolumeAndHeldInThePause) {
    Play(Constant({0.25f}, 100000));
    CountingStream stream;
    audio.AddStream(stream, AudioBus::Voice);
    audio.AddStream(stream, AudioBus::Music);  // already added: keeps the voice bus
    audio.SetBusVolume(AudioBus::Voice, 0.5f);

    std::vector<float> out = Mix(3000);
    EXPECT_EQ(stream.rendered, 3000);
    EXPECT_LE(stream.largestBlock, static_cast<size_t>(AudioMixer::kStreamBlockFrames));
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.25f + 0.5f * 0.010f);
    EXPECT_FLOAT_EQ(out[2 * 2999 + 1], 0.25f + 0.5f * 0.999f);

    audio.SetPaused(true);
    out = Mix(100);
    EXPECT_EQ(stream.rendered, 3000);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    audio.SetPaused(false);
    out = Mix(1);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.5f * 0.0f);  // frame 3000 renders 0.000: went on, not back
    EXPECT_EQ(stream.rendered, 3001);

    audio.RemoveStream(stream);
    EXPECT_FALSE(audio.Mixer().HasStream(stream));
    Mix(10);
    EXPECT_EQ(stream.rendered, 3001);
    EXPECT_FALSE(stream.ended);  // removed before the end: not told
}

// A stream still added when the audio system ends is taken out of the mixer and told, once.
TEST(AudioStreamEnd, SystemEndingTellsItsStreams) {
    CountingStream kept, removed;
    {
        HeadlessPlatform platform{60};
        Engine engine{platform};
        engine.GetAudio().AddStream(kept);
        engine.GetAudio().AddStream(removed);
        engine.GetAudio().RemoveStream(removed);
    }
    EXPECT_TRUE(kept.ended);
    EXPECT_FALSE(removed.ended);
}

// Faster without keeping the pitch: the clip is read at the speed (every second sample at 2).
// Slower keeping the pitch: stretched, the sound lasts the clip's length over the speed, then
// the voice falls silent; looping, it goes on past its end.
TEST_F(AudioMixerTest, VoicesPlayAtTheirSourcesSpeed) {
    std::vector<float> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(0.01f * static_cast<float>(i));
    AudioSource& fast = Play(std::make_shared<AudioClip>("ramp", 44100, 1, ramp));
    fast.SetSpeed(2.0, false);
    const std::vector<float> out = Mix(10);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[2 * i], 0.02f * static_cast<float>(i), 1e-6f) << i;
    fast.Stop();

    // A fifth of a second of a steady tone at half speed: two fifths of sound.
    std::vector<float> tone;
    for (int i = 0; i < 44100 / 5; ++i) tone.push_back(0.5f * std::sin(2.0f * 3.14159265f * 441.0f * i / 44100.0f));
    auto clip = std::make_shared<AudioClip>("tone", 44100, 1, tone);
    AudioSource& slow = Play(clip);
    slow.SetSpeed(0.5);
    AudioSource& looped = Play(clip);
    looped.SetSpeed(0.5);
    looped.loop = true;
    looped.mute = true;
    const std::vector<float> sound = Mix(44100);
    auto level = [&](double from, double to) {
        float peak = 0.0f;
        for (auto f = static_cast<size_t>(from * 44100); f < static_cast<size_t>(to * 44100); ++f)
            peak = std::max(peak, std::fabs(sound[2 * f]));
        return peak;
    };
    EXPECT_GT(level(0.1, 0.35), 0.3f);
    EXPECT_EQ(level(0.45, 1.0), 0.0f);

    looped.mute = false;
    slow.Stop();
    const std::vector<float> later = Mix(22050);
    float peak = 0.0f;
    for (size_t f = 11025; f < 22050; ++f) peak = std::max(peak, std::fabs(later[2 * f]));
    EXPECT_GT(peak, 0.3f);  // a full second and more after its start: still sounding
}

}  // namespace
}  // namespace bopper
