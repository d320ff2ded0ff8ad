// AnalyticsJournal: one valid JSON line per event in the data folder (UTC time, back end, event,
// user id, parameters in order, user properties), whatever the text holds; rotation before the
// size limit keeping two old files; a file that cannot be written warns once per run of failures
// and the journal writes again once it can.
#include "sdk/analytics/AnalyticsJournal.h"

#include "JournalLines.h"
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core {

using namespace bopper;
using test::JournalLines;
namespace {

using P = AnalyticsJournal::Parameter;
namespace fs = std::filesystem;

struct AnalyticsJournalTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder data{"bopper-journal"};

    static std::chrono::system_clock::time_point At(long long msSinceEpoch) {
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(msSinceEpoch));
    }
};

TEST_F(AnalyticsJournalTest, AnEventIsOneJsonLineWithItsFieldsAndParametersInOrder) {
    AnalyticsJournal journal(data.Path());
    // A fixed clock makes the time field predictable; the last three digits of the number, 123,
    // are the milliseconds in the line.
    journal.clock = [] { return At(1798160662123); };  // 2026-12-25T01:04:22.123Z
    // Text, an integer and a real number. Numbers are written without quotes, and the text "0"
    // keeps its quotes. The names are not in alphabetical order, so the comparison below also
    // shows that their order is kept.
    const P parameters[] = {{"song_name", std::string_view("Tutorial_easy")},
                            {"score", std::int64_t{-12}},
                            {"ratio", 0.25},
                            {"accumulated_count", std::string_view("0")}};
    const AnalyticsJournal::Property properties[] = {{"cor_open_session", "3"}};
    journal.Append("firebase", "song_result", parameters, "0123abcd", properties);
    // No parameters still gives an empty object, while no user properties leaves the field out.
    journal.Append("appsflyer", "af_open_session", {}, "");

    const auto lines = JournalLines(data.Path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "2026-12-25T01:04:22.123Z");
    EXPECT_EQ(lines[0]["backEnd"], "firebase");
    EXPECT_EQ(lines[0]["event"], "song_result");
    EXPECT_EQ(lines[0]["userId"], "0123abcd");
    EXPECT_EQ(lines[0]["parameters"].dump(),
              R"({"song_name":"Tutorial_easy","score":-12,"ratio":0.25,"accumulated_count":"0"})");
    EXPECT_EQ(lines[0]["userProperties"].dump(), R"({"cor_open_session":"3"})");
    EXPECT_EQ(lines[1]["parameters"].dump(), "{}");
    EXPECT_FALSE(lines[1].contains("userProperties"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsJournalTest, AnyTextGivesAValidLine) {
    AnalyticsJournal journal(data.Path());
    // The zero byte is added as a character because a literal passed to std::string ends at the
    // first one. 0xff is never valid in UTF-8 and 0xc3 lacks its second byte here, so each becomes
    // the replacement character, ef bf bd; the é and the emoji are valid and stay as they are.
    const std::string nasty = std::string("quote\" back\\ tab\t nl\n nul") + '\0' + " bad\xff\xc3 ok\xc3\xa9 emoji\xf0\x9f\x8e\xb5";
    const P parameters[] = {{nasty, std::string_view(nasty)},
                            {"nan", std::numeric_limits<double>::quiet_NaN()},
                            {"inf", std::numeric_limits<double>::infinity()}};
    journal.Append("firebase", nasty, parameters, nasty);

    const auto lines = JournalLines(data.Path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const std::string expected = std::string("quote\" back\\ tab\t nl\n nul") + '\0' +
                                 " bad\xef\xbf\xbd\xef\xbf\xbd ok\xc3\xa9 emoji\xf0\x9f\x8e\xb5";
    EXPECT_EQ(lines[0]["event"], expected);
    EXPECT_EQ(lines[0]["userId"], expected);
    EXPECT_EQ(lines[0]["parameters"][expected], expected);
    // JSON has no way to write NaN or infinity, so both become null.
    EXPECT_TRUE(lines[0]["parameters"]["nan"].is_null());
    EXPECT_TRUE(lines[0]["parameters"]["inf"].is_null());
}

TEST_F(AnalyticsJournalTest, TheFileRotatesBeforeItWouldPassTheLimitAndKeepsTwoOldFiles) {
    AnalyticsJournal journal(data.Path());
    // A line here is roughly 100 bytes, so the hundred lines fill 1000 bytes many times over and
    // the oldest files have to go.
    journal.SetRotateBytes(1000);
    const fs::path file = data.Path() / "analytics.jsonl";
    std::vector<std::string> written;
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        const P parameters[] = {{"n", std::string_view(n)}};
        journal.Append("firebase", "e", parameters, "");
        written.push_back(n);
    }
    EXPECT_TRUE(fs::exists(file.string() + ".1"));
    EXPECT_TRUE(fs::exists(file.string() + ".2"));
    EXPECT_FALSE(fs::exists(file.string() + ".3"));
    // What is kept is the newest lines, oldest first across .2, .1 and the file, none missing.
    std::vector<std::string> kept;
    for (const std::string& name : {file.string() + ".2", file.string() + ".1", file.string()}) {
        EXPECT_LE(fs::file_size(name), 1000u) << name;
        for (const auto& line : JournalLines(name)) kept.push_back(line["parameters"]["n"]);
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), "99");
    // The last kept.size() numbers written: with 25 kept, "75" to "99". A line lost or out of
    // order at a rotation would make the lists differ.
    const std::vector<std::string> newest(written.end() - static_cast<long>(kept.size()), written.end());
    EXPECT_EQ(kept, newest);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsJournalTest, AtTheRealLimitTheFileRotatesAtEightMegabytes) {
    ASSERT_EQ(AnalyticsJournal::kRotateBytes, 8u * 1024 * 1024);
    AnalyticsJournal journal(data.Path());
    const std::string text(1000, 'x');
    const P parameters[] = {{"text", std::string_view(text)}};
    const fs::path file = data.Path() / "analytics.jsonl";
    while (!fs::exists(file.string() + ".1")) journal.Append("firebase", "e", parameters, "");
    const auto rotated = fs::file_size(file.string() + ".1");
    EXPECT_LE(rotated, AnalyticsJournal::kRotateBytes);
    // A line is a little over 1000 bytes and under 1200, so a file rotated just before the line
    // that would not fit ends less than 1200 bytes short of the limit. That line is then the only
    // one in the new file.
    EXPECT_GT(rotated, AnalyticsJournal::kRotateBytes - 1200);
    EXPECT_EQ(JournalLines(file).size(), 1u);
}

TEST_F(AnalyticsJournalTest, AFullDiskWarnsOnceAndTheGameGoesOn) {
    // On Linux /dev/full can be opened but refuses writes as if the disk were full, so this
    // reaches the write failure and not the open failure.
    fs::create_symlink("/dev/full", data.Path() / "analytics.jsonl");
    AnalyticsJournal journal(data.Path());
    for (int i = 0; i < 5; ++i) journal.Append("firebase", "e", {}, "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "analytics.jsonl could not be written"));
}

TEST_F(AnalyticsJournalTest, AMissingFolderWarnsOnceAndTheJournalWritesAgainOnceItIsThere) {
    // The folder is not there and the journal does not create it, so the three appends fail to
    // open the file and share one warning.
    const fs::path folder = data.Path() / "gone";
    AnalyticsJournal journal(folder);
    for (int i = 0; i < 3; ++i) journal.Append("firebase", "lost", {}, "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "analytics.jsonl could not be opened"));
    // No path of the machine in the log: the file's name is enough.
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Warning, folder.string()));

    fs::create_directory(folder);
    // A line that gets written ends the run of failures, so the failures after the folder is
    // removed bring a second warning.
    journal.Append("firebase", "kept", {}, "");
    const auto lines = JournalLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "kept");

    fs::remove_all(folder);
    // Gone while the file is open: the lines are not swallowed by the removed file unnoticed.
    journal.Append("firebase", "lost", {}, "");
    // The second loss in the same run adds no warning, which keeps the total at two.
    journal.Append("firebase", "lost", {}, "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AnalyticsJournalTest, WithoutADataFolderNothingIsKeptAndOneWarningSaysSo) {
    // Braces are needed: with parentheses this line would declare a function and not a journal.
    // The empty path stands for having no data folder.
    AnalyticsJournal journal{fs::path()};
    journal.Append("firebase", "e", {}, "");
    EXPECT_TRUE(journal.Path().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "there is no data folder"));
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
