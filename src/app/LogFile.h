// LogFile: while a game runs, every log line goes to bopper.log in its data folder (written anew
// each run, flushed line by line so a crash loses nothing) and the console shows only warnings and
// errors, so what the player sees in the terminal is the game's own progress.
#pragma once

#include "engine/log/Log.h"

#include <filesystem>
#include <fstream>

namespace bopper {

class LogFile final : public LogSink {
public:
    explicit LogFile(const std::filesystem::path& folder) : _file(folder / "bopper.log", std::ios::trunc) {
        if (_file) Log::AddSink(this);
        Log::SetConsoleLevel(LogLevel::Warning);
    }
    ~LogFile() override {
        Log::SetConsoleLevel(LogLevel::Log);
        Log::RemoveSink(this);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(LogLevel level, std::string_view message) override {
        _file << '[' << LogLevelName(level) << "] " << message << '\n';
        _file.flush();
    }

private:
    std::ofstream _file;
};

}  // namespace bopper
