// PulseAudioDevice against a private PulseAudio server with a null sink: it opens, pulls the
// attached mixer clipped to [-1, 1] into the server's stream, its clock (the server's playback
// position) grows, never goes backwards nor past the frames written, and it describes itself; with
// no server it gives no device and says why.
#include "engine/audio/PulseAudioDevice.h"

#include "PrivatePulseServer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace bopper {
namespace {

// Polls until `done` holds, however long the machine takes; false only after a generous limit.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 4000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(PulseAudioDevice, PlaysIntoAPrivateServerAndClocksItsPlaybackPosition) {
    if (!PrivatePulseServer::Available()) GTEST_SKIP() << "no pulseaudio program is installed to test against";
    PrivatePulseServer server;
    ASSERT_FALSE(server.Address().empty()) << server.Why();
    PulseAudioDevice::Options options;
    options.server = server.Address();
    options.bufferFrames = 1024;
    std::string why;
    auto device = PulseAudioDevice::Open(options, &why);
    ASSERT_TRUE(device) << why;
    EXPECT_EQ(device->Frequency(), 44100);
    EXPECT_EQ(device->Channels(), 2);
    EXPECT_TRUE(device->CountsMixedFrames());
    EXPECT_GT(device->BufferFrames(), 0);

    AudioMixer mixer(44100, 2);
    AudioMixer::Voice voice;
    voice.clip = std::make_shared<AudioClip>("loud", 44100, 2, std::vector<float>(44100 * 2, 2.0f));
    voice.generation = 1;
    voice.gain = 1.0f;
    voice.playing = true;
    voice.loop = true;
    mixer.SetVoices({&voice, 1});
    device->Attach(&mixer);
    EXPECT_TRUE(Eventually([&] { return device->OutputPeak() == 1.0f; }))
        << "the mixer's 2.0 reaches the server as 1.0; peak " << device->OutputPeak();

    Time time;  // the device reads its own clock
    double previous = 0.0;
    int backwards = 0, ahead = 0;
    auto read = [&] {
        const double heard = device->PlayedTicks(time);
        backwards += heard < previous;
        ahead += heard > static_cast<double>(device->FramesHanded());
        previous = heard;
        return heard;
    };
    EXPECT_TRUE(Eventually([&] { return read() > 44100.0; })) << "a second heard; the clock stays at " << previous;
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(ahead, 0) << "readings past the frames written";

    const IAudioDevice::Description description = device->Describe();
    EXPECT_NE(description.output.find("sound server"), std::string::npos) << description.output;
    EXPECT_EQ(description.bufferFrames, device->BufferFrames());
    EXPECT_GT(description.latency, 0.0);
    EXPECT_LT(description.latency, 1.0);
    EXPECT_NEAR(description.measuredRate, 44100.0, 441.0);
    device->Attach(nullptr);
    EXPECT_TRUE(Eventually([&] { return device->OutputPeak() == 0.0f; })) << "silent without a mixer";
    // The device closes before the mixer goes, and the server stops with the test.
}

TEST(PulseAudioDevice, GivesNoDeviceAndTheReasonWhenNoServerAnswers) {
    PulseAudioDevice::Options options;
    options.server = "unix:/nonexistent/bopper-test/native";
    options.timeout = 1.0;
    std::string why;
    EXPECT_EQ(PulseAudioDevice::Open(options, &why), nullptr);
    EXPECT_NE(why.find("no sound server answers"), std::string::npos) << why;
}

}  // namespace
}  // namespace bopper
