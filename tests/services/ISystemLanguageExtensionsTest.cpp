// The language table: every language has one row with an ISO 3166-1 alpha-2 code, the rows that
// once named another country name the right one, and a language outside the table reads "US".
#include "services/ISystemLanguageExtensions.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <set>

namespace bopper {
namespace {

using Ext = ISystemLanguageExtensions;

// Compares exact codes row by row. The language's name is added to a failure because the enum
// value alone would say little.
TEST(ISystemLanguageExtensions, TheRowsThatNamedAnotherCountryNameTheirOwn) {
    struct Row {
        SystemLanguage language;
        const char* code;
    };
    const Row rows[] = {
        {SystemLanguage::Bulgarian, "BG"},  {SystemLanguage::Czech, "CZ"},   {SystemLanguage::Greek, "GR"},
        {SystemLanguage::Faroese, "FO"},    {SystemLanguage::SerboCroatian, "RS"},
        // Choices kept as they were.
        {SystemLanguage::Basque, "US"},     {SystemLanguage::Catalan, "ES"}, {SystemLanguage::Dutch, "BE"},
        {SystemLanguage::ChineseTraditional, "CN"}, {SystemLanguage::English, "US"}, {SystemLanguage::Unknown, "US"},
        {SystemLanguage::Vietnamese, "VN"}, {SystemLanguage::Japanese, "JP"},
    };
    for (const Row& row : rows) EXPECT_EQ(Ext::ToCountryCode(row.language), row.code) << Ext::NameOf(row.language);
}

TEST(ISystemLanguageExtensions, EveryLanguageHasOneRowOfTwoCapitals) {
    std::set<SystemLanguage> seen;
    for (const auto& [language, code] : Ext::COUTRY_CODES) {
        // insert reports false for a language already seen, so a duplicate row fails here and
        // names the language.
        EXPECT_TRUE(seen.insert(language).second) << Ext::NameOf(language);
        // An ASSERT, since the next check reads code[0] and code[1] and must not run on a shorter
        // string.
        ASSERT_EQ(code.size(), 2u);
        EXPECT_TRUE(code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z') << code;
        // The codes that are no country, or another country than the language's.
        for (const char* wrong : {"BJ", "HK", "JR", "FU", "SP"}) EXPECT_NE(code, wrong) << Ext::NameOf(language);
    }
    // Enum values count up from 0 to Unknown, so their number is Unknown + 1. With duplicates
    // excluded above, an equal size means no language is missing. A language added after Unknown
    // would escape this count.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(SystemLanguage::Unknown) + 1);
}

TEST(ISystemLanguageExtensions, ALanguageOutsideTheTableReadsUS) {
    // 200 lies beyond the last enumerator, so the lookup has to cope with a value that has no row.
    EXPECT_EQ(Ext::ToCountryCode(static_cast<SystemLanguage>(200)), "US");
    EXPECT_EQ(Ext::FromName("Klingon"), SystemLanguage::Unknown);
    EXPECT_EQ(Ext::FromName(""), SystemLanguage::Unknown);
    EXPECT_EQ(Ext::FromName("french"), SystemLanguage::Unknown);  // names are exact
}

// Follows the whole chain from locale to language name to enum value to country code. The locale's
// own country is dropped on the way: "de_AT.UTF-8" becomes German and then "DE", not "AT". An
// unknown language, "C" or an empty locale ends at Unknown, whose row says "US".
TEST(ISystemLanguageExtensions, TheLocaleOfTheEnvironmentGivesTheCountry) {
    struct Case {
        const char* locale;
        const char* code;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "FR"}, {"bg_BG.UTF-8", "BG"}, {"cs_CZ", "CZ"}, {"el_GR.UTF-8", "GR"}, {"fo_FO", "FO"},
        {"sr_RS@latin", "RS"}, {"de_AT.UTF-8", "DE"}, {"xx_YY.UTF-8", "US"}, {"C", "US"}, {"POSIX", "US"}, {"", "US"},
    };
    for (const Case& c : cases) {
        const SystemLanguage language = Ext::FromName(Application::LanguageFromLocale(c.locale));
        EXPECT_EQ(Ext::ToCountryCode(language), c.code) << c.locale;
    }
    // NameOf and FromName must undo each other for every value, Unknown included, so no two
    // languages may share a name.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(Ext::FromName(Ext::NameOf(language)), language);
    }
}

}  // namespace
}  // namespace bopper
