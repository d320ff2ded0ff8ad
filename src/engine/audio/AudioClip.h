// AudioClip: decoded audio held in memory — interleaved float samples at a rate — loaded from a
// sound file (OGG Vorbis, WAV, FLAC), from such a file's bytes in memory, or by resource path, or made silent of an exact length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class Resources;

class AudioClip {
public:
    // The extensions of audio resources, in the order they are tried.
    static constexpr std::string_view kExtensions[] = {".ogg", ".wav", ".flac"};

    AudioClip() = default;
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
        : _name(std::move(name)),
          _frequency(frequency),
          _channels(channels),
          _samples(std::move(samples)),
          _frameCount(_channels > 0 ? static_cast<std::int64_t>(_samples.size()) / _channels : 0) {}

    // Decodes the file; the clip is named after it, without the extension. A file that is missing
    // or cannot be decoded is an error naming it; nullptr.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    // A whole sound file held in memory (a download, say), decoded and named `name`; nullptr, with
    // the reason in `why`, when it is not a sound libsndfile reads. Nothing is logged here.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::string_view bytes, std::string& why);
    // The first file resourcePath + one of kExtensions over the roots of `resources`, decoded.
    // Not found or not decodable: an error naming the path; nullptr.
    static std::shared_ptr<AudioClip> Load(const Resources& resources, std::string_view resourcePath);
    // Silence of `seconds` rounded to whole frames, so 60 s at 44100 Hz lasts exactly 60 s. It keeps
    // no samples (Samples() is empty) however long it is. Bad arguments are an error; nullptr.
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds, int frequency = 44100,
                                             int channels = 2);

    const std::string& Name() const { return _name; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    // Interleaved: frame f, channel c is Samples()[f * Channels() + c]. Empty for a silent clip.
    const std::vector<float>& Samples() const { return _samples; }
    // False for a silent clip, which plays as zeros.
    bool HasSamples() const { return !_samples.empty(); }
    std::int64_t FrameCount() const { return _frameCount; }
    // Length in seconds.
    double Length() const { return _frequency > 0 ? static_cast<double>(_frameCount) / _frequency : 0.0; }

private:
    std::string _name;
    int _frequency = 0;
    int _channels = 0;
    std::vector<float> _samples;
    std::int64_t _frameCount = 0;
};

}  // namespace bopper
