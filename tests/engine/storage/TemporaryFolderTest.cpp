// TemporaryFolder: unique folders that take their contents with them.
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bopper {
namespace {

// Checks folder lifetime from the outside: paths are copied out first, then looked up on disk once
// their owner has gone, been moved from or been assigned over.
TEST(TemporaryFolder, EachIsFreshAndIsRemovedWithItsContents) {
    std::filesystem::path kept;
    {
        TemporaryFolder a("bopper-test");
        TemporaryFolder b("bopper-test");
        ASSERT_TRUE(a.IsValid());
        ASSERT_TRUE(b.IsValid());
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_TRUE(std::filesystem::is_empty(a.Path()));
        std::filesystem::create_directories(a.Path() / "nested" / "deeper");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the folder goes.
        std::ofstream(a.Path() / "nested" / "deeper" / "file.txt") << "x";
        kept = a.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(TemporaryFolder, MovingHandsOverTheFolder) {
    TemporaryFolder first;
    const std::filesystem::path path = first.Path();
    {
        TemporaryFolder second(std::move(first));
        EXPECT_EQ(second.Path(), path);
        EXPECT_FALSE(first.IsValid());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
        TemporaryFolder third;
        // Copied now because the assignment deletes third's own folder and leaves it with the path
        // of second.
        const std::filesystem::path replaced = third.Path();
        third = std::move(second);
        EXPECT_FALSE(std::filesystem::exists(replaced));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace bopper
