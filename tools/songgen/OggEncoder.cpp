// Encoding through libsndfile into memory.
#include "OggEncoder.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace songgen {
namespace {

// Encodes mono float samples as Ogg Vorbis without touching a file. libsndfile writes through the
// five callbacks, which treat a Memory as a growing file with a position, and FixSerial then walks
// the finished pages to set the serial and renew their checksums. Encode must close the encoder
// before that walk, because closing writes the remaining data.
struct Memory {
    std::string bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t base = whence == SEEK_CUR ? m->position : (whence == SEEK_END ? Length(user) : 0);
    // Stops at 0 but may go past the end: Read then returns 0, and Write fills the gap with zero
    // bytes.
    m->position = std::max<sf_count_t>(0, base + offset);
    return m->position;
}

sf_count_t Read(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, Length(user) - m->position);
    const sf_count_t n = std::min(count, available);
    if (n > 0) std::memcpy(ptr, m->bytes.data() + m->position, static_cast<std::size_t>(n));
    m->position += n;
    return n;
}

sf_count_t Write(const void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    const auto end = static_cast<std::size_t>(m->position + count);
    // Grows only when the write passes the end, so going back to rewrite earlier bytes keeps what
    // follows them.
    if (m->bytes.size() < end) m->bytes.resize(end);
    std::memcpy(m->bytes.data() + m->position, ptr, static_cast<std::size_t>(count));
    m->position += count;
    return count;
}

sf_count_t Tell(void* user) { return static_cast<Memory*>(user)->position; }

// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, not reflected, starting at 0.
std::uint32_t PageCrc(const unsigned char* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

// Lowest byte first, as Ogg stores its numbers, whatever the machine's own order: 0x01020304
// becomes 04 03 02 01.
void Put32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// Edits in place, so on false the pages before the bad one are already changed. An empty string
// gives true.
bool OggEncoder::FixSerial(std::string& bytes, std::uint32_t serial) {
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Checks the 27 fixed header bytes before reading any of them; the later checks do the
        // same for the segment table and the body.
        if (bytes.size() - at < 27 || std::memcmp(data + at, "OggS", 4) != 0) return false;
        const std::size_t segments = data[at + 26];
        if (bytes.size() - at < 27 + segments) return false;
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) body += data[at + 27 + s];
        // With two segments of 255 and 10 bytes, the page is 27 + 2 + 265 = 294 bytes long.
        const std::size_t size = 27 + segments + body;
        if (bytes.size() - at < size) return false;
        Put32(data + at + 14, serial);
        // The checksum covers its own field as zero, so it is cleared first, and the new serial
        // must already be in place.
        Put32(data + at + 22, 0);
        Put32(data + at + 22, PageCrc(data + at, size));
        at += size;
    }
    return true;
}

std::optional<std::string> OggEncoder::Encode(std::span<const float> samples, int sampleRate, std::string& error) {
    Memory memory;
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file) {
        error = std::string("the Ogg Vorbis encoder does not open : ") + sf_strerror(nullptr);
        return std::nullopt;
    }
    double quality = 0.3;  // small files, quick to encode; plenty for synthesised tones
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In blocks: the encoder analyses what it is given at once.
    constexpr std::size_t kBlock = 4096;
    bool complete = true;
    for (std::size_t at = 0; at < samples.size() && complete; at += kBlock) {
        const auto count = static_cast<sf_count_t>(std::min(kBlock, samples.size() - at));
        complete = sf_write_float(file, samples.data() + at, count) == count;
    }
    // The message is read before sf_close, which ends the handle's life.
    if (!complete) error = std::string("the Ogg Vorbis encoder stopped : ") + sf_strerror(file);
    sf_close(file);
    if (!complete) return std::nullopt;
    if (!FixSerial(memory.bytes, kSerial)) {
        error = "the Ogg Vorbis encoder wrote a stream that is not made of Ogg pages";
        return std::nullopt;
    }
    return std::move(memory.bytes);
}

}  // namespace songgen
