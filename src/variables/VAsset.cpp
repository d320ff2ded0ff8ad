// The variable asset base: change reporting, key names and messages.
#include "variables/VAsset.h"

#include "engine/log/Log.h"
#include "variables/VEvent.h"

#include <algorithm>
#include <cctype>
#include <locale>
#include <optional>

namespace ember::va2 {
namespace {

// The case mapping of the locale-neutral UTF-8 locale, so key names do not depend on the
// user's language; none where the platform lacks it (ASCII letters are then mapped alone).
const std::ctype<wchar_t>* NeutralCase() {
    // Built once, on the first call, and kept for the whole run. The static locale owns the facet,
    // so the returned pointer stays valid.
    static const std::optional<std::locale> neutral = []() -> std::optional<std::locale> {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }();
    return neutral ? &std::use_facet<std::ctype<wchar_t>>(*neutral) : nullptr;
}

// Writes one to four bytes by the size of the code point, without checking it. For example 0xE9
// gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at `pos`; none (and `pos` unchanged) otherwise.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t c = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values past
    // 0x10FFFF, so they are refused with the stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; c = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; c = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; c = lead & 0x07; }
    else return std::nullopt;
    if (pos + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    // Indexed by sequence length: the smallest code point that needs that many bytes. 0xE0 0x80
    // 0x80 decodes to 0, below 0x800, and is refused as overlong; surrogates are refused too.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    pos += length;
    return c;
}

// Lower-cases letters independently of the user's language; bytes that are not
// well-formed UTF-8 are kept as they are.
std::string LowerInvariant(std::string_view text) {
    const std::ctype<wchar_t>* cases = NeutralCase();
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
            ++pos;
            continue;
        }
        std::optional<char32_t> c = DecodeUtf8(text, pos);
        // Only one byte is skipped, so decoding resumes at the very next byte and a valid sequence
        // after a bad one is still mapped.
        if (!c) {
            out += static_cast<char>(b);
            ++pos;
            continue;
        }
        char32_t lower = *c;
        if (cases) lower = static_cast<char32_t>(cases->tolower(static_cast<wchar_t>(*c)));
        AppendUtf8(out, lower);
    }
    return out;
}

}  // namespace

// The asset's own listeners run before the parent hears of the change. A class asset then copies
// this child's value into its instance and reports itself. When it pushes fields down to its
// children it passes bubble as false, so those reports do not come back to it.
void VAsset::TriggerChange(bool bubble) {
    if (onChange) onChange->Trigger();
    if (bubble && parent) {
        if (auto* p = parent->AsParentAsset()) p->OnChildAssetChange(this);
    }
}

// The explicit check and bubble replace the asset's own check4Changes and bubbleEvents flags for
// this one set.
void VAsset::SetValueRaw(const RawValue& raw, bool check, bool bubble) { SetRawValue(raw, check, bubble, true); }

RawValue VAsset::GetValueRaw() const { return GetRawValue(); }

// The value is compared with itself here, so with the check on the set would end as unchanged and
// report nothing. Bubbling is forced on, whatever bubbleEvents says.
void VAsset::FinishEditValueDirectly() { SetRawValue(GetRawValue(), false, true, true); }

const std::string& VAsset::variableName() {
    // A name already present in _variableName is returned as it stands. Otherwise "Player.HP"
    // becomes "player_hp".
    if (_variableName.empty()) {
        std::string key = LowerInvariant(Name());
        std::replace(key.begin(), key.end(), '.', '_');
        _variableName = std::move(key);
    }
    return _variableName;
}

void VAsset::LogWarning(std::string_view message) const { bopper::Log::Warning(message); }

// Works in a single pass over the format, so braces inside an argument's text are copied and never
// expanded. DebugChange passes the array from its second entry, which makes args[0] the text for
// "{0}".
void VAsset::WriteDebugChange(std::string_view format, const std::string* args, std::size_t count) const {
    std::string text;
    text.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Must come before the placeholder test, so that "{{0}}" gives the plain text "{0}" and
        // not the argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            text += c;
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = format.find('}', i + 1);
            std::size_t index = 0;
            bool isIndex = close != std::string_view::npos && close > i + 1;
            for (std::size_t k = i + 1; isIndex && k < close; ++k) {
                // At most six digits are accepted, which keeps index far from overflow.
                if (!std::isdigit(static_cast<unsigned char>(format[k])) || k - i > 6) isIndex = false;
                else index = index * 10 + static_cast<std::size_t>(format[k] - '0');
            }
            // A placeholder without a matching argument stays in the text: with two arguments
            // "{5}" is written as "{5}".
            if (isIndex && index < count) {
                text += args[index];
                // Lands on the closing brace, and the loop's own increment then steps past it.
                i = close;
                continue;
            }
        }
        text += c;
    }
    bopper::Log::Info(text);
}

}  // namespace ember::va2
