// The system's language as the game knows it, and the country each one stands for when no
// location service answers (ISystemLanguageExtensions::ToCountryCode, from COUTRY_CODES).
#pragma once

#include <string_view>
#include <utility>

namespace bopper {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
    Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

class ISystemLanguageExtensions {
public:
    // Language → ISO 3166-1 alpha-2 code of the country it stands for.
    static const std::pair<SystemLanguage, std::string_view> COUTRY_CODES[43];

    // The table's code; that of Unknown ("US") for a language the table lacks.
    static std::string_view ToCountryCode(SystemLanguage language);
    // The language of that name (the engine's Application::systemLanguage: "French", ...);
    // Unknown for any other name.
    static SystemLanguage FromName(std::string_view name);
    static std::string_view NameOf(SystemLanguage language);
};

}  // namespace bopper
