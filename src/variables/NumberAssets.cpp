// Text reading of the typed single-value assets.
#include "variables/NumberAssets.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ember::va2 {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

template <class N>
std::optional<N> ParseWhole(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Stores a parsed number directly and reports it as an in-place edit.
template <class Asset, class N>
bool StoreParsed(Asset& asset, std::optional<N> parsed) {
    if (!parsed) return false;
    asset._value = *parsed;
    asset.FinishEditValueDirectly();
    return true;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseWhole<std::int32_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseWhole<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }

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
    std::string lower(json.value_or(std::string_view()));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    SetValue(lower == "true" || lower == "1", false, true, true);
    return true;
}

bool StringAsset::FromJson(std::optional<std::string_view> json) {
    if (!json && notNull) return false;
    if (json && json->empty() && notEmpty) return false;
    _value = json ? std::optional<std::string>(std::string(*json)) : std::nullopt;
    FinishEditValueDirectly();
    return true;
}

}  // namespace ember::va2
