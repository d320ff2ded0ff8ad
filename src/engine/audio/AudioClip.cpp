// AudioClip: decoding sound files with libsndfile, the resource lookup and silent clips.
#include "engine/audio/AudioClip.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <new>
#include <span>
#include <system_error>

namespace bopper {
namespace {

// Turns sound files into clips of interleaved float samples through libsndfile. LoadFile opens a
// path and Decode opens bytes through the MemoryFile callbacks; both then pass the open handle to
// ReadSamples, which pulls the sound out chunk by chunk. Load only finds the path and leaves the
// rest to LoadFile, while Silent builds a clip that has a length but no samples. Failure gives a
// null clip: the path loaders and Silent log the reason, Decode hands it back in `why`.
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

// Bytes in memory read as a file by libsndfile.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t at = 0;

    static sf_count_t Length(void* self) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size()); }
    // The target is clamped to 0 and the size instead of being refused, so `at` stays within the
    // bytes and Read never finds a negative remainder. With 100 bytes, a seek of -10 from the end
    // lands on 90, and one of 50 from position 80 lands on 100.
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const sf_count_t size = static_cast<sf_count_t>(file.bytes.size());
        sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file.at + offset : size + offset;
        file.at = to < 0 ? 0 : to > size ? size : to;
        return file.at;
    }
    // Copies only what is left when `count` asks for more, and returns that smaller number; at the
    // end it returns 0, which tells libsndfile that there are no more bytes.
    static sf_count_t Read(void* into, sf_count_t count, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const sf_count_t left = static_cast<sf_count_t>(file.bytes.size()) - file.at;
        const sf_count_t got = count < left ? count : left;
        if (got > 0) std::memcpy(into, file.bytes.data() + file.at, static_cast<size_t>(got));
        file.at += got > 0 ? got : 0;
        return got > 0 ? got : 0;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->at; }
};

// The samples of an opened sound; nothing, with the reason in `why`, when it does not decode.
std::optional<std::vector<float>> ReadSamples(SoundFile& sound, const SF_INFO& info, std::string& why) {
    // Checked before anything else because the reserve limit below is divided by the channel count
    // and the chunk size is multiplied by it.
    if (info.channels < 1 || info.samplerate < 1) {
        why = "no channels or no sample rate";
        return std::nullopt;
    }
    std::vector<float> samples;
    try {
        // A header's frame count is not trusted: it may be anything up to the largest count there is.
        if (info.frames > 0 && info.frames <= kMaxReservedSamples / info.channels)
            samples.reserve(static_cast<size_t>(info.frames * info.channels));
        // Read until the decoder runs dry: some formats' headers only estimate the length.
        for (;;) {
            // Each pass grows the buffer by a full chunk, decodes into the new part, then cuts it
            // back to what arrived. A stereo sound of 10000 frames arrives as 4096, 4096 and 1808
            // frames, leaving 8192, 16384 and 20000 samples.
            const size_t at = samples.size();
            samples.resize(at + static_cast<size_t>(kChunkFrames * info.channels));
            const sf_count_t got = sf_readf_float(sound.handle, samples.data() + at, kChunkFrames);
            samples.resize(at + static_cast<size_t>((got > 0 ? got : 0) * info.channels));
            if (got < kChunkFrames) break;
        }
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        return std::nullopt;
    } catch (const std::length_error&) {
        why = "too long";
        return std::nullopt;
    }
    // A decoding error can end the loop with a short chunk just as the end of the sound does, so
    // the error state is what tells them apart. The samples read up to then are dropped.
    if (sf_error(sound.handle) != SF_ERR_NO_ERROR) {
        why = sf_strerror(sound.handle);
        return std::nullopt;
    }
    samples.shrink_to_fit();
    return samples;
}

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
        // With no handle to ask, the null argument makes libsndfile give the reason for the last
        // failed open.
        Log::Error("AudioClip: cannot decode " + Quoted(file.string()) + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    std::string why;
    std::optional<std::vector<float>> samples = ReadSamples(sound, info, why);
    if (!samples) {
        Log::Error("AudioClip: cannot decode " + Quoted(file.string()) + ": " + why);
        return nullptr;
    }
    return std::make_shared<AudioClip>(file.stem().string(), info.samplerate, info.channels, std::move(*samples));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::string_view bytes, std::string& why) {
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write, &MemoryFile::Tell};
    SF_INFO info{};
    // Declared after `memory`, so it is destroyed first: the handle is closed while the bytes'
    // reader it was opened on still exists.
    SoundFile sound;
    sound.handle = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!sound.handle) {
        why = std::string("not a sound libsndfile reads: ") + sf_strerror(nullptr);
        return nullptr;
    }
    std::optional<std::vector<float>> samples = ReadSamples(sound, info, why);
    if (!samples) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), info.samplerate, info.channels, std::move(*samples));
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
    // The constructor counted 0 frames from the empty samples, so the length is written here. 1.5
    // s at 44100 Hz gives 66150 frames.
    clip->_frameCount = std::llround(seconds * frequency);
    return clip;
}

}  // namespace bopper
