// CrashReport: what a run leaves behind when it dies of a fatal signal, and what the next run says
// of it. While installed, a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes
// crash-<UTC time>.txt into the data folder — the signal, the thread it struck and the backtrace
// of that thread (the main thread, unless the crash was elsewhere) — then lets the signal end the
// process as it would have. The handler runs on its own stack, so a stack overflow is reported
// too, and does only what a signal handler may: the file's path is made when installing, the
// time is turned into digits by arithmetic, and the backtrace is written straight to the file.
//
// The next run that opens the data folder logs one warning per report it has not told of yet,
// with the report's first line; "crash.lastReported" (in the stored settings) remembers the
// newest one told of, so each crash is said once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bopper {

class Settings;

class CrashReport {
public:
    static constexpr const char* kLastReportedKey = "crash.lastReported";

    // Reports into `dataFolder` from now on; a later call moves the reports to its folder.
    static void Install(const std::filesystem::path& dataFolder);
    // Back to the handling there was before Install.
    static void Uninstall();

    // The reports in `dataFolder` newer than the one `settings` last told of, oldest first; each
    // is logged as a warning and the newest is remembered.
    static std::vector<std::filesystem::path> ReportEarlier(const std::filesystem::path& dataFolder, Settings& settings);

    // "crash-20261224T234100Z.txt" for a time in seconds since 1970 (UTC).
    static std::string FileName(long long secondsSince1970);

    // Installed for as long as it lives: a run's commands report their crashes, and a process
    // that goes on after them (the tests) is left as it was.
    class Scope {
    public:
        explicit Scope(const std::filesystem::path& dataFolder) { Install(dataFolder); }
        ~Scope() { Uninstall(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace bopper
