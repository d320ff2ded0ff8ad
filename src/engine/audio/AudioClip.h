// AudioClip: decoded audio held in memory — interleaved float samples at a rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bopper {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
        : _name(std::move(name)), _frequency(frequency), _channels(channels), _samples(std::move(samples)) {}

    const std::string& Name() const { return _name; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    const std::vector<float>& Samples() const { return _samples; }
    std::int64_t FrameCount() const { return _channels > 0 ? static_cast<std::int64_t>(_samples.size()) / _channels : 0; }
    // Length in seconds.
    double Length() const { return _frequency > 0 ? static_cast<double>(FrameCount()) / _frequency : 0.0; }

private:
    std::string _name;
    int _frequency = 0;
    int _channels = 0;
    std::vector<float> _samples;
};

}  // namespace bopper
