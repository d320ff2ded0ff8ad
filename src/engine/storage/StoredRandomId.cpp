// StoredRandomId: making and keeping the id.
#include "engine/storage/StoredRandomId.h"

#include "engine/storage/Settings.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace bopper {

namespace {

// Upper-case digits or any other length fail, and the caller then replaces the value with a new
// id.
bool IsOurs(std::string_view id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::string StoredRandomId(Settings& settings, std::string_view key) {
    std::string id = settings.GetString(key);
    if (IsOurs(id)) return id;
    std::random_device random;
    static constexpr char kDigits[] = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t word = random();
        // Highest four bits first, leading zeros kept: 0x00A1B2C3 gives "00a1b2c3", so four words
        // always make 32 digits.
        for (int shift = 28; shift >= 0; shift -= 4) id.push_back(kDigits[(word >> shift) & 0xF]);
    }
    settings.SetString(key, id);
    // If the write still fails, the cached id serves this store for the session.
    settings.Save();
    return id;
}

}  // namespace bopper
