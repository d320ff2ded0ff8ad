// The log: its five levels, the on/off switch, reading lines back through a capture, and the console sink.
#include "engine/log/Log.h"
#include "engine/log/DeveloperLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace bopper {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The log is process-wide: every test leaves the switch and the console as they are by default.
class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(true);
        Log::SetConsoleLevel(LogLevel::Log);
    }
};

struct LevelCase {
    void (*write)(std::string_view);
    LogLevel level;
    const char* name;
};
const LevelCase kLevels[] = {
    {&Log::Error, LogLevel::Error, "error"},         {&Log::Assert, LogLevel::Assert, "assert"},
    {&Log::Warning, LogLevel::Warning, "warning"},   {&Log::Info, LogLevel::Log, "log"},
    {&Log::Exception, LogLevel::Exception, "exception"},
};

TEST_F(LogTest, EachWriterWritesItsOwnLevel) {
    LogCapture log;
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.name);
        log.Clear();
        c.write(std::string("[Test] | ") + c.name);
        Log::Write(c.level, "direct");
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, c.level);
        EXPECT_EQ(lines[0].message, std::string("[Test] | ") + c.name);
        EXPECT_EQ(lines[1].level, c.level);
        EXPECT_EQ(lines[1].message, "direct");
        EXPECT_STREQ(LogLevelName(c.level), c.name);
    }
}

TEST_F(LogTest, CaptureQueriesMatchLevelAndText) {
    LogCapture log;
    Log::Warning("[Loader] | chart.json | bad tempo");
    Log::Warning("[Loader] | other.json | bad tempo");
    Log::Error("[Loader] | chart.json");

    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Loader] | chart.json | bad tempo"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "[Loader] | chart.json"));  // whole lines only
    EXPECT_FALSE(log.Contains(LogLevel::Error, "[Loader] | chart.json | bad tempo"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "other.json"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, ""));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "bad tempo"));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Log, ""));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    EXPECT_EQ(log.Lines()[1].message, "[Loader] | other.json | bad tempo");  // in the order written

    log.Clear();
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(LogTest, CapturesSeeTheLinesWrittenWhileTheyExist) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Info("during");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::Info("after");  // the inner capture is gone: it must have left the sinks
    EXPECT_EQ(outer.Count(LogLevel::Log), 3);
}

TEST_F(LogTest, SwitchedOffNothingReachesAnySink) {
    LogCapture log(false);
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::IsEnabled());
    ::testing::internal::CaptureStderr();
    for (const LevelCase& c : kLevels) c.write("dropped");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());

    Log::SetEnabled(true);
    EXPECT_TRUE(Log::IsEnabled());
    Log::Error("kept");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Writes one line of every level with the console as set, and returns what reached stderr.
std::string ConsoleOfAllLevels() {
    ::testing::internal::CaptureStderr();
    for (const LevelCase& c : kLevels) c.write(std::string("line ") + c.name);
    return ::testing::internal::GetCapturedStderr();
}

// Run in a process of its own, so that no earlier test's console settings apply.
TEST(LogFreshProcess, ConsoleByDefaultWritesEveryLevel) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-executes the binary: nothing set before counts
    EXPECT_EXIT(
        {
            for (const LevelCase& c : kLevels) c.write(std::string("line ") + c.name);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "\\[error\\] line error\n\\[assert\\] line assert\n\\[warning\\] line warning\n"
        "\\[log\\] line log\n\\[exception\\] line exception\n");
    GTEST_FLAG_SET(death_test_style, style);
}

// A developer's warning is a log-file line: the sinks get it as it stands, the console only while
// it shows everything (nothing else keeps it then); a developer's error is shown like any error.
TEST_F(LogTest, ADevelopersWarningReachesTheConsoleOnlyWhileItShowsEverything) {
    LogCapture log(false);
    const auto console = [] {
        ::testing::internal::CaptureStderr();
        WriteForDevelopers(LogLevel::Warning, "Parameter placement is null");
        WriteForDevelopers(LogLevel::Log, "developer note");
        WriteForDevelopers(LogLevel::Error, "developer error");
        Log::Warning("player warning");
        return ::testing::internal::GetCapturedStderr();
    };

    Log::SetConsoleLevel(LogLevel::Warning);
    EXPECT_EQ(console(), "[error] developer error\n[warning] player warning\n");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Parameter placement is null"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "developer note"));

    Log::SetConsoleLevel(LogLevel::Log);
    EXPECT_EQ(console(),
              "[warning] Parameter placement is null\n[log] developer note\n[error] developer error\n"
              "[warning] player warning\n");
}

TEST_F(LogTest, ConsoleSettingsNeverChangeWhatIsCaptured) {
    LogCapture log(false);

    Log::SetConsoleLevel(LogLevel::Warning);
    std::string console = ConsoleOfAllLevels();
    EXPECT_THAT(console, HasSubstr("[error] line error\n"));
    EXPECT_THAT(console, HasSubstr("[assert] line assert\n"));
    EXPECT_THAT(console, HasSubstr("[warning] line warning\n"));
    EXPECT_THAT(console, HasSubstr("[exception] line exception\n"));
    EXPECT_THAT(console, ::testing::Not(HasSubstr("[log]")));

    Log::SetConsoleLevel(LogLevel::Error);
    console = ConsoleOfAllLevels();
    EXPECT_THAT(console, ::testing::Not(HasSubstr("[warning]")));
    EXPECT_THAT(console, HasSubstr("[exception] line exception\n"));

    Log::SetConsoleLevel(LogLevel::Log);
    Log::SetConsoleEnabled(false);
    EXPECT_THAT(ConsoleOfAllLevels(), IsEmpty());
    Log::SetConsoleEnabled(true);

    {
        LogCapture muting;  // a capture made for a test mutes the console while it exists, nested ones too
        LogCapture alsoMuting;
        EXPECT_THAT(ConsoleOfAllLevels(), IsEmpty());
    }
    EXPECT_THAT(ConsoleOfAllLevels(), HasSubstr("[log] line log\n"));

    for (const LevelCase& c : kLevels) EXPECT_EQ(log.Count(c.level), 5) << c.name;
}

}  // namespace
}  // namespace bopper
