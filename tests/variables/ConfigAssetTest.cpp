// The configuration asset: key-value text read into its listed assets by key name, and written out.
#include "engine/log/Log.h"
#include "variables/ConfigAsset.h"
#include "variables/NumberAssets.h"
#include "variables/VEvent.h"
#include "variables/VUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ember::va2 {
namespace {

using bopper::LogCapture;
using bopper::LogLevel;
using Entries = std::vector<std::pair<std::string, std::string>>;

// One text and the entries it must give. The entries are compared as a vector, so their order
// matters: they come out in the order in which their keys first appear in the text.
struct KJsonCase {
    const char* name;
    std::string text;
    Entries entries;
};

class ReadKJsonTest : public ::testing::TestWithParam<KJsonCase> {};

TEST_P(ReadKJsonTest, ReadsTheEntries) { EXPECT_EQ(VUtils::ReadKJson(GetParam().text, '\t'), GetParam().entries); }

// The first tab splits a line and later ones are removed, so "a\tx\ty" gives the value "xy".
// Trimming takes the carriage return along with the outer spaces but leaves inner spaces alone.
// Two empty lines in a row give a single entry with an empty key, because the first entry of a key
// wins, while a break at the very end of the text adds none.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadKJsonTest,
    ::testing::Values(KJsonCase{"OneEntryNoFinalBreak", "a\t1", {{"a", "1"}}},
                      KJsonCase{"TrimmedBothSides", "  a \t 1  \n", {{"a", "1"}}},
                      KJsonCase{"FirstOfAKeyWins", "a\t1\nb\t2\na\t3\n", {{"a", "1"}, {"b", "2"}}},
                      KJsonCase{"SecondTabDropped", "a\tx\ty\n", {{"a", "xy"}}},
                      KJsonCase{"CrLfLines", "a\t1\r\nb\t2\r\n", {{"a", "1"}, {"b", "2"}}},
                      KJsonCase{"EmptyLineIsTheEmptyKeyOnce", "a\t1\n\n\nb\t2", {{"a", "1"}, {"", ""}, {"b", "2"}}},
                      KJsonCase{"NoDelimiterIsAKeyAlone", "a\t1\nlonely", {{"a", "1"}, {"lonely", ""}}},
                      KJsonCase{"ValueWithSpaces", "title\tA Song  of Mine\n", {{"title", "A Song  of Mine"}}},
                      KJsonCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<KJsonCase>& info) { return std::string(info.param.name); });

// The configuration lists its own sibling members by address, so a Rig must not be copied or
// moved: the list of a copy would still point into the original.
struct Rig {
    IntAsset lives;
    FloatAsset speed;
    StringAsset title;
    BoolAsset hard;
    IntAsset livesAgain;
    ConfigAsset config;
    Rig() {
        lives.SetName("Game.Lives");
        speed.SetName("Game.Speed");
        title.SetName("Game.Title");
        hard.SetName("Game.Hard");
        livesAgain.SetName("game.lives");
        livesAgain.SetValue(99);
        // Six slots on purpose: the null one is skipped and livesAgain lower-cases to the key
        // already taken by lives, which leaves four keys in the map.
        config.SetValue(std::make_shared<std::vector<VAsset*>>(
            std::vector<VAsset*>{&lives, nullptr, &speed, &title, &hard, &livesAgain}));
    }
};

TEST(ConfigAsset, FillsTheAssetsByKeyName) {
    Rig r;
    EXPECT_TRUE(r.config.FromKJson("game_lives\t3\r\ngame_speed\t1.5\r\ngame_title\t Week One \r\ngame_hard\tTRUE\r\n"));
    EXPECT_EQ(r.lives.Value(), 3);
    EXPECT_EQ(r.speed.Value(), 1.5f);
    EXPECT_EQ(r.title.Value(), "Week One");
    EXPECT_TRUE(r.hard.Value());
    EXPECT_EQ(r.livesAgain.Value(), 99);  // the second asset of a key name is not in the map
    EXPECT_EQ(r.config.assetMap().size(), 4u);
}

TEST(ConfigAsset, KeysWithoutAnAssetChangeNothing) {
    Rig r;
    VEvent changed;
    int calls = 0;
    changed.AddListener(VEvent::Callback::FromCallable(&calls, nullptr, [&calls] { ++calls; }));
    r.lives.onChange = &changed;
    // The two readers differ in their result: the text form returns true even when none of its
    // keys has an asset, the dictionary form returns false when it has set nothing.
    EXPECT_TRUE(r.config.FromKJson("unknown\t5\nother\tx\n"));
    EXPECT_FALSE(r.config.FromDictionary({{"unknown", "5"}}));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.lives.Value(), 0);
}

TEST(ConfigAsset, AnEmptyValueWarnsAndKeepsTheAssetsValue) {
    LogCapture log;
    Rig r;
    r.lives.SetValue(4);
    EXPECT_FALSE(r.config.FromDictionary({{"game_lives", ""}}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Empty value for key: game_lives"));
    EXPECT_EQ(r.lives.Value(), 4);
    // "x" is no integer, so lives keeps 4, but the speed entry is read and that makes the whole
    // call true.
    EXPECT_TRUE(r.config.FromDictionary({{"game_lives", "x"}, {"game_speed", "2"}}));  // one read is enough
    EXPECT_EQ(r.lives.Value(), 4);
    EXPECT_EQ(r.speed.Value(), 2.0f);
}

TEST(ConfigAsset, TheKeyMapIsBuiltOnceAndKept) {
    Rig r;
    // This first call builds the map. The asset pushed into the list afterwards is therefore not
    // found by key, even though the list holds it.
    EXPECT_EQ(r.config.assetMap().size(), 4u);
    IntAsset late;
    late.SetName("Late");
    r.config.GetList().push_back(&late);
    EXPECT_FALSE(r.config.assetMap().contains("late"));
}

TEST(ConfigAsset, WritesEveryListedAssetAndReadsItBack) {
    Rig r;
    r.lives.SetValue(3);
    r.speed.SetValue(0.25f);
    r.title.SetValue(std::string("Hi"));
    const std::string text = r.config.ToKJson();
    // Writing walks the list and not the map, so livesAgain appears as a second game_lives line.
    // The null slot writes nothing.
    EXPECT_EQ(text, "game_lives\t3\ngame_speed\t0.25\ngame_title\tHi\ngame_hard\tfalse\ngame_lives\t99\n");
    Rig back;
    EXPECT_TRUE(back.config.FromKJson(text));
    EXPECT_EQ(back.lives.Value(), 3);  // the first entry of the key wins
    EXPECT_EQ(back.speed.Value(), 0.25f);
    EXPECT_EQ(back.title.Value(), "Hi");
}

}  // namespace
}  // namespace ember::va2
