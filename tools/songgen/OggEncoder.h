// OggEncoder: mono samples as an Ogg Vorbis file's bytes. The stream's serial number, which
// the encoder would pick at random, is fixed, so the same samples give the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace songgen {

class OggEncoder {
public:
    static constexpr std::uint32_t kSerial = 0x426f7070;

    // Nothing when the encoder fails; `error` then says why.
    static std::optional<std::string> Encode(std::span<const float> samples, int sampleRate, std::string& error);
    // Rewrites every page's serial number to `serial` and its checksum to match.
    static bool FixSerial(std::string& bytes, std::uint32_t serial);
};

}  // namespace songgen
