// Shortening a label's text to one line.
#include "menus/FitOneLine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bopper {
namespace {

// Shortens a text by counting characters against an estimated width, without measuring the font.
// UTF-8 continuation bytes are not counted, so the cut falls between characters.
constexpr float kCharacterWidth = 0.62f;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string FitOneLine(std::string_view text, float boxWidth, int fontSize) {
    std::string line(text);
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    const float perCharacter = kCharacterWidth * static_cast<float>(fontSize > 0 ? fontSize : 1);
    // Clamped at 0 because converting a negative float to an unsigned type is undefined. A box of
    // 100 at size 20 gives 100 / 12.4, so 8 characters.
    const auto room = static_cast<std::size_t>(std::max(0.0f, std::floor(boxWidth / perCharacter)));
    std::size_t characters = 0;
    for (char c : line)
        if (!IsContinuation(c)) ++characters;
    if (characters <= room) return line;
    // Room for the ellipsis itself.
    const std::size_t keep = room > 0 ? room - 1 : 0;
    // With room for 8, this stops at the first byte of the eighth character.
    std::size_t seen = 0, cut = 0;
    for (; cut < line.size(); ++cut) {
        if (IsContinuation(line[cut])) continue;
        if (seen == keep) break;
        ++seen;
    }
    line.resize(cut);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + std::string(kEllipsis);
}

}  // namespace bopper
