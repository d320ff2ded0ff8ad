// bopper check-chart: the summary of a good chart, and one error line on stderr with exit
// code 2 for each kind of broken chart.
#include "app/CheckChart.h"
#include "engine/storage/TemporaryFolder.h"
#include "match/ChartLimits.h"
#include "match/SongInfoAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bopper {
namespace {

// Runs the chart check in this process and tests what a user would see: the exit code, the summary
// on stdout and the error line on stderr. CheckChartCaptured runs the command on a file and
// returns all three as a ToolRun, which the file-based tests compare with expected text. Broken
// charts are written one after another to a temporary folder, and each must leave stdout empty.
// The last test skips the file and compares the printed node count with the one ChartLimits gives
// for the same document.
struct ToolRun {
    int code;
    std::string out, err;
};

// A file that can't be opened reads as an empty string, with no error of its own.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ToolRun CheckChartCaptured(const std::filesystem::path& file) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = CheckChart(file);
    // Taking the text also ends each capture, which has to happen before the next run can start
    // its own. Members of a braced list are evaluated left to right, so stdout is released before
    // stderr.
    return {code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

TEST(CheckChart, PrintsTheSummaryOfAGoodChart) {
    const ToolRun run = CheckChartCaptured(std::filesystem::path(BOPPER_FIXTURES) / "charts/two_sections.json");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The closing newline makes a number match whole: "PlayerTurnNodeTM: 2\n" is not found in a
    // line that ends in 25.
    for (const char* line : {"song: Fixture\n", "starting tempo: 120 BPM\n", "sections: 3",
                             "tempo changes: 1 (section 2: 150 BPM)\n", "PlayerTurnNodeTM: 2\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
    }
}

// Each error is looked for as a part of stderr, so the cases pin the cause or the JSON path and
// leave the rest of the wording free.
TEST(CheckChart, BrokenChartsGiveOneErrorLineAndExitCodeTwo) {
    const struct {
        const char* document;
        const char* error;
    } cases[] = {
        {"not json at all", "Parsing json encountered an error : "},
        {R"({"song": "s", "bpm": "fast", "notes": []})", "Parsing json encountered an error : "},
        {R"({"song": "s", "bpm": 100})", "Parsing json encountered an error : "},
        {R"({"notes": [{"sectionNotes": [[100, 1]]}]})", "Parsing json encountered an error : "},
        {R"({"song": "s", "notes": []})", "has no sections"},
        {R"({"notes": [{"bpm": 0, "sectionNotes": [[100, 1, 0]]}]})", "Path 'notes[0].bpm'"},
        {R"({"notes": [{"sectionNotes": [[1e308, 1, 0]]}]})", "Path 'notes[0].sectionNotes[0][0]'"},
        {R"({"notes": [{"sectionNotes": [[0, 1, 1e12]]}]})", "section 0, note 0 ends at 999999995.904 s"},
    };
    TemporaryFolder folder("check-chart");
    ASSERT_TRUE(folder.IsValid());
    // Owned strings, because the cases added below are built at run time, unlike the literals in
    // the table.
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& c : cases) all.emplace_back(c.document, c.error);
    // The brackets are never closed either, yet the error expected is the depth, so nesting has to
    // be caught before the parser reaches the end of the text.
    all.emplace_back("{\"notes\": " + std::string(100000, '['), "nests deeper than 256 levels");
    std::string holds;  // a hundred holds of almost two hours at 100 BPM: 70,000 nodes each
    for (int i = 0; i < 100; ++i) holds += std::string(i ? "," : "") + "[" + std::to_string(i) + ", 0, 7000000]";
    // Each hold lasts 7000 s, under two hours, so it is their sum that breaks the limit. Notes 0
    // to 70 make about 71 x 70,000 = 4,970,000 nodes, and note 71 brings them to about 5,040,000.
    all.emplace_back(R"({"notes": [{"bpm": 100, "sectionNotes": [)" + holds + "]}]}",
                     "section 0, note 71 takes the chart's timeline past 5000000 nodes");
    // A raw escape byte and a byte that is not valid UTF-8, inside a string that never ends: the
    // parser's message must not carry them to the terminal.
    all.emplace_back("{\"song\": \"\x1b[2J\xff", "Parsing json encountered an error : ");
    // Here the control characters are JSON escapes, so the document parses and the song's name
    // really holds them. The message has to print them as \x1B and \x07.
    all.emplace_back(R"({"song": "\u001b[2J\u0007", "notes": []})", R"(the chart "\x1B[2J\x07" has no sections)");
    for (const auto& [document, error] : all) {
        const struct {
            const char* document;
            const char* error;
        } c{document.c_str(), error.c_str()};
        const auto file = folder.Path() / "broken_normal.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the check opens the file. Opening it again truncates what the previous case wrote.
        std::ofstream(file) << c.document;
        const ToolRun run = CheckChartCaptured(file);
        EXPECT_EQ(run.code, 2) << c.document;
        EXPECT_EQ(run.out, "") << c.document;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.document << " gave: " << run.err;
        // Together with the loop below, this proves the newline is the last byte: the loop leaves
        // out just that byte and accepts 0x20 to 0x7E, so a newline anywhere else fails.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // One printable line, whatever bytes the chart holds.
        for (unsigned char b : run.err.substr(0, run.err.size() - 1)) EXPECT_TRUE(b >= 0x20 && b < 0x7F) << run.err;
    }
    const ToolRun missing = CheckChartCaptured(folder.Path() / "absent.json");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("absent.json"), std::string::npos);
}

TEST(CheckChart, AChartFileOver64MBIsRefusedUnread) {
    TemporaryFolder folder("check-chart");
    ASSERT_TRUE(folder.IsValid());
    // Sparse: refused from its size, so the test never holds its bytes.
    const auto file = folder.Path() / "huge_normal.json";
    // resize_file needs a file that exists, so an empty one is made first.
    std::ofstream{file}.close();
    // One byte over the limit: 64 x 1,048,576 = 67,108,864, plus 1. A check that let the limit
    // slip by a single byte would fail here.
    std::filesystem::resize_file(file, (64u << 20) + 1);
    const ToolRun run = CheckChartCaptured(file);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("it is 67108865 bytes, more than the 67108864 bytes (64 MB)"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(CheckChart, TheTimelineLimitCountsTheNodesTheBuildMakes) {
    // Holds, taps in both singers' lanes and beyond them, tempo changes and an empty section.
    const char* chart = R"({"song": "Mix", "bpm": 150, "notes": [
        {"bpm": 150, "mustHitSection": true, "sectionNotes": [[0, 0, 2000], [500, 5, 1000], [900, 3, 0]]},
        {"bpm": 180, "changeBPM": true, "mustHitSection": false,
         "sectionNotes": [[2000, 1, 3000], [2500, 6, 0], [2600, 9, 50]]},
        {"bpm": 150, "changeBPM": true, "sectionNotes": []},
        {"bpm": 150, "mustHitSection": true, "sectionNotes": [[8000, 2, 100], [8100, 4, 100000]]}]})";
    const std::string fixture = ReadText(std::filesystem::path(BOPPER_FIXTURES) / "charts/two_sections.json");
    for (const std::string& document : {std::string(chart), fixture}) {
        SongInfoAsset asset;
        // Value() is dereferenced below, so a document that doesn't parse has to stop the test
        // here.
        ASSERT_TRUE(asset.FromJson(document));
        testing::internal::CaptureStdout();
        ASSERT_EQ(CheckChartText(document, "Mix_normal"), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        // The newline after the number keeps a longer count that begins with the same digits from
        // matching.
        EXPECT_NE(out.find("timeline nodes: " + std::to_string(ChartLimits::TimelineNodes(*asset.Value())) + "\n"),
                  std::string::npos)
            << out;
    }
}

}  // namespace
}  // namespace bopper
