// PlayerOptions: the stored options with their defaults, a round trip through the store, and what a
// value out of range or of another type reads as.
#include "match/PlayerOptions.h"

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace bopper {
namespace {

struct Store {
    TemporaryFolder data{"play-options"};
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    StoredSettings::Scope bound{*settings};
};

TEST(PlayerOptions, NothingStoredReadsAsTheRulesAsTheyStand) {
    Store store;
    EXPECT_EQ(PlayerOptions::Stored(), PlayerOptions{});
    const PlayerOptions defaults;
    EXPECT_EQ(defaults.audioOffsetMs, 0.0f);
    EXPECT_FALSE(defaults.judgeAtEventTime);
    EXPECT_EQ(defaults.scrollSpeed, 1.0f);
    EXPECT_FALSE(defaults.ghostTapping);
}

TEST(PlayerOptions, StoredOptionsReadBackAsStored) {
    Store store;
    PlayerOptions o;
    o.audioOffsetMs = 42.5f;
    o.visualOffsetMs = -12.0f;
    o.judgeAtEventTime = true;
    o.scrollSpeed = 2.5f;
    o.constantScroll = true;
    o.scrollTimeMs = 450.0f;
    o.downscroll = true;
    o.ghostTapping = true;
    o.judgementNearTargets = true;
    o.offsetMs = true;
    o.hitErrorBar = true;
    o.Store();
    EXPECT_EQ(PlayerOptions::Stored(), o);
}

TEST(PlayerOptions, AValueOutOfRangeOrOfAnotherTypeReadsAsItsDefaultWithAWarning) {
    const struct {
        const char* key;
        const char* value;  // given as --set gives it
    } cases[] = {
        {"timing.audioOffsetMs", "900"}, {"timing.visualOffsetMs", "nan"}, {"play.scrollSpeed", "0.1"},
        {"play.scrollTimeMs", "50"},     {"play.downscroll", "2"},         {"judge.atEventTime", "yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Store store;
        store.settings->Override(c.key, c.value);
        LogCapture log;
        EXPECT_EQ(PlayerOptions::Stored(), PlayerOptions{});
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, std::string("stored '") + c.key + "'"));
    }
}

}  // namespace
}  // namespace bopper
