// SdlAudioDevice on SDL's dummy driver: it opens and plays, pulls the attached mixer clipped to
// [-1, 1], is silent without one, its clock grows and never goes backwards, and it closes with a
// mixer still attached; and the stored buffer setting with its refusals.
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace bopper {
namespace {

// Polls until `done` holds, however long the machine takes; false only after a generous limit.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = SdlAudioDevice::Open({});
        if (!device) {
            std::string why;
            for (const auto& line : log.Lines()) why += line.message + " ";
            GTEST_SKIP() << "SDL's dummy audio driver cannot open here: " << why;
        }
        // Twice full scale, so what reaches the card shows the clipping.
        std::vector<float> samples(static_cast<size_t>(device->Frequency()) * device->Channels(), 2.0f);
        voice.clip = std::make_shared<AudioClip>("loud", device->Frequency(), device->Channels(), std::move(samples));
        voice.generation = 1;
        voice.gain = 1.0f;
        voice.playing = true;
        voice.loop = true;
        mixer.SetVoices({&voice, 1});
    }

    LogCapture log;
    Time time;  // the device reads its own clock
    AudioMixer::Voice voice;
    // Declared before the device, so the device closes while the mixer is still attached.
    AudioMixer mixer{44100, 2};
    std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioDeviceTest, PullsTheMixerClippedAndItsClockGrowsWithoutGoingBack) {
    EXPECT_EQ(device->Frequency(), 44100);
    EXPECT_EQ(device->Channels(), 2);
    EXPECT_EQ(device->TickRate(), 44100.0);
    device->Attach(&mixer);

    EXPECT_TRUE(Eventually([&] { return device->OutputPeak() == 1.0f; }))
        << "the mixer's 2.0 reaches the card as 1.0; peak " << device->OutputPeak();

    const double first = device->PlayedTicks(time);
    double previous = first;
    int backwards = 0;
    EXPECT_TRUE(Eventually([&] {
        const double now = device->PlayedTicks(time);
        backwards += now < previous;
        previous = now;
        return now > first;
    })) << "the clock stays at " << first;
    EXPECT_EQ(backwards, 0);
    EXPECT_LE(previous, static_cast<double>(device->FramesHanded())) << "never past the frames handed over";
    // The fixture closes the device with the mixer attached.
}

TEST_F(SdlAudioDeviceTest, IsSilentWithoutAMixerOrWithOneOfAnotherFormat) {
    device->Attach(&mixer);
    ASSERT_TRUE(Eventually([&] { return device->OutputPeak() == 1.0f; }));
    device->Attach(nullptr);
    EXPECT_TRUE(Eventually([&] { return device->OutputPeak() == 0.0f; }));

    AudioMixer mono(22050, 1);
    device->Attach(&mono);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "cannot feed a device at 44100 Hz, 2 channels"));
    const std::int64_t handed = device->FramesHanded();
    ASSERT_TRUE(Eventually([&] { return device->FramesHanded() > handed; }));
    EXPECT_EQ(device->OutputPeak(), 0.0f);
}

TEST(SdlAudioDeviceOpen, GivesNoDeviceAndSdlsReasonWhenNoneOpens) {
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlAudioDevice::Open({}), nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    const std::string prefix = "[SdlAudioDevice] | no sound card";
    EXPECT_EQ(lines[0].message.rfind(prefix, 0), 0u) << lines[0].message;
    EXPECT_GT(lines[0].message.size(), prefix.size() + 30) << "SDL's reason follows: " << lines[0].message;
}

struct BufferCase {
    std::optional<int> stored;
    int expected;
    bool warned;
};

TEST(SdlAudioDeviceSetting, ReadsTheBufferSizeAndRefusesOneThatIsNotAPowerOfTwoFrom64To8192) {
    const BufferCase cases[] = {
        {std::nullopt, 512, false}, {64, 64, false},  {256, 256, false},  {8192, 8192, false}, {32, 512, true},
        {16384, 512, true},         {1000, 512, true}, {0, 512, true},    {-512, 512, true},
    };
    TemporaryFolder folder("audio-setting");
    for (const BufferCase& c : cases) {
        LogCapture log;
        auto settings = Settings::Open(folder.Path());
        settings->DeleteAll();
        if (c.stored) settings->SetInt(SdlAudioDevice::kBufferFramesKey, *c.stored);
        const int stored = c.stored.value_or(-1);
        EXPECT_EQ(SdlAudioDevice::BufferFramesSetting(*settings), c.expected) << stored;
        EXPECT_EQ(log.ContainsSubstring(LogLevel::Warning, "audio.bufferFrames must be a power of two from 64 to 8192"),
                  c.warned)
            << stored;
    }
}

}  // namespace
}  // namespace bopper
