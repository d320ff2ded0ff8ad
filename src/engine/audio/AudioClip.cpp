// AudioClip: decoding sound files with libsndfile, the resource lookup and silent clips.
#include "engine/audio/AudioClip.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <sndfile.h>

#include <cmath>
#include <new>
#include <span>
#include <system_error>

namespace bopper {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Closes the file on every way out of the decoder.
struct SoundFile {
    SNDFILE* handle = nullptr;
    ~SoundFile() {
        if (handle) sf_close(handle);
    }
};

// A header may claim any length; reserving beyond this would let a damaged file take the memory.
constexpr sf_count_t kMaxReservedSamples = sf_count_t{1} << 28;
constexpr sf_count_t kChunkFrames = 4096;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("AudioClip: no sound file " + Quoted(file.string()));
        return nullptr;
    }
    SF_INFO info{};
    SoundFile sound;
    sound.handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound.handle) {
        Log::Error("AudioClip: cannot decode " + Quoted(file.string()) + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        Log::Error("AudioClip: cannot decode " + Quoted(file.string()) + ": no channels or no sample rate");
        return nullptr;
    }

    std::vector<float> samples;
    try {
        const sf_count_t expected = info.frames > 0 ? info.frames * info.channels : 0;
        if (expected > 0 && expected <= kMaxReservedSamples) samples.reserve(static_cast<size_t>(expected));
        // Read until the decoder runs dry: some formats' headers only estimate the length.
        for (;;) {
            const size_t at = samples.size();
            samples.resize(at + static_cast<size_t>(kChunkFrames * info.channels));
            const sf_count_t got = sf_readf_float(sound.handle, samples.data() + at, kChunkFrames);
            samples.resize(at + static_cast<size_t>((got > 0 ? got : 0) * info.channels));
            if (got < kChunkFrames) break;
        }
    } catch (const std::bad_alloc&) {
        Log::Error("AudioClip: cannot decode " + Quoted(file.string()) + ": out of memory");
        return nullptr;
    } catch (const std::length_error&) {
        Log::Error("AudioClip: cannot decode " + Quoted(file.string()) + ": too long");
        return nullptr;
    }
    if (sf_error(sound.handle) != SF_ERR_NO_ERROR) {
        Log::Error("AudioClip: cannot decode " + Quoted(file.string()) + ": " + sf_strerror(sound.handle));
        return nullptr;
    }
    samples.shrink_to_fit();
    return std::make_shared<AudioClip>(file.stem().string(), info.samplerate, info.channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(const Resources& resources, std::string_view resourcePath) {
    std::optional<std::filesystem::path> file = resources.Resolve(resourcePath, std::span(kExtensions));
    if (!file) {
        std::string searched;
        for (std::string_view ext : kExtensions) searched += (searched.empty() ? "" : ", ") + std::string(ext);
        std::string roots;
        for (const auto& root : resources.Roots()) roots += (roots.empty() ? "" : ", ") + Quoted(root.string());
        Log::Error("AudioClip: no audio resource " + Quoted(resourcePath) + " (" + searched + ") in " +
                   (roots.empty() ? std::string("no asset roots") : roots));
        return nullptr;
    }
    return LoadFile(*file);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds, int frequency, int channels) {
    // Beyond 2^53 frames a count is no longer exact.
    if (!std::isfinite(seconds) || seconds < 0.0 || frequency < 1 || channels < 1 || seconds * frequency > 9.0e15) {
        Log::Error("AudioClip: cannot make silent clip " + Quoted(name) + " of " + std::to_string(seconds) +
                   " s at " + std::to_string(frequency) + " Hz with " + std::to_string(channels) + " channels");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), frequency, channels, std::vector<float>{});
    clip->_frameCount = std::llround(seconds * frequency);
    return clip;
}

}  // namespace bopper
