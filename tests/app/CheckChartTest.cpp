// bopper check-chart: the summary of a good chart, and one error line on stderr with exit
// code 2 for each kind of broken chart.
#include "app/CheckChart.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace bopper {
namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

ToolRun CheckChartCaptured(const std::filesystem::path& file) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = CheckChart(file);
    return {code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

TEST(CheckChart, PrintsTheSummaryOfAGoodChart) {
    const ToolRun run = CheckChartCaptured(std::filesystem::path(BOPPER_FIXTURES) / "charts/two_sections.json");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* line : {"song: Fixture\n", "starting tempo: 120 BPM\n", "sections: 3",
                             "tempo changes: 1 (section 2: 150 BPM)\n", "PlayerTurnNodeTM: 2\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
    }
}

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
    };
    TemporaryFolder folder("check-chart");
    ASSERT_TRUE(folder.IsValid());
    for (const auto& c : cases) {
        const auto file = folder.Path() / "broken_normal.json";
        std::ofstream(file) << c.document;
        const ToolRun run = CheckChartCaptured(file);
        EXPECT_EQ(run.code, 2) << c.document;
        EXPECT_EQ(run.out, "") << c.document;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.document << " gave: " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    const ToolRun missing = CheckChartCaptured(folder.Path() / "absent.json");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("absent.json"), std::string::npos);
}

}  // namespace
}  // namespace bopper
