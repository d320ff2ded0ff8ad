// Log: the game's log with five levels, an on/off switch and any number of sinks.
// The standard sink writes to stderr; tests add a LogCapture to read the lines.
#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

enum class LogLevel { Error, Assert, Warning, Log, Exception };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
public:
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Assert(std::string_view message) { Write(LogLevel::Assert, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }

    static void Write(LogLevel level, std::string_view message);
    // The text of a caught exception: its what(), or "unknown exception" for one of another type.
    static std::string Describe(const std::exception_ptr& error);

    // The switch: when off, nothing reaches any sink.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // The stderr sink is on by default; command-line tools that print JSON keep it, tests may mute it.
    static void SetConsoleEnabled(bool enabled);
    // Lowest level written to the console (Error is the most severe); default: everything.
    static void SetConsoleLevel(LogLevel least);
};

// Records every line while it exists; the test reads them back.
class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };

    explicit LogCapture(bool muteConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    std::vector<Line> Lines() const;
    bool Contains(LogLevel level, std::string_view message) const;
    bool ContainsSubstring(LogLevel level, std::string_view part) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    bool _mutedConsole;
};

}  // namespace bopper
