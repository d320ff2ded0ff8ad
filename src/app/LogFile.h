// LogFile: while a game runs, every log line goes to bopper.log in its data folder, with the
// time it was written, and the console shows only errors and the warnings meant for the player
// (not the developers' notes, see DeveloperLog), so what the player sees
// in the terminal is the game's own progress. The last three runs' logs are kept: at the start
// bopper.log becomes bopper.log.1 and bopper.log.1 bopper.log.2. Lines are written one by one
// (a crash loses nothing) and the log ends with the run's result.
//
// The file is only ever a regular file of its own: a link or anything else in its place is
// left alone, with a warning on stderr, and the run goes on without a log file.
#pragma once

#include "engine/log/Log.h"

#include <filesystem>
#include <string>

namespace bopper {

class LogFile final : public LogSink {
public:
    static constexpr const char* kFileName = "bopper.log";
    static constexpr int kKeptRuns = 3;

    explicit LogFile(const std::filesystem::path& folder);
    // Writes the result (or that the run ended without one) as the last line.
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const { return _fd >= 0; }
    // The run's result, the log's last line: "result: SongEnd ...".
    void SetResult(std::string line) { _result = std::move(line); }

    void Write(LogLevel level, std::string_view message) override;

private:
    void WriteLine(std::string_view tag, std::string_view message);

    int _fd = -1;
    std::string _result;
    std::string _line;  // reused for every line
};

}  // namespace bopper
