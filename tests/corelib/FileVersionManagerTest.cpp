// The content cache's version index: which documents it reads, what it writes, and that a written
// index reads back the same.
#include "corelib/FileVersionManager.h"

#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace com::vellum {
namespace {

// Members the parser doesn't know ("x", "more") are passed over, and a missing size reads as -1.
// An empty list is a valid index, which is not the same as no index.
TEST(FileVersionManager, ParseReadsTheIndexAndRefusesAnythingElse) {
    const auto good = FileVersionManager::Parse(R"({"files":[{"id":"a","version":3},{"id":"b","version":-1,"size":12,"x":1}],"more":0})");
    ASSERT_TRUE(good);
    ASSERT_EQ(good->size(), 2u);
    EXPECT_EQ((*good)[0].id, "a");
    EXPECT_EQ((*good)[0].version, 3);
    EXPECT_EQ((*good)[0].size, -1);
    EXPECT_EQ((*good)[1].size, 12);
    ASSERT_TRUE(FileVersionManager::Parse(R"({"files":[]})"));

    // One bad entry refuses the whole document, so no partly read index comes back. 99999999999 is
    // above the 32-bit maximum of 2147483647, and a size that is given may not be negative even
    // though a missing one reads as -1.
    for (const char* bad : {"", "null", "[]", "{}", R"({"files":{}})", R"({"files":[1]})", R"({"files":[{"id":1,"version":1}]})",
                            R"({"files":[{"id":"a"}]})", R"({"files":[{"id":"a","version":1.5}]})",
                            R"({"files":[{"id":"a","version":99999999999}]})", R"({"files":[{"id":"a","version":1,"size":-2}]})",
                            R"({"files":[{"id":"a","version":1,"size":"3"}]})", R"({"files":[]} trailing)"})
        EXPECT_FALSE(FileVersionManager::Parse(bad)) << bad;
}

TEST(FileVersionManager, WritesSaveOnceAndReadBack) {
    bopper::LogCapture log;
    bopper::TemporaryFolder folder("fvm-test");
    int scheduled = 0;
    FileVersionManager index(folder.Path(), [&](FileVersionManager&) { ++scheduled; });
    index.Load();
    EXPECT_EQ(index.GetVersion("a"), -1);
    EXPECT_TRUE(index.Write("a", 1, 5));
    EXPECT_TRUE(index.Write("b", 2));
    EXPECT_TRUE(index.Write("a", 4, 6));
    // Each write called back, the rewrite of "a" included. Folding several calls into one save is
    // left to whoever supplies the callback.
    EXPECT_EQ(scheduled, 3);
    EXPECT_EQ(index.GetVersion("a"), 4);
    EXPECT_TRUE(index.Delete("b"));
    EXPECT_FALSE(index.Delete("b"));
    EXPECT_TRUE(index.Write("c", 7));
    index.Save();

    std::ifstream in(index.IndexPath());
    std::ostringstream text;
    text << in.rdbuf();
    // The text is compared exactly: members stand in alphabetical order, "a" holds its last write,
    // and "c", written without a size, has no size member.
    EXPECT_EQ(text.str(), R"({"files":[{"id":"a","size":6,"version":4},{"id":"c","version":7}]})");

    FileVersionManager again(folder.Path(), nullptr);
    again.Load();
    EXPECT_EQ(again.GetVersion("a"), 4);
    EXPECT_EQ(again.Find("a")->size, 6);
    EXPECT_EQ(again.GetVersion("c"), 7);
    EXPECT_EQ(again.GetVersion("b"), -1);
}

TEST(FileVersionManager, ARepeatedIdKeepsItsLastEntry) {
    FileVersionManager index({}, nullptr);
    index.files = *FileVersionManager::Parse(R"({"files":[{"id":"a","version":1},{"id":"b","version":2},{"id":"a","version":3}]})");
    // Three parsed entries become two: the later "a" with version 3 takes the place of version 1.
    index.BuildCache();
    EXPECT_EQ(index.files.size(), 2u);
    EXPECT_EQ(index.GetVersion("a"), 3);
    EXPECT_EQ(index.GetVersion("b"), 2);
}

}  // namespace
}  // namespace com::vellum
