// Sha256: the SHA-256 digest (FIPS 180-4), fed in pieces or all at once, for hashing secrets
// such as the developer panel's pass phrases without a crypto library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bopper {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256() { Reset(); }

    void Reset();
    void Update(const void* data, std::size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // The digest of everything fed since the last reset; the hasher starts afresh afterwards.
    Digest Finish();

    static Digest Hash(std::string_view bytes);
    // Lower-case hexadecimal, two digits a byte.
    static std::string ToHex(const Digest& digest);
    // Compares every byte whatever the first difference, so the time taken tells nothing.
    static bool Equal(const Digest& a, const Digest& b);

private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> _state{};
    std::array<std::uint8_t, 64> _block{};
    std::size_t _blockUsed = 0;
    std::uint64_t _totalBytes = 0;
};

}  // namespace bopper
