// The log's process-wide state: switch, sinks and the console.
#include "engine/log/Log.h"
#include "engine/log/DeveloperLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace bopper {
namespace {

// Keeps one log state for the whole process and passes each line to the sinks in the order they
// were added, then to stderr. Log::Write reads the switch without a lock but holds the state's
// mutex while it delivers, so a sink must not log, or add or remove sinks, from within its own
// Write. LogCapture is such a sink: it registers itself while it lives and guards its lines with a
// mutex of its own.
struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    std::atomic<bool> enabled{true};
    // A count, not a flag, so captures can overlap: with two muting, the end of one takes it from
    // 2 to 1 and the console stays quiet.
    int consoleMuted = 0;
    bool consoleEnabled = true;
    LogLevel consoleLeast = LogLevel::Log;  // the least severe level: everything is written
};

LogState& State() {
    // Built on first use, so logging already works from static initialisers in other files.
    static LogState state;
    return state;
}

// Error, Assert and Exception are the severe ones; Warning, then Log.
int Severity(LogLevel level) {
    // A lower number is more severe. The enum's own order cannot serve, as Exception comes last in
    // it.
    switch (level) {
        case LogLevel::Error:
        case LogLevel::Assert:
        case LogLevel::Exception: return 0;
        case LogLevel::Warning: return 1;
        case LogLevel::Log: return 2;
    }
    return 2;
}

// The console's filter: the level, and a developer's lines only while it shows everything.
bool ShownOnConsole(const LogState& s, LogLevel level, bool forDevelopers) {
    if (!s.consoleEnabled || s.consoleMuted != 0 || Severity(level) > Severity(s.consoleLeast)) return false;
    return !forDevelopers || Severity(level) == 0 || s.consoleLeast == LogLevel::Log;
}

void WriteLine(LogLevel level, std::string_view message, bool forDevelopers) {
    LogState& s = State();
    if (!s.enabled.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s.mutex);
    for (LogSink* sink : s.sinks) sink->Write(level, message);
    if (ShownOnConsole(s, level, forDevelopers)) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error";
        case LogLevel::Assert: return "assert";
        case LogLevel::Warning: return "warning";
        case LogLevel::Log: return "log";
        case LogLevel::Exception: return "exception";
    }
    return "log";
}

void Log::Write(LogLevel level, std::string_view message) { WriteLine(level, message, false); }

void WriteForDevelopers(LogLevel level, std::string_view message) { WriteLine(level, message, true); }

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }

void Log::AddSink(LogSink* sink) {
    // The sink is not owned and must be removed before it dies. Added twice, it gets each line
    // twice; one RemoveSink takes out both entries.
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

void Log::SetConsoleLevel(LogLevel least) {
    std::lock_guard lock(State().mutex);
    State().consoleLeast = least;
}

LogCapture::LogCapture(bool muteConsole) : _mutedConsole(muteConsole) {
    Log::AddSink(this);
    if (_mutedConsole) {
        std::lock_guard lock(State().mutex);
        ++State().consoleMuted;
    }
}

LogCapture::~LogCapture() {
    // Waits for a delivery in progress, so no other thread is still writing into _lines when the
    // members are destroyed.
    Log::RemoveSink(this);
    if (_mutedConsole) {
        std::lock_guard lock(State().mutex);
        --State().consoleMuted;
    }
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::string(message)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    // Returns a copy, so the caller can walk through it while other threads go on logging.
    return _lines;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const Line& l) { return l.level == level && l.message == message; });
}

bool LogCapture::ContainsSubstring(LogLevel level, std::string_view part) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) {
        return l.level == level && l.message.find(part) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

std::string Log::Describe(const std::exception_ptr& error) {
    // Rethrowing is how the exception behind the pointer can be examined, so the pointer must not
    // be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace bopper
