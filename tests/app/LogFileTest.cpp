// LogFile: the last three runs' logs kept, each line stamped, the result last, and nothing but
// a regular file of its own written: a link's target or a pipe in its place is left alone.
#include "app/LogFile.h"

#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace bopper {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One run: a line logged, the result set, the log closed.
std::string OneRun(const fs::path& folder, const std::string& name) {
    testing::internal::CaptureStderr();
    {
        LogFile log(folder);
        Log::Info("run " + name);
        log.SetResult("result: " + name);
    }
    return testing::internal::GetCapturedStderr();
}

class LogFileTest : public ::testing::Test {
protected:
    fs::path File(const char* name = "bopper.log") const { return folder.Path() / name; }
    TemporaryFolder folder{"bopper-logfile"};
};

TEST_F(LogFileTest, EachLineIsStampedAndTheResultComesLast) {
    EXPECT_EQ(OneRun(folder.Path(), "one"), "");
    const std::string text = ReadAll(File());
    const std::regex expected(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[log\] run one
\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[log\] result: one
)");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogFileTest, TheLastThreeRunsAreKept) {
    for (const char* run : {"one", "two", "three", "four"}) OneRun(folder.Path(), run);
    EXPECT_NE(ReadAll(File()).find("run four"), std::string::npos);
    EXPECT_NE(ReadAll(File("bopper.log.1")).find("run three"), std::string::npos);
    EXPECT_NE(ReadAll(File("bopper.log.2")).find("run two"), std::string::npos);
    EXPECT_FALSE(fs::exists(File("bopper.log.3")));
}

TEST_F(LogFileTest, ALinkInItsPlaceIsNotFollowed) {
    const fs::path target = folder.Path() / "precious.txt";
    std::ofstream(target) << "keep me\n";
    fs::create_symlink(target, File());
    const std::string err = OneRun(folder.Path(), "one");
    EXPECT_EQ(err, "bopper: warning: this run keeps no log: " + File().string() + " is a symbolic link (left as it is)\n");
    EXPECT_EQ(ReadAll(target), "keep me\n");
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_FALSE(fs::exists(File("bopper.log.1")));
}

TEST_F(LogFileTest, WhatIsNotARegularFileIsLeftAlone) {
    // A pipe would block the run at its opening; a folder cannot be written.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    EXPECT_NE(OneRun(folder.Path(), "one").find(" is not a regular file (left as it is)"), std::string::npos);
    fs::remove(File());
    fs::create_directory(File());
    EXPECT_NE(OneRun(folder.Path(), "two").find(" is not a regular file (left as it is)"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(LogFileTest, AnOlderLogThatIsALinkIsReplacedNotFollowed) {
    const fs::path target = folder.Path() / "precious.txt";
    std::ofstream(target) << "keep me\n";
    fs::create_symlink(target, File("bopper.log.1"));
    OneRun(folder.Path(), "one");
    OneRun(folder.Path(), "two");
    EXPECT_EQ(ReadAll(target), "keep me\n");
    EXPECT_NE(ReadAll(File("bopper.log.1")).find("run one"), std::string::npos);
}

}  // namespace
}  // namespace bopper
