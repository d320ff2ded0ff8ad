// ErrorsOnStderr: for the command-line tools, whose errors are their answer. While it lives,
// the console log is off and every error line is printed as it stands on stderr, one a line;
// the rest of the log stays quiet.
#pragma once

#include "engine/log/Log.h"

#include <iostream>

namespace bopper {

class ErrorsOnStderr final : public LogSink {
public:
    ErrorsOnStderr() {
        Log::SetConsoleEnabled(false);
        Log::AddSink(this);
    }
    ~ErrorsOnStderr() override {
        Log::RemoveSink(this);
        Log::SetConsoleEnabled(true);
    }
    ErrorsOnStderr(const ErrorsOnStderr&) = delete;
    ErrorsOnStderr& operator=(const ErrorsOnStderr&) = delete;

    // Stops printing for a while (the caller sorts the lines out itself), and starts again.
    void Pause() { Log::RemoveSink(this); }
    void Resume() { Log::AddSink(this); }

    void Write(LogLevel level, std::string_view message) override {
        if (level == LogLevel::Error || level == LogLevel::Exception) std::cerr << message << "\n";
    }
};

}  // namespace bopper
