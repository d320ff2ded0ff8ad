// AudioClip: decoding the three formats from files written here, resource lookup, failures, silence.
#include "engine/audio/AudioClip.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/web/LoopbackServer.h"
#include "engine/web/WebClient.h"
#include "engine/resources/Resources.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <numbers>
#include <vector>

namespace bopper {
namespace {

// A stereo tone: the left channel a sine, the right one its half, inverted.
std::vector<float> Tone(int frequency, int frames) {
    std::vector<float> samples;
    // Each frame adds left, then right, so the result holds 2 * frames values.
    for (int f = 0; f < frames; ++f) {
        const auto s = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * f / frequency));
        samples.push_back(s);
        samples.push_back(-0.5f * s);
    }
    return samples;
}

void WriteSound(const std::filesystem::path& file, int format, int frequency, int channels,
                const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    // A failed open leaves no handle, so the reason is asked for with a null one. ASSERT leaves
    // only this helper; the calling test carries on.
    ASSERT_NE(out, nullptr) << file << ": " << sf_strerror(nullptr);
    // The vector counts single values, not frames: 4 values in 2 channels are 2 frames.
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    EXPECT_EQ(sf_writef_float(out, samples.data(), frames), frames);
    // Closing completes the file, so it must happen before a test reads it back.
    sf_close(out);
}

std::string ReadBytes(const std::filesystem::path& file) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string,
    // not a failure.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed on return.
    std::ofstream(file, std::ios::binary) << bytes;
}

class AudioClipTest : public ::testing::Test {
protected:
    TemporaryFolder folder{"audio-clip-test"};
    LogCapture log;
};

struct FormatCase {
    const char* extension;
    int format;
    float tolerance;  // 16-bit quantisation, or the lossy codec's error
};

TEST_F(AudioClipTest, DecodesWavFlacAndOggIntoInterleavedFloats) {
    // One 16-bit step is 1/32768, about 3e-5, so 1e-4 allows roughly three steps. Vorbis does not
    // keep the samples exactly and gets 0.05, a tenth of the tone's 0.5 peak.
    const FormatCase cases[] = {
        {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1e-4f},
        {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1e-4f},
        {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.05f},
    };
    // 11025 / 22050 is 0.5 s, which a double holds exactly.
    const int frequency = 22050, frames = 11025;
    const std::vector<float> tone = Tone(frequency, frames);
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.extension);
        const auto file = folder.Path() / (std::string("tone") + c.extension);
        WriteSound(file, c.format, frequency, 2, tone);

        auto clip = AudioClip::LoadFile(file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), "tone");
        EXPECT_EQ(clip->Frequency(), frequency);
        EXPECT_EQ(clip->Channels(), 2);
        // This has to be an ASSERT, because the loop below indexes the clip's samples by the
        // tone's size.
        ASSERT_EQ(clip->FrameCount(), frames);
        EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
        // The largest error over both channels counts. As the right channel is -0.5 times the
        // left, swapped channels would differ by up to 0.75 and fail even the Vorbis tolerance.
        float worst = 0.0f;
        for (size_t i = 0; i < tone.size(); ++i) worst = std::max(worst, std::abs(clip->Samples()[i] - tone[i]));
        EXPECT_LT(worst, c.tolerance);

        // The same file's bytes in memory decode to the very same clip.
        std::string why;
        auto fromBytes = AudioClip::Decode("downloaded", ReadBytes(file), why);
        ASSERT_NE(fromBytes, nullptr) << why;
        EXPECT_EQ(fromBytes->Name(), "downloaded");
        EXPECT_EQ(fromBytes->Frequency(), frequency);
        // Exact equality holds even for the lossy format, since both clips come from the same
        // encoded bytes.
        EXPECT_EQ(fromBytes->Samples(), clip->Samples());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioClipTest, BytesThatAreNoSoundAreRefusedWithAReasonAndNothingLogged) {
    const auto file = folder.Path() / "tone.wav";
    WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, Tone(8000, 800));
    const std::string whole = ReadBytes(file);
    // The three inputs are nothing at all, plain text, and a WAV cut at 30 bytes, which starts
    // correctly but ends before any sample data.
    for (const std::string& bytes : {std::string(), std::string("<html>not found</html>"), whole.substr(0, 30)}) {
        std::string why;
        EXPECT_EQ(AudioClip::Decode("x", bytes, why), nullptr);
        EXPECT_FALSE(why.empty());
    }
    // Decode hands its reason back through why, whereas LoadFile logs an error on failure.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioClipTest, ASoundDownloadedFromAServerOnLoopbackDecodes) {
    const auto file = folder.Path() / "tone.ogg";
    WriteSound(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 2, Tone(22050, 4410));
    const std::string bytes = ReadBytes(file);
    test::LoopbackServer server;
    // The handler holds bytes by reference, so bytes is declared before the server and outlives
    // it.
    server.Routes().Get("/tone.ogg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "audio/ogg");
    });
    server.Start();
    Engine engine;
    std::optional<WebResponse> got;
    // The optional stays empty until the callback runs, which is the condition the stepping below
    // waits for.
    engine.GetWeb().Send(WebRequest::Get(server.Url("/tone.ogg")), [&](const WebResponse& r) { got = r; });
    test::StepUntil(engine, [&] { return got.has_value(); });
    ASSERT_TRUE(got);
    ASSERT_EQ(got->result, WebResult::Success) << got->error;
    std::string why;
    auto clip = AudioClip::Decode("tone", got->body, why);
    ASSERT_NE(clip, nullptr) << why;
    EXPECT_EQ(clip->FrameCount(), 4410);
    EXPECT_EQ(clip->Channels(), 2);
}

TEST_F(AudioClipTest, LoadsByResourcePathTryingOggThenWavThenFlac) {
    std::filesystem::create_directories(folder.Path() / "user/Songs");
    std::filesystem::create_directories(folder.Path() / "builtin/Songs");
    // Frame counts tell the files apart: these vectors are 1, 2 and 3 stereo frames, and the .ogg
    // below has 400.
    const std::vector<float> one(2, 0.25f), two(4, 0.25f), three(6, 0.25f);
    WriteSound(folder.Path() / "builtin/Songs/Tune.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 2, one);
    WriteSound(folder.Path() / "builtin/Songs/Tune.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 2,
               std::vector<float>(2 * 400, 0.0f));
    WriteSound(folder.Path() / "user/Songs/Tune.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 2, three);
    WriteSound(folder.Path() / "builtin/Songs/Other.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 2, two);
    Resources resources;
    // The order of these calls is the search order, so user is tried before builtin.
    resources.AddRoot(folder.Path() / "user");
    resources.AddRoot(folder.Path() / "builtin");

    // Roots before extensions: the user's .flac wins over the built-in .ogg and .wav.
    auto tune = AudioClip::Load(resources, "Songs/Tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->FrameCount(), 3);
    // Without the user root its .flac no longer hides the built-in files, so the order of
    // extensions can be seen.
    Resources builtinOnly;
    builtinOnly.AddRoot(folder.Path() / "builtin");
    ASSERT_NE(AudioClip::Load(builtinOnly, "Songs/Tune"), nullptr);
    EXPECT_EQ(AudioClip::Load(builtinOnly, "Songs/Tune")->FrameCount(), 400);  // .ogg before .wav
    // A path that already has an extension picks that very file, though the .ogg would win without
    // one.
    EXPECT_EQ(AudioClip::Load(builtinOnly, "Songs/Tune.wav")->FrameCount(), 1);
    // Found only at the last step: the second root and the third extension.
    EXPECT_EQ(AudioClip::Load(resources, "Songs/Other")->FrameCount(), 2);
    // Checked before the missing path is tried, so it shows that passing over absent candidates
    // logs no error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_EQ(AudioClip::Load(resources, "Songs/Missing"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'Songs/Missing' (.ogg, .wav, .flac)"));
}

TEST_F(AudioClipTest, MissingOrUndecodableFilesAreErrorsNamingThePath) {
    const auto dir = folder.Path();
    WriteBytes(dir / "garbage.wav", "this is not a sound file at all, only text");
    WriteBytes(dir / "empty.ogg", "");
    // A Vorbis stream cut off after its first page.
    WriteSound(dir / "whole.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 2, Tone(8000, 8000));
    // The first 60 bytes still begin like a real Ogg file, so unlike garbage.wav this one cannot
    // be refused by its opening bytes alone.
    WriteBytes(dir / "cut.ogg", Resources::ReadFile(dir / "whole.ogg")->substr(0, 60));
    for (const char* name : {"absent.wav", "garbage.wav", "empty.ogg", "cut.ogg"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass so that only messages about the current file are searched.
        log.Clear();
        const auto file = dir / name;
        EXPECT_EQ(AudioClip::LoadFile(file), nullptr);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'" + file.string() + "'"));
    }
}

TEST_F(AudioClipTest, SilentClipHasTheExactLengthAndNoSamples) {
    auto song = AudioClip::Silent("song", 180.0);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->Length(), 180.0);
    // The defaults are 44100 Hz and two channels, giving 7938000 frames that are counted but not
    // stored.
    EXPECT_EQ(song->FrameCount(), 180 * 44100);
    EXPECT_EQ(song->Channels(), 2);
    EXPECT_FALSE(song->HasSamples());
    // A third of a second has no exact binary form, yet the count must come to 16000 and not
    // 15999.
    EXPECT_EQ(AudioClip::Silent("third", 1.0 / 3.0, 48000, 1)->FrameCount(), 16000);
    // Zero is a valid length and gives an empty clip, not null.
    EXPECT_EQ(AudioClip::Silent("none", 0.0)->Length(), 0.0);

    // Refused are a negative length, NaN, a zero frequency and zero channels. NaN needs its own
    // case because it compares false with everything, so a plain test for less than zero would let
    // it through.
    for (auto bad : {AudioClip::Silent("a", -1.0), AudioClip::Silent("b", NAN), AudioClip::Silent("c", 1.0, 0),
                     AudioClip::Silent("d", 1.0, 44100, 0)})
        EXPECT_EQ(bad, nullptr);
    // One error for each refused clip; the count covers the whole test, so the valid clips above,
    // zero length included, logged none.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

}  // namespace
}  // namespace bopper
