// The language table. Where a language's country is a matter of choice (Basque, Catalan, Dutch,
// Chinese Traditional) the long-standing choice is kept; every code is an ISO 3166-1 one.
#include "services/ISystemLanguageExtensions.h"

#include <array>

namespace bopper {
namespace {

using L = SystemLanguage;

constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch",
    "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian", "Icelandic",
    "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese",
    "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish",
    "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown",
};

}  // namespace

const std::pair<SystemLanguage, std::string_view> ISystemLanguageExtensions::COUTRY_CODES[43] = {
    {L::Afrikaans, "ZA"},
    {L::Arabic, "SA"},
    {L::Basque, "US"},
    {L::Belarusian, "BY"},
    {L::Bulgarian, "BG"},  // Bulgaria (BJ is Benin)
    {L::Catalan, "ES"},
    {L::Chinese, "CN"},
    {L::Czech, "CZ"},  // Czechia (HK is Hong Kong)
    {L::Danish, "DK"},
    {L::Dutch, "BE"},
    {L::English, "US"},
    {L::Estonian, "EE"},
    {L::ChineseSimplified, "CN"},
    {L::ChineseTraditional, "CN"},
    {L::Unknown, "US"},
    {L::Faroese, "FO"},  // the Faroe Islands (FU is no country)
    {L::Finnish, "FI"},
    {L::French, "FR"},
    {L::German, "DE"},
    {L::Greek, "GR"},  // Greece (JR is no country)
    {L::Hebrew, "IL"},
    {L::Hungarian, "HU"},
    {L::Icelandic, "IS"},
    {L::Indonesian, "ID"},
    {L::Italian, "IT"},
    {L::Japanese, "JP"},
    {L::Korean, "KR"},
    {L::Latvian, "LV"},
    {L::Lithuanian, "LT"},
    {L::Norwegian, "NO"},
    {L::Polish, "PL"},
    {L::Portuguese, "PT"},
    {L::Romanian, "RO"},
    {L::Russian, "RU"},
    {L::SerboCroatian, "RS"},  // Serbia (SP is no country)
    {L::Slovak, "SK"},
    {L::Slovenian, "SI"},
    {L::Spanish, "ES"},
    {L::Swedish, "SE"},
    {L::Thai, "TH"},
    {L::Turkish, "TR"},
    {L::Ukrainian, "UA"},
    {L::Vietnamese, "VN"},
};

std::string_view ISystemLanguageExtensions::ToCountryCode(SystemLanguage language) {
    std::string_view unknown;
    for (const auto& [entry, code] : COUTRY_CODES) {
        if (entry == language) return code;
        if (entry == L::Unknown) unknown = code;
    }
    return unknown;
}

SystemLanguage ISystemLanguageExtensions::FromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SystemLanguage>(i);
    return L::Unknown;
}

std::string_view ISystemLanguageExtensions::NameOf(SystemLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    return index < kNames.size() ? kNames[index] : kNames.back();
}

}  // namespace bopper
