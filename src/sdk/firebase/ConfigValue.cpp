// ConfigValue: reading a parameter's text by type.
#include "sdk/firebase/ConfigValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Corvane::QuorumSDK::Core {
namespace {

// Reads a parameter's text as an integer, a truth value or a floating number, and writes a typed
// value back as text. Each parser trims blanks first and then demands that the whole remaining
// text fit, falling back to 0 or false instead of reporting an error. Number conversion uses
// from_chars and to_chars, which ignore the locale, so a decimal point stays a point on every
// machine.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::int64_t ConfigValue::ParseLong(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is taken off here and "+42" reads as
    // 42.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12abc" stops at the a, short of the end, and 9223372036854775808 is out of range; both give
    // 0.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

bool ConfigValue::ParseBoolean(std::string_view text) {
    text = Trim(text);
    static constexpr std::string_view kTrue = "true";
    // The sizes are compared first, which keeps std::equal from running past the end of kTrue.
    return text.size() == kTrue.size() && std::equal(text.begin(), text.end(), kTrue.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

double ConfigValue::ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so the finite check is what turns those into 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) return 0.0;
    return value;
}

std::string ConfigValue::TextOf(const TypedValue& value) {
    struct Writer {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int64_t n) const { return std::to_string(n); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(double d) const {
            char text[32];
            const auto [end, error] = std::to_chars(text, text + sizeof text, d);
            return error == std::errc() ? std::string(text, end) : "0";
        }
    };
    return std::visit(Writer{}, value);
}

}  // namespace Corvane::QuorumSDK::Core
