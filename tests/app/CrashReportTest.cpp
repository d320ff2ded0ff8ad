// The crash report: the file a fatal signal leaves in the data folder (in a child process that
// really dies of it), its name, and the next run telling of each report once.
#include "app/CrashReport.h"

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace bopper {
namespace {

namespace fs = std::filesystem;

TEST(CrashReport, FileNamesCarryTheUtcTimeWithFixedWidths) {
    EXPECT_EQ(CrashReport::FileName(0), "crash-19700101T000000Z.txt");
    // 1798156860 is one minute past midnight on 25 December 2026, so the month, day, hour, minute
    // and second each show whether zeros pad them to two digits.
    EXPECT_EQ(CrashReport::FileName(1798156860), "crash-20261225T000100Z.txt");
    EXPECT_EQ(CrashReport::FileName(951868799), "crash-20000229T235959Z.txt");  // a leap day
}

TEST(CrashReport, AFatalSignalLeavesAReportAndStillEndsTheProcess) {
    for (int sig : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(sig);
        TemporaryFolder folder{"bopper-crash"};
        // Each signal gets a child of its own, since the signal ends the process that receives it;
        // the parent stays alive to read what was left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CrashReport::Install(folder.Path());
            // abort() ends the process by SIGABRT even when a handler returns, whereas raise()
            // comes back if its handler does. For SIGSEGV the child would then reach _exit(0), and
            // the WIFSIGNALED check below would fail.
            if (sig == SIGABRT) std::abort();
            std::raise(sig);
            ::_exit(0);
        }
        int status = 0;
        // Waiting comes before the folder is read: once the child is dead, its report can no
        // longer be half written.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited by itself";
        EXPECT_EQ(WTERMSIG(status), sig);

        fs::path report;
        // The name holds the time of the crash, which the parent does not know, so the report is
        // found by its prefix.
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind("crash-", 0) == 0) report = entry.path();
        ASSERT_FALSE(report.empty()) << "no report";
        std::ifstream in(report);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text.rfind("signal " + std::to_string(sig) + " (SIG", 0), 0u) << text;
        EXPECT_NE(text.find("\nthread: the main thread\n"), std::string::npos) << text;
        const auto trace = text.find("backtrace:\n");
        ASSERT_NE(trace, std::string::npos) << text;
        // The heading takes 11 characters, so this asks for at least 10 more after it.
        EXPECT_GT(text.size(), trace + 20) << "no frames: " << text;
    }
}

TEST(CrashReport, TheNextRunTellsOfEachReportOnce) {
    TemporaryFolder folder{"bopper-crash-report"};
    auto settings = Settings::Open(folder.Path());
    std::ofstream(folder.Path() / CrashReport::FileName(1798156800)) << "signal 11 (SIGSEGV, an invalid memory access)\n";
    std::ofstream(folder.Path() / CrashReport::FileName(1798156860)) << "signal 6 (SIGABRT, an abort)\n";
    // Shares the prefix and extension of a report but has no time in its name; the count of two
    // below shows it is passed over.
    std::ofstream(folder.Path() / "crash-notes.txt") << "not a report\n";
    {
        LogCapture log;
        const auto told = CrashReport::ReportEarlier(folder.Path(), *settings);
        ASSERT_EQ(told.size(), 2u);
        // The earlier time comes first in the list.
        EXPECT_EQ(told[0].filename(), CrashReport::FileName(1798156800));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "an earlier run crashed (signal 6 (SIGABRT, an abort))"));
    }
    // Told once: the next run says nothing of them, only of a newer one.
    LogCapture log;
    EXPECT_TRUE(CrashReport::ReportEarlier(folder.Path(), *settings).empty());
    // 3200 s after the first report, which gives crash-20261225T005320Z.txt, a name that sorts
    // after both told ones.
    std::ofstream(folder.Path() / CrashReport::FileName(1798160000)) << "signal 7 (SIGBUS, a bus error)\n";
    const auto newer = CrashReport::ReportEarlier(folder.Path(), *settings);
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_EQ(newer[0].filename(), CrashReport::FileName(1798160000));
}

}  // namespace
}  // namespace bopper
