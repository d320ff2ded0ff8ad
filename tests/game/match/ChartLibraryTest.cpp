// Chart assets found by song and difficulty under the asset roots, imported once.
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "match/ChartLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bopper {
namespace {

// Looks charts up through a ChartLibrary that has two asset roots, a temporary folder added first
// and the shipped assets after it. Write puts documents into the temporary root, so a test can
// add, break or replace a chart between two calls of Find. The library is built from resources and
// store, which is why both are declared before it. Failures are checked through the returned null
// and the lines LogCapture holds.
struct ChartLibraryTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder user{"charts"};
    Resources resources;
    AssetStore store;
    ChartLibrary library{resources, store};

    void SetUp() override {
        resources.AddRoot(user.Path());
        resources.AddRoot(BOPPER_ASSETS);
        // An ofstream creates no folders, so without this Write would fail silently.
        std::filesystem::create_directories(user.Path() / "SongData");
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next Find.
    void Write(const char* name, const char* text) { std::ofstream(user.Path() / "SongData" / name) << text; }
};

TEST_F(ChartLibraryTest, FindsTheBuiltInChartByItsPathAndImportsItOnce) {
    // The difficulty is given as "Normal" but the asset's name ends in "_normal": the lookup
    // lower-cases it.
    SongInfoAsset* chart = library.Find("Sample", "Normal");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Name(), "SongData/Sample_normal");
    EXPECT_EQ(store.Find<SongInfoAsset>("SongData/Sample_normal"), chart);
    ASSERT_TRUE(chart->Value());
    EXPECT_EQ(chart->Value()->notes.size(), 16u);
    ASSERT_FALSE(chart->Value()->notes[0].sectionNotes2->empty());

    // A second lookup reads no file: the document may even be gone.
    Write("Sample_normal.json", "broken");
    EXPECT_EQ(library.Find("Sample_normal"), chart);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ChartLibraryTest, MissingOrBrokenChartsAreAnErrorAndTriedAgainLater) {
    EXPECT_EQ(library.Find("Nothing", "hard"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[ChartLibrary] | Find | no chart under SongData/Nothing_hard"));

    Write("Mine_easy.json", R"({"notes": [{"sectionNotes": [[0, 1]]}]})");
    EXPECT_EQ(library.Find("Mine", "easy"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[ChartLibrary] | Find | the chart under SongData/Mine_easy does not import"));

    // Same path as the failed import, now with the third number, so a remembered failure would
    // show up here as null.
    Write("Mine_easy.json", R"({"notes": [{"sectionNotes": [[0, 1, 0]]}]})");
    SongInfoAsset* fixed = library.Find("Mine", "easy");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->Value()->notes[0].sectionNotes2->size(), 1u);
}

TEST_F(ChartLibraryTest, AChartFileOver64MBIsRefusedUnread) {
    // Sparse: refused from its size, so the test never holds its bytes.
    const auto file = user.Path() / "SongData" / "Huge_hard.json";
    std::ofstream{file}.close();
    // One byte over the limit: 64 * 1,048,576 + 1 = 67,108,865. The file is created first because
    // resize_file needs an existing one.
    std::filesystem::resize_file(file, (64u << 20) + 1);
    EXPECT_EQ(library.Find("Huge", "hard"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "it is 67108865 bytes, more than the 67108864 bytes (64 MB)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[ChartLibrary] | Find | no chart under SongData/Huge_hard"));
}

}  // namespace
}  // namespace bopper
