// StoredRandomId: made once, kept across a reopen, different per key and per installation, and a
// stored value that is not one of ours is replaced.
#include "engine/storage/StoredRandomId.h"

#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace bopper {
namespace {

// Reads one id through two settings objects opened in turn on the same folder, so equality after
// the reopen shows the id came from storage, then compares it with a second folder's id.
TEST(StoredRandomIdTest, IsMadeOnceKeptAcrossAReopenAndDiffersPerKeyAndPerInstallation) {
    TemporaryFolder folder{"bopper-random-id"};
    std::string first;
    {
        // The block drops this settings object before the folder is opened again.
        auto settings = Settings::Open(folder.Path());
        first = StoredRandomId(*settings, "analytics.installId");
        EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}")));
        EXPECT_EQ(StoredRandomId(*settings, "analytics.installId"), first);
        EXPECT_NE(StoredRandomId(*settings, "analytics.attributionId"), first);
    }
    auto store = Settings::Open(folder.Path());
    Settings& reopened = *store;
    EXPECT_EQ(StoredRandomId(reopened, "analytics.installId"), first);

    TemporaryFolder other{"bopper-random-id"};
    EXPECT_NE(StoredRandomId(*Settings::Open(other.Path()), "analytics.installId"), first);

    // Upper-case hex digits are refused too, because the accepted form has a to f in lower case.
    for (const char* damaged : {"", "42", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "0123456789ABCDEF0123456789ABCDEF"}) {
        reopened.SetString("analytics.installId", damaged);
        const std::string made = StoredRandomId(reopened, "analytics.installId");
        EXPECT_TRUE(std::regex_match(made, std::regex("[0-9a-f]{32}"))) << damaged;
        // The replacement must be written back, or the next call would make yet another id.
        EXPECT_EQ(reopened.GetString("analytics.installId"), made);
    }
}

}  // namespace
}  // namespace bopper
