// Application: the system language from the locale, and addresses handed to the platform.
#include "engine/core/Application.h"

#include "engine/log/Log.h"
#include "engine/platform/IPlatform.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace bopper {
namespace {

struct LanguageCode {
    const char* code;
    const char* name;
};

// ISO 639-1 codes of the languages a phone reports by name.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace

Application::Application() : systemLanguage(DetectSystemLanguage()) {}

void Application::OpenURL(std::string_view url) {
    if (url.empty()) {
        Log::Warning("[Application] | OpenURL | empty address; ignored");
        return;
    }
    Log::Info("[Application] | OpenURL | " + std::string(url));
    if (_platform) _platform->OpenURL(url);
}

std::string Application::LanguageFromLocale(std::string_view locale) {
    // "ll_CC.encoding@modifier": the language is what comes before '_', '-', '.' or '@'.
    const std::string lower = Lower(locale);
    const std::string language = lower.substr(0, lower.find_first_of("_-.@"));
    if (language.empty()) return "Unknown";
    if (language == "c" || language == "posix") return "English";
    if (language == "zh") {
        const bool traditional = lower.find("tw") != std::string::npos || lower.find("hk") != std::string::npos ||
                                 lower.find("mo") != std::string::npos || lower.find("hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const LanguageCode& l : kLanguages) {
        if (language == l.code) return l.name;
    }
    return "Unknown";
}

std::string Application::DetectSystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return LanguageFromLocale(value);
    }
    return "English";
}

}  // namespace bopper
