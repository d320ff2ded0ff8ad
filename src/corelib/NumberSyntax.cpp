// The scanner behind NumberSyntax: one pass that checks the syntax and collects the digits,
// then an exact integer build or std::from_chars for the floating-point types.
#include "corelib/NumberSyntax.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace com::vellum {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number the text spells, as views of its digits: nothing is copied for integers.
struct Scan {
    bool negative = false;
    std::string_view intPart;   // integer digits, separators included
    std::string_view fracPart;  // fraction digits
    std::int64_t exponent = 0;  // the written exponent, saturated far beyond any type's range
};

bool ScanNumber(std::string_view s, int style, Scan& out) {
    std::size_t i = 0, n = s.size();
    if (style & NumberSyntax::AllowLeadingWhite)
        while (i < n && IsWhite(s[i])) ++i;
    if ((style & NumberSyntax::AllowLeadingSign) && i < n && (s[i] == '+' || s[i] == '-')) {
        out.negative = s[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    bool digits = false;
    while (i < n) {
        if (IsDigit(s[i])) {
            digits = true;
            ++i;
        } else if (s[i] == ',' && digits && (style & NumberSyntax::AllowThousands)) {
            ++i;
        } else {
            break;
        }
    }
    out.intPart = s.substr(intStart, i - intStart);
    if ((style & NumberSyntax::AllowDecimalPoint) && i < n && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < n && IsDigit(s[i])) ++i;
        out.fracPart = s.substr(fracStart, i - fracStart);
        digits = digits || !out.fracPart.empty();
    }
    if (!digits) return false;
    if ((style & NumberSyntax::AllowExponent) && i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negExp = false;
        if (j < n && (s[j] == '+' || s[j] == '-')) negExp = s[j++] == '-';
        if (j < n && IsDigit(s[j])) {  // an "e" without digits is not an exponent
            std::int64_t e = 0;
            for (; j < n && IsDigit(s[j]); ++j)
                if (e < 1'000'000'000) e = e * 10 + (s[j] - '0');
            out.exponent = negExp ? -e : e;
            i = j;
        }
    }
    if (style & NumberSyntax::AllowTrailingWhite)
        while (i < n && IsWhite(s[i])) ++i;
    return i == n;
}

// The magnitude as a whole number, when it is one and fits 64 bits.
bool WholeMagnitude(const Scan& scan, std::uint64_t& out) {
    // Digits of integer and fraction in order, with the fraction's length folded into the exponent.
    std::int64_t exponent = scan.exponent - static_cast<std::int64_t>(scan.fracPart.size());
    // Trailing zeros of the digit string can absorb a negative exponent.
    std::size_t fracUsed = scan.fracPart.size();
    std::size_t intUsed = scan.intPart.size();
    while (exponent < 0 && fracUsed > 0 && scan.fracPart[fracUsed - 1] == '0') {
        --fracUsed;
        ++exponent;
    }
    while (exponent < 0 && fracUsed == 0 && intUsed > 0) {
        const char c = scan.intPart[intUsed - 1];
        if (c == ',') {
            --intUsed;
            continue;
        }
        if (c != '0') break;
        --intUsed;
        ++exponent;
    }
    std::uint64_t value = 0;
    bool nonZero = false;
    auto push = [&](char c) {
        if (c == ',') return true;
        const unsigned d = static_cast<unsigned>(c - '0');
        if (d != 0) nonZero = true;
        if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
        value = value * 10 + d;
        return true;
    };
    for (std::size_t k = 0; k < intUsed; ++k)
        if (!push(scan.intPart[k])) return false;
    for (std::size_t k = 0; k < fracUsed; ++k)
        if (!push(scan.fracPart[k])) return false;
    if (!nonZero) {  // zero whatever the exponent
        out = 0;
        return true;
    }
    if (exponent < 0) return false;  // a non-zero fraction is left
    for (; exponent > 0; --exponent) {
        if (value > std::numeric_limits<std::uint64_t>::max() / 10) return false;
        value *= 10;
    }
    out = value;
    return true;
}

template <class T>
bool ParseSigned(std::string_view text, int style, T& out) {
    Scan scan;
    std::uint64_t magnitude = 0;
    if (!ScanNumber(text, style, scan) || !WholeMagnitude(scan, magnitude)) return false;
    using U = std::make_unsigned_t<T>;
    const std::uint64_t limit = scan.negative ? static_cast<std::uint64_t>(static_cast<U>(std::numeric_limits<T>::max())) + 1
                                              : static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (magnitude > limit) return false;
    out = scan.negative ? static_cast<T>(static_cast<U>(0) - static_cast<U>(magnitude)) : static_cast<T>(magnitude);
    return true;
}

template <class T>
bool ParseUnsigned(std::string_view text, int style, T& out) {
    Scan scan;
    std::uint64_t magnitude = 0;
    if (!ScanNumber(text, style, scan) || !WholeMagnitude(scan, magnitude)) return false;
    if (scan.negative && magnitude != 0) return false;  // "-0" is zero
    if (magnitude > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(magnitude);
    return true;
}

template <class T>
bool ParseFloating(std::string_view text, int style, T& out) {
    Scan scan;
    if (!ScanNumber(text, style, scan)) return false;
    // A plain copy for from_chars: sign, digits without separators, point, fraction, exponent.
    // Cells are short; a text that does not fit the stack buffer takes a heap one.
    constexpr std::size_t kStack = 1100;
    std::array<char, kStack> stack;
    std::string heap;
    const std::size_t need = 1 + scan.intPart.size() + 1 + scan.fracPart.size() + 24;
    char* buf = stack.data();
    if (need > kStack) {
        heap.resize(need);
        buf = heap.data();
    }
    std::size_t len = 0;
    if (scan.negative) buf[len++] = '-';
    bool any = false;
    std::int64_t leadingIntDigits = 0;  // significant integer digits, for telling underflow from overflow
    for (char c : scan.intPart) {
        if (c == ',') continue;
        if (c != '0' || leadingIntDigits > 0) ++leadingIntDigits;
        buf[len++] = c;
        any = true;
    }
    if (!any) buf[len++] = '0';
    buf[len++] = '.';
    std::int64_t leadingFracZeros = 0;
    bool fracNonZero = false;
    for (char c : scan.fracPart) {
        if (!fracNonZero && c == '0') ++leadingFracZeros;
        else fracNonZero = true;
        buf[len++] = c;
    }
    if (scan.fracPart.empty()) buf[len++] = '0';
    buf[len++] = 'e';
    const auto [end, ec] = std::to_chars(buf + len, buf + need, scan.exponent);
    if (ec != std::errc()) return false;
    len = static_cast<std::size_t>(end - buf);
    T value{};
    const auto result = std::from_chars(buf, buf + len, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Where the leading significant digit sits decides: far below 1 is zero, far above is too big.
        const std::int64_t magnitude = leadingIntDigits > 0 ? leadingIntDigits + scan.exponent
                                                            : scan.exponent - leadingFracZeros;
        if (magnitude >= 0) return false;
        out = scan.negative ? -T(0) : T(0);
        return true;
    }
    if (result.ec != std::errc() || result.ptr != buf + len) return false;
    out = value;
    return true;
}

}  // namespace

bool NumberSyntax::TryParse(std::string_view text, int style, std::int32_t& out) { return ParseSigned(text, style, out); }
bool NumberSyntax::TryParse(std::string_view text, int style, std::int64_t& out) { return ParseSigned(text, style, out); }
bool NumberSyntax::TryParse(std::string_view text, int style, std::uint32_t& out) { return ParseUnsigned(text, style, out); }
bool NumberSyntax::TryParse(std::string_view text, int style, std::uint64_t& out) { return ParseUnsigned(text, style, out); }
bool NumberSyntax::TryParse(std::string_view text, int style, float& out) { return ParseFloating(text, style, out); }
bool NumberSyntax::TryParse(std::string_view text, int style, double& out) { return ParseFloating(text, style, out); }

}  // namespace com::vellum
