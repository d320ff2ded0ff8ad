// Text reading of the typed single-value assets.
#include "variables/NumberAssets.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace ember::va2 {
namespace {

// The result is a view into the caller's buffer, so nothing is copied. The casts to unsigned char
// matter because isspace is undefined for negative char values, which bytes above 0x7F can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

template <class N>
std::optional<N> ParseWhole(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a leading minus but not a plus, so the plus is dropped here. Without the
    // next check "+-5" would then read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;  // one sign only
    }
    if (text.empty()) return std::nullopt;
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number must use up the whole text: "12abc" stops at "a" and is refused. One too big for
    // the type, such as "3000000000" for int32, fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Stores a parsed number; nothing happens when the text was not a number.
template <class Asset, class N>
bool StoreParsed(Asset& asset, std::optional<N> parsed) {
    return parsed && asset.StoreReadValue(*parsed);
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseWhole<std::int32_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseWhole<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }

int TruncateToInt(double value) {
    // NaN compares false with both limits below, so it would otherwise reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    // The limits are the first values whose truncation no longer fits: 2147483647.9 still casts to
    // 2147483647, and -2147483648.5 to -2147483648.
    if (value >= 2147483648.0) return std::numeric_limits<int>::max();
    if (value <= -2147483649.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool IntAsset::FromJson(std::optional<std::string_view> json) {
    return json && StoreParsed(*this, ParseInt32(*json));
}

bool FloatAsset::FromJson(std::optional<std::string_view> json) {
    return json && StoreParsed(*this, ParseFloat(*json));
}

bool DoubleAsset::FromJson(std::optional<std::string_view> json) {
    return json && StoreParsed(*this, ParseDouble(*json));
}

bool BoolAsset::FromJson(std::optional<std::string_view> json) {
    // None becomes the empty text, which matches neither word and so stores false.
    std::string lower(json.value_or(std::string_view()));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return StoreReadValue(lower == "true" || lower == "1");
}

bool StringAsset::FromJson(std::optional<std::string_view> json) {
    // The two flags are independent: with only notEmpty set, none is still stored. A refusal
    // leaves the old value and reports nothing.
    if (!json && notNull) return false;
    if (json && json->empty() && notEmpty) return false;
    return StoreReadValue(json ? std::optional<std::string>(std::string(*json)) : std::nullopt);
}

bool ColorAsset::FromJson(std::optional<std::string_view>) {
    LogWarning("[ColorAsset] | FromJson | " + Name() + ": a colour has no text form; the value is kept");
    return false;
}

std::string ColorAsset::ToJson() {
    LogWarning("[ColorAsset] | ToJson | " + Name() + ": a colour has no text form");
    return std::string();
}

}  // namespace ember::va2
