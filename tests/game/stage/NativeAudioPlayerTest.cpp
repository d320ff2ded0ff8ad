// The native music player on the headless platform: the pitch of a tone at 0.75x with and without
// pitch keeping as the engine's mixer plays it, the music volume and the global pause on it, a
// player outliving the engine, the position at 0.75 of real time on the virtual clock, and the SP
// cache (clamps,
// the 0.001 dead band, the extrapolated position, opening once, missing files) and the scene
// component over it.
#include "stage/NativeAudioPlayer.h"
#include "stage/SP.h"
#include "stage/SPNativeAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <algorithm>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace bopper {
namespace {

// The tones written by this process, removed when each test ends.
std::vector<std::filesystem::path> gTones;

// A mono 16-bit WAV file of a sine tone, named for this process: the cases run side by side.
std::filesystem::path WriteTone(const std::string& name, double hz, double seconds, int rate = 44100) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("bopper-native-" + std::to_string(::getpid()) + "-" + name + ".wav");
    gTones.push_back(path);
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
            std::lround(12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate)))));
    return path;
}

// The strongest frequency of `mono` between lo and hi Hz (0.5 Hz steps, Hann window).
double PeakFrequency(const std::vector<float>& mono, int rate, double lo, double hi) {
    const auto n = mono.size();
    double best = 0.0, bestPower = -1.0;
    for (double f = lo; f <= hi; f += 0.5) {
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
            const double phase = 2.0 * std::numbers::pi * f * i / rate;
            re += w * mono[i] * std::cos(phase);
            im += w * mono[i] * std::sin(phase);
        }
        const double power = re * re + im * im;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

class NativeAudioPlayerTest : public ::testing::Test {
protected:
    NativeAudioPlayerTest() : engine(platform) { SP::Init(engine, false); }
    ~NativeAudioPlayerTest() override {
        SP::Shutdown();
        std::error_code ignored;
        for (const auto& tone : gTones) std::filesystem::remove(tone, ignored);
        gTones.clear();
    }

    // Pulls `seconds` of the engine's output as the sound card's thread would, after the frame's
    // hand-over to the mixer; first channel only.
    std::vector<float> Pull(double seconds) {
        AudioSystem& audio = engine.GetAudio();
        audio.Update();
        const int rate = audio.Mixer().Frequency(), channels = audio.Mixer().Channels();
        std::vector<float> block(512 * static_cast<std::size_t>(channels)), mono;
        while (mono.size() < static_cast<std::size_t>(seconds * rate)) {
            audio.Mixer().Mix(block);
            for (std::size_t f = 0; f < 512; ++f) mono.push_back(block[f * channels]);
        }
        return mono;
    }
    static double Level(const std::vector<float>& sound) {
        double level = 0.0;
        for (float s : sound) level = std::max(level, static_cast<double>(std::fabs(s)));
        return level;
    }

    LogCapture log;
    HeadlessPlatform platform{60};
    Engine engine;
};

struct PitchCase {
    bool preservePitch;
    int fileRate;  // a file at another rate than the device's is converted on the way
    double expectedHz;
};

class NativePitchTest : public NativeAudioPlayerTest, public ::testing::WithParamInterface<PitchCase> {};

// A 440 Hz tone at 0.75x stays at 440 Hz with the pitch kept and drops to 330 Hz without.
TEST_P(NativePitchTest, ToneAtThreeQuartersSpeed) {
    const auto path = WriteTone("pitch" + std::to_string(GetParam().fileRate), 440.0, 4.0, GetParam().fileRate);
    SP::OpenAudio(path.string(), 0.75f, GetParam().preservePitch);
    ASSERT_TRUE(SP::isReadyToPlay());
    SP::SPPlay();
    std::vector<float> sound = Pull(1.5);
    // The first half second holds the stretcher's start-up; measure a second of steady sound.
    const int rate = engine.GetAudio().Device().Frequency();
    std::vector<float> steady(sound.begin() + rate / 2, sound.begin() + rate / 2 + rate);
    EXPECT_GT(Level(steady), 0.2);
    EXPECT_NEAR(PeakFrequency(steady, rate, 280.0, 480.0), GetParam().expectedHz, 2.0);
}

INSTANTIATE_TEST_SUITE_P(PitchModes, NativePitchTest,
                         ::testing::Values(PitchCase{true, 44100, 440.0}, PitchCase{false, 44100, 330.0},
                                           PitchCase{true, 22050, 440.0}, PitchCase{false, 22050, 330.0}));

// The player is heard on the music bus: its volume scales it, the global pause silences it
// without moving it on, and a paused player is silent.
TEST_F(NativeAudioPlayerTest, MixedOnTheMusicBusAndHeldByTheGlobalPause) {
    const auto path = WriteTone("bus", 440.0, 4.0);
    SP::OpenAudio(path.string(), 1.0f, false);
    SP::SPPlay();
    const double full = Level(Pull(0.5));
    EXPECT_NEAR(full, 12000.0 / 32768.0, 0.01);
    engine.GetAudio().SetBusVolume(AudioBus::Music, 0.5f);
    EXPECT_NEAR(Level(Pull(0.5)), full * 0.5, 0.01);
    engine.GetAudio().SetBusVolume(AudioBus::Voice, 0.0f);  // another bus: no change
    EXPECT_NEAR(Level(Pull(0.5)), full * 0.5, 0.01);

    engine.GetAudio().SetPaused(true);
    EXPECT_EQ(Level(Pull(0.5)), 0.0);
    engine.GetAudio().SetPaused(false);
    EXPECT_GT(Level(Pull(0.1)), 0.1);
    SP::SPPause();
    EXPECT_EQ(Level(Pull(0.2)), 0.0);
}

// A player made on an engine that ends before it: no longer pulled, its position stands where
// the engine left it, every call still works, and a later Init makes a new player.
TEST_F(NativeAudioPlayerTest, PlayerOutlivesItsEngine) {
    const auto path = WriteTone("outlive", 440.0, 4.0);
    std::unique_ptr<NativeAudioPlayer> player;
    {
        HeadlessPlatform shortPlatform{60};
        Engine shortLived(shortPlatform);
        player = std::make_unique<NativeAudioPlayer>(shortLived.GetAudio());
        EXPECT_TRUE(shortLived.GetAudio().Mixer().HasStream(*player));
        player->Init2(44100, 512);
        player->OpenFile(path.string());
        player->Play();
        shortLived.RunFrames(30);
        EXPECT_NEAR(player->GetPlayingPosition(), 0.5f, 1e-4);
    }
    EXPECT_EQ(player->Audio(), nullptr);
    EXPECT_NEAR(player->GetPlayingPosition(), 0.5f, 1e-4);
    player->SetPlayingSpeed(2.0f);
    player->Seek(1.0f);
    player->Pause();
    player->Play();
    EXPECT_NEAR(player->GetPlayingPosition(), 1.0f, 1e-4);
    player.reset();

    // The shared player after its engine ended.
    NativeAudioPlayer* before = SP::Native();
    {
        HeadlessPlatform shortPlatform{60};
        Engine shortLived(shortPlatform);
        SP::Init(shortLived, false);
        EXPECT_NE(SP::Native(), before);
    }
    EXPECT_EQ(SP::Native()->Audio(), nullptr);
    EXPECT_FLOAT_EQ(SP::smoothPlayingPosition(), 0.0f);
    SP::Init(engine, false);
    EXPECT_EQ(SP::Native()->Audio(), &engine.GetAudio());
}

// Played at 0.75x, the position reads 0.75 of the virtual seconds run, frame after frame, never
// backwards, and stops at the end of the file.
TEST_F(NativeAudioPlayerTest, PositionAdvancesAtThreeQuartersOfRealTime) {
    const auto path = WriteTone("position", 440.0, 3.0);
    SP::OpenAudio(path.string(), 0.75f, true);
    SP::SPPlay();
    const double start = engine.GetAudio().Now() / engine.GetAudio().TickRate();
    double last = 0.0;
    for (int frame = 1; frame <= 180; ++frame) {
        engine.StepFrame();
        const double heard = engine.GetAudio().Now() / engine.GetAudio().TickRate() - start;
        const double position = SP::playingPosition();
        EXPECT_NEAR(position, 0.75 * heard, 1e-4) << "frame " << frame;
        EXPECT_GE(position, last);
        last = position;
    }
    EXPECT_NEAR(last, 0.75 * 3.0, 1e-3);
    engine.RunFrames(240);
    EXPECT_FLOAT_EQ(SP::playingPosition(), SP::duration());
    EXPECT_FALSE(SP::isPlaying());
}

// The volume and speed clamps and their dead band, as the player receives them.
TEST_F(NativeAudioPlayerTest, VolumeAndSpeedClampAndIgnoreTinyChanges) {
    NativeAudioPlayer& native = *SP::Native();
    SP::volume(0.5f);
    EXPECT_FLOAT_EQ(native.Volume(), 0.5f);
    SP::volume(1.5f);
    EXPECT_FLOAT_EQ(SP::volume(), 1.0f);
    EXPECT_FLOAT_EQ(native.Volume(), 1.0f);
    SP::SPSetVolume(0.25f);  // so that a send would show
    SP::volume(0.9995f);
    EXPECT_FLOAT_EQ(native.Volume(), 0.25f);

    // Below 1 the property clamps; opening with a speed sends it as given.
    SP::playingSpeed(0.5f);
    EXPECT_FLOAT_EQ(SP::playingSpeed(), 1.0f);
    const auto path = WriteTone("speed", 440.0, 1.0);
    SP::OpenAudio(path.string(), 0.5f);
    EXPECT_FLOAT_EQ(native.Speed(), 0.5f);
    SP::playingSpeed(0.5f);
    EXPECT_FLOAT_EQ(native.Speed(), 1.0f);
}

// A seek past the end lands on it; 0.05 s after a seek the position is extrapolated at the speed,
// without the player (which stands paused at the seek) being asked.
TEST_F(NativeAudioPlayerTest, SeekClampsAndSmoothPositionExtrapolates) {
    const auto path = WriteTone("seek", 440.0, 12.0);
    SP::OpenAudio(path.string());
    SP::playingPosition(500.0f);
    EXPECT_FLOAT_EQ(SP::playingPosition(), SP::duration());
    SP::playingSpeed(1.5f);
    SP::playingPosition(10.0f);
    engine.RunFrames(3);  // 0.05 s
    EXPECT_NEAR(SP::smoothPlayingPosition(), 10.075f, 1e-4);
    EXPECT_FLOAT_EQ(SP::playingPosition(), 10.0f);
    engine.RunFrames(6);  // past the interval: the player is asked
    EXPECT_FLOAT_EQ(SP::smoothPlayingPosition(), 10.0f);
}

// The same path twice opens the file once; a missing file or an empty path leaves the open one.
TEST_F(NativeAudioPlayerTest, OpensOnceAndIgnoresMissingFiles) {
    SP::Init(engine, true);
    const auto path = WriteTone("open", 440.0, 2.0);
    SP::OpenAudio(path.string());
    SP::OpenAudio(path.string());
    int opens = 0;
    for (const auto& line : log.Lines())
        if (line.message.find("OpenFile ok") != std::string::npos) ++opens;
    EXPECT_EQ(opens, 1);
    SP::OpenAudio((std::filesystem::temp_directory_path() / "bopper-native-none.wav").string());
    SP::OpenAudio("");
    EXPECT_TRUE(SP::isReadyToPlay());
    EXPECT_FLOAT_EQ(SP::duration(), 2.0f);
    SP::CloseAudio();
    EXPECT_FALSE(SP::isReadyToPlay());
    EXPECT_FLOAT_EQ(SP::duration(), 0.0f);
}

// A file that is not sound fails the open, and playing it does nothing.
TEST_F(NativeAudioPlayerTest, UndecodableFileFails) {
    const auto path = std::filesystem::temp_directory_path() / "bopper-native-bad.wav";
    std::ofstream(path) << "not a sound";
    SP::OpenAudio(path.string());
    EXPECT_TRUE(SP::isAudioError());
    SP::SPPlay();
    EXPECT_FALSE(SP::isPlaying());
}

// The component: one initialisation per process, PlayAtPostion's speed, volume and position in
// one call, SetChangePitch as the opposite of keeping the pitch, and the end of an interruption
// bringing back a player that was sent to the background.
TEST_F(NativeAudioPlayerTest, ComponentPlaysThroughTheSharedPlayer) {
    SP::Shutdown();
    auto& audio = engine.GetSceneManager().CreateObject("music").AddComponent<SPNativeAudio>();
    audio.Init();
    NativeAudioPlayer* native = SP::Native();
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(SPNativeAudio::inited);
    audio.Init();
    EXPECT_EQ(SP::Native(), native);

    const auto path = WriteTone("component", 440.0, 8.0);
    audio.OpenAudio(path.string());
    EXPECT_FLOAT_EQ(audio.GetClipLength(), 8.0f);
    audio.PlayAtPostion(5.0f, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(native->Speed(), 2.0f);
    EXPECT_FLOAT_EQ(audio.GetCurrentVolume(), 0.5f);
    EXPECT_TRUE(audio.IsPlay());
    engine.RunFrames(30);  // half a second at 2x
    EXPECT_NEAR(audio.GetCurrentTimeInClip(), 6.0f, 1e-4);

    audio.SetChangePitch(false);
    EXPECT_TRUE(native->PreservePitch());
    audio.SetChangePitch(true);
    EXPECT_FALSE(native->PreservePitch());

    SP::SPOnBackground();
    EXPECT_FALSE(audio.IsPlay());
    audio.EndInterrupt();
    EXPECT_TRUE(log.Contains(LogLevel::Log, "SPEndInterrupt ====> "));
    EXPECT_TRUE(audio.IsPlay());

    audio.PlayMuteAtStart();
    EXPECT_FALSE(audio.IsPlay());
    EXPECT_FLOAT_EQ(audio.GetCurrentTimeInClip(), 0.0f);
}

}  // namespace
}  // namespace bopper
