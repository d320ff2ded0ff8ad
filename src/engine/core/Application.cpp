// Application: the system language from the locale, and addresses handed to the platform.
#include "engine/core/Application.h"

#include "engine/log/Log.h"
#include "engine/platform/IPlatform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace bopper {
namespace {

// Gathers facts about the machine and passes requests on to the platform. Construction reads two
// facts: the language, found in environment variables and named through LanguageFromLocale and the
// table here, and the network state, which ReachabilityOf judges from the list NetworkInterfaces
// builds. OpenURL lets an address through to the platform once IsWebAddress accepts it. While
// _platform is null, fullscreen requests and accepted addresses are logged and go no further.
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

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, and a byte from 0x80 up is negative where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Control characters shown as '?', so a refused address cannot break the log's lines.
std::string Printable(std::string_view s) {
    // At most 200 bytes reach the log, so a huge address cannot flood it; substr clamps, so a
    // shorter one is kept whole. Bytes from 0x80 up are left alone, which keeps UTF-8 text
    // readable.
    std::string out(s.substr(0, 200));
    for (char& ch : out) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f) ch = '?';
    }
    return out;
}

}  // namespace

Application::Application()
    : systemLanguage(DetectSystemLanguage()), internetReachability(DetectReachability()) {}

void Application::SetFullscreen(bool on) {
    Log::Info(std::string("[Application] | SetFullscreen | ") + (on ? "on" : "off"));
    if (_platform) _platform->SetFullscreen(on);
}

void Application::OpenURL(std::string_view url) {
    if (url.empty()) {
        Log::Warning("[Application] | OpenURL | empty address; ignored");
        return;
    }
    if (!IsWebAddress(url)) {
        Log::Warning("[Application] | OpenURL | only http and https addresses are opened; refused '" +
                     Printable(url) + "'");
        return;
    }
    Log::Info("[Application] | OpenURL | " + std::string(url));
    if (_platform) _platform->OpenURL(url);
}

bool Application::IsWebAddress(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    std::size_t hostStart = 0;
    if (lower.starts_with("https://")) hostStart = 8;
    else if (lower.starts_with("http://")) hostStart = 7;
    else return false;
    for (char ch : url) {
        const auto byte = static_cast<unsigned char>(ch);
        // Everything up to 0x20 covers the space as well as tabs and line breaks, and the scan
        // runs over the whole address, not just the host.
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    // A host: something before the path, query or fragment begins.
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    return (hostEnd == std::string_view::npos ? url.size() : hostEnd) > hostStart;
}

std::string Application::LanguageFromLocale(std::string_view locale) {
    // "ll_CC.encoding@modifier": the language is what comes before '_', '-', '.' or '@'.
    const std::string lower = Lower(locale);
    // When no separator is found, find_first_of gives npos and substr keeps the whole string.
    // "fr_FR.UTF-8" yields "fr" and "C.UTF-8" yields "c", which is why the comparisons below are
    // in lower case.
    const std::string language = lower.substr(0, lower.find_first_of("_-.@"));
    if (language.empty()) return "Unknown";
    if (language == "c" || language == "posix") return "English";
    if (language == "zh") {
        // The region or script decides the writing, so the search covers the full locale rather
        // than the language part: "zh_TW.UTF-8" and "zh-Hant" are traditional, "zh_CN.UTF-8" and a
        // plain "zh" are simplified.
        const bool traditional = lower.find("tw") != std::string::npos || lower.find("hk") != std::string::npos ||
                                 lower.find("mo") != std::string::npos || lower.find("hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    // Codes must match exactly, so each alias needs its own row: both "he" and the older "iw" give
    // Hebrew.
    for (const LanguageCode& l : kLanguages) {
        if (language == l.code) return l.name;
    }
    return "Unknown";
}

std::string Application::DetectSystemLanguage() {
    // The order matters: LC_ALL overrides the other two and LANG is the fallback. An empty
    // variable counts as unset, but the first non-empty one settles the answer even if its
    // language comes out as "Unknown".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return LanguageFromLocale(value);
    }
    return "English";
}

}  // namespace bopper

namespace bopper {

NetworkReachability Application::ReachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    // One interface that meets all four conditions is enough. An empty list, which is also what a
    // failed listing gives, falls through to NotReachable.
    for (const NetworkInterface& i : interfaces)
        if (i.up && i.running && !i.loopback && i.hasAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

std::vector<Application::NetworkInterface> Application::NetworkInterfaces() {
    std::vector<NetworkInterface> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        Log::Warning("[Application] | the network interfaces cannot be listed; the network counts as unreachable");
        return found;
    }
    // One entry per address: an interface shows once, with an address if any entry has one.
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) continue;
        const std::string name = entry->ifa_name;
        // Entries are matched by name because one interface can appear several times, for example
        // once for its IPv4 address and once for its IPv6 address.
        auto it = std::find_if(found.begin(), found.end(), [&](const NetworkInterface& i) { return i.name == name; });
        if (it == found.end()) {
            found.push_back(NetworkInterface{name});
            // push_back may move the vector's storage, so the iterator is taken again from the new
            // end.
            it = found.end() - 1;
        }
        // The flags belong to the interface, so a later entry may overwrite them. The address flag
        // below is accumulated instead, or an entry of another family would erase an address
        // already found.
        it->up = (entry->ifa_flags & IFF_UP) != 0;
        it->running = (entry->ifa_flags & IFF_RUNNING) != 0;
        it->loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr can be null for an interface without an address; AF_UNSPEC then makes the entry
        // count as having none.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        it->hasAddress = it->hasAddress || family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace bopper
