// AnalyticsJournal: building a line, writing it, rotating the file.
#include "sdk/analytics/AnalyticsJournal.h"

#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "sdk/CorConfig.h"
#include "sdk/Development.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

namespace Corvane::QuorumSDK::Core {

namespace {

// Turns each event into one line of JSON and appends it to a file that is rotated by size. Append
// drives it: BuildLine fills the buffer _line, the collector, if there is one, is handed the line,
// and WriteLine then opens, reopens or rotates the file as needed and writes. _fd, _size and
// _failing carry the file's state between events; a negative _fd means closed, and EnsureOpen must
// succeed before _size is used. Because _line is reused, calls may not overlap.
constexpr std::string_view kTag = "[AnalyticsJournal] | ";

// The length of the valid UTF-8 sequence at the start of `s`, 0 when there is none.
std::size_t Utf8Length(std::string_view s) {
    // Reads bytes as unsigned, since char may be signed and 0xC2 would then compare as negative.
    // The caller must pass at least one byte.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    std::size_t n = 0;
    // The range allowed for the second byte. Narrowing it shuts out overlong forms after 0xE0 and
    // 0xF0, and code points above U+10FFFF after 0xF4.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else
        return 0;
    if (s.size() < n) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

// `text` as a JSON string; bytes that are not UTF-8 become U+FFFD, so every line is valid JSON.
void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
            text.remove_prefix(1);
        } else if (c < 0x20) {
            // The character is below 0x20, so two hex digits after the zeros are enough: a
            // newline, 0x0A, ends in 0a.
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
            text.remove_prefix(1);
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            text.remove_prefix(1);
        } else if (const std::size_t n = Utf8Length(text); n > 0) {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        } else {
            out.append("\\ufffd");
            // Only one byte is skipped, so scanning resumes right after it: 0xE2 followed by an
            // opening bracket gives the replacement and then the bracket.
            text.remove_prefix(1);
        }
    }
    out.push_back('"');
}

void AppendValue(std::string& out, const AnalyticsJournal::Value& value) {
    char buffer[32];
    if (const auto* text = std::get_if<std::string_view>(&value)) return AppendString(out, *text);
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *whole).ptr;
        out.append(buffer, end);
        return;
    }
    const double number = std::get<double>(value);
    // JSON has no NaN or infinity.
    if (!std::isfinite(number)) return out.append("null"), void();
    // Gives the shortest text that reads back as the same double: 0.1 stays 0.1, and 2.0 is
    // written as 2. That takes at most 24 characters, so the buffer is large enough.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    out.append(buffer, end);
}

// "2026-12-25T01:11:02.123Z"
void AppendTime(std::string& out, std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(at.time_since_epoch()).count();
    // Rounds down for times before 1970 too, so that millis stays within 0 to 999: -1 ms gives
    // second -1 and 999 ms, where plain division would give second 0 and -1 ms.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    const int millis = static_cast<int>(ms - static_cast<long long>(seconds) * 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    const int n = std::snprintf(buffer, sizeof buffer, "\"%04d-%02d-%02dT%02d:%02d:%02d.%03dZ\"", utc.tm_year + 1900,
                                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    out.append(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
}

}  // namespace

std::shared_ptr<AnalyticsJournal> AnalyticsJournal::Shared() {
    // Weak pointers leave ownership with the callers: once the last holder lets go, the next call
    // makes a new journal.
    static std::map<std::string, std::weak_ptr<AnalyticsJournal>> journals;
    bopper::Engine* engine = bopper::Engine::Current();
    const std::string folder = engine ? engine->GetApplication().persistentDataPath : std::string();
    // A journal outlives no engine: one made for an earlier engine is not handed out again.
    const std::string key = folder + '\n' + std::to_string(engine ? engine->RunId() : 0);
    if (auto existing = journals[key].lock()) return existing;
    // Also removes the empty entry that the lookup has just added; the key is put back below with
    // the new journal.
    std::erase_if(journals, [](const auto& entry) { return entry.second.expired(); });
    const bopper::Settings* settings = CorConfig::GetSettings();
    const std::string url = settings ? settings->GetString(kCollectorUrlKey, "") : std::string();
    auto made = std::make_shared<AnalyticsJournal>(folder, url, engine);
    journals[key] = made;
    return made;
}

AnalyticsJournal::AnalyticsJournal(std::filesystem::path folder, std::string_view collectorUrl, bopper::Engine* engine) {
    if (folder.empty()) {
        Development::Log(std::string(kTag) + "there is no data folder: analytics events are not kept",
                         bopper::LogLevel::Warning);
    } else {
        _path = folder / kFileName;
        _file = _path.string();
        _old1 = _file + ".1";
        _old2 = _file + ".2";
    }
    if (!collectorUrl.empty()) {
        if (engine) _collector = AnalyticsCollector::Create(*engine, collectorUrl);
        else
            Development::Log(std::string(kTag) + "there is no engine to post analytics events with",
                             bopper::LogLevel::Warning);
    }
    _line.reserve(1024);
}

AnalyticsJournal::~AnalyticsJournal() {
    if (_fd >= 0) ::close(_fd);
}

void AnalyticsJournal::Append(std::string_view backEnd, std::string_view eventName, std::span<const Parameter> parameters,
                              std::string_view userId, std::span<const Property> userProperties) {
    BuildLine(backEnd, eventName, parameters, userId, userProperties);
    // Queued before the newline is added, so the collector gets the bare object, which it joins to
    // others with commas.
    if (_collector) _collector->Enqueue(_line);
    if (_path.empty()) return;
    _line.push_back('\n');
    WriteLine();
}

void AnalyticsJournal::BuildLine(std::string_view backEnd, std::string_view eventName,
                                 std::span<const Parameter> parameters, std::string_view userId,
                                 std::span<const Property> userProperties) {
    _line.clear();
    _line.append("{\"time\":");
    AppendTime(_line, clock());
    _line.append(",\"backEnd\":");
    AppendString(_line, backEnd);
    _line.append(",\"event\":");
    AppendString(_line, eventName);
    _line.append(",\"userId\":");
    AppendString(_line, userId);
    _line.append(",\"parameters\":{");
    bool first = true;
    for (const Parameter& parameter : parameters) {
        if (!first) _line.push_back(',');
        first = false;
        AppendString(_line, parameter.name);
        _line.push_back(':');
        AppendValue(_line, parameter.value);
    }
    _line.push_back('}');
    // Without user properties the key is left out, whereas "parameters" is written even when
    // empty, as {}.
    if (!userProperties.empty()) {
        _line.append(",\"userProperties\":{");
        first = true;
        for (const Property& property : userProperties) {
            if (!first) _line.push_back(',');
            first = false;
            AppendString(_line, property.first);
            _line.push_back(':');
            AppendString(_line, property.second);
        }
        _line.push_back('}');
    }
    _line.push_back('}');
}

bool AnalyticsJournal::EnsureOpen() {
    if (_fd >= 0) return true;
    _fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) {
        Fail("opened", errno);
        return false;
    }
    struct stat info {};
    // Counts what is already in the file, so the rotation limit covers lines from earlier runs as
    // well.
    _size = ::fstat(_fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    return true;
}

// The order matters: rename replaces its target, so .1 must move to .2 before the file takes its
// name. _fd is left closed, so the caller has to call EnsureOpen before writing.
void AnalyticsJournal::Rotate() {
    ::close(_fd);
    _fd = -1;
    // .1 becomes .2 (the old .2 goes), the file becomes .1; a missing .1 is no fault.
    if (::rename(_old1.c_str(), _old2.c_str()) != 0 && errno != ENOENT) Fail("rotated", errno);
    if (::rename(_file.c_str(), _old1.c_str()) != 0 && errno != ENOENT) Fail("rotated", errno);
    _size = 0;
}

void AnalyticsJournal::WriteLine() {
    if (!EnsureOpen()) return;
    // A file removed under us (its folder gone) would swallow every line: open it anew.
    if (struct stat info {}; ::fstat(_fd, &info) == 0 && info.st_nlink == 0) {
        ::close(_fd);
        _fd = -1;
        if (!EnsureOpen()) return;
    }
    // With the default limit of 8388608 bytes, a file of 8388500 and a line of 200 rotates first;
    // a line that just reaches the limit does not. An empty file is not rotated, so a line longer
    // than the limit still goes into it.
    if (_size > 0 && _size + _line.size() > _rotateBytes) {
        Rotate();
        if (!EnsureOpen()) return;
    }
    std::string_view rest = _line;
    while (!rest.empty()) {
        const ssize_t written = ::write(_fd, rest.data(), rest.size());
        if (written < 0) {
            // A signal came before anything was written, so the same bytes are tried again. A
            // short write loops too, with the part already written taken off rest.
            if (errno == EINTR) continue;
            Fail("written", errno);
            // The file may have gone with its folder: open it again next time.
            ::close(_fd);
            _fd = -1;
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
        _size += static_cast<std::uintmax_t>(written);
    }
    _failing = false;
}

// Callers pass errno as it stood after the failed call, because a later close could change it.
// _failing mutes further warnings until WriteLine gets a whole line out.
void AnalyticsJournal::Fail(std::string_view what, int error) {
    if (_failing) return;
    _failing = true;
    Development::Log(std::string(kTag) + kFileName + " could not be " + std::string(what) + " (" + std::strerror(error) +
                         "); analytics events are not kept until it can",
                     bopper::LogLevel::Warning);
}

}  // namespace Corvane::QuorumSDK::Core
