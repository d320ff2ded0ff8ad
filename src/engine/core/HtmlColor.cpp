// The hex forms and the names of ParseHtmlColor.
#include "engine/core/HtmlColor.h"

#include <array>
#include <cstdint>
#include <utility>

namespace bopper {
namespace {

// Gives -1 for anything that is not a hex digit, which ParseHtmlColor tests with < 0. Both letter
// cases give the same value: 'b' and 'B' are 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `a` is folded, so `b` must already be lowercase, as the names in kNames are.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != b[i]) return false;
    return true;
}

// Red sits in the top byte and alpha in the lowest. 0xFFA500FF gives red 1, green 165 / 255 (about
// 0.647), blue 0, alpha 1.
constexpr Color FromBytes(std::uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

// Keep the names lowercase for SameIgnoringCase and the size equal to the number of entries: too
// large a size would leave entries with an empty name.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 24> kNames{{
    {"aqua", 0x00FFFFFF},      {"black", 0x000000FF},   {"blue", 0x0000FFFF},    {"brown", 0xA52A2AFF},
    {"clear", 0x00000000},     {"cyan", 0x00FFFFFF},    {"darkblue", 0x0000A0FF}, {"fuchsia", 0xFF00FFFF},
    {"gray", 0x808080FF},      {"green", 0x008000FF},   {"grey", 0x808080FF},    {"lightblue", 0xADD8E6FF},
    {"lime", 0x00FF00FF},      {"magenta", 0xFF00FFFF}, {"maroon", 0x800000FF},  {"navy", 0x000080FF},
    {"olive", 0x808000FF},     {"orange", 0xFFA500FF},  {"purple", 0x800080FF},  {"red", 0xFF0000FF},
    {"silver", 0xC0C0C0FF},    {"teal", 0x008080FF},    {"white", 0xFFFFFFFF},   {"yellow", 0xFFFF00FF},
}};

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        for (const auto& [name, rgba] : kNames)
            if (SameIgnoringCase(text, name)) return FromBytes(rgba);
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    // Also turns away a lone '#', and bounds the writes into the eight slots of `d`.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < hex.size(); ++i)
        if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    std::uint32_t rgba = 0;
    if (hex.size() <= 4) {  // one digit per component, doubled: #F80 is #FF8800
        for (std::size_t i = 0; i < 4; ++i) {
            // Without a fourth digit alpha takes 0xF, and 15 * 17 = 255. Multiplying by 17 repeats
            // the digit: 8 * 17 = 136, which is 0x88.
            const int v = i < hex.size() ? d[i] : 0xF;
            rgba = (rgba << 8) | static_cast<std::uint32_t>(v * 17);
        }
    } else {
        for (std::size_t i = 0; i < 4; ++i) {
            // For #FF8000, i = 1 reads digits 2 and 3: 8 * 16 + 0 = 128. At i = 3, 6 < 6 fails, so
            // alpha is 0xFF.
            const int v = 2 * i < hex.size() ? d[2 * i] * 16 + d[2 * i + 1] : 0xFF;
            rgba = (rgba << 8) | static_cast<std::uint32_t>(v);
        }
    }
    return FromBytes(rgba);
}

}  // namespace bopper
