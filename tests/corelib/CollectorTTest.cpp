// Collectors: lookups by id, the sorted ids, missing items and repeated ids, and when the caches
// are rebuilt.
#include "corelib/ColorCollector.h"
#include "corelib/SoundCollector.h"
#include "corelib/SpriteCollector.h"
#include "corelib/StringCollector.h"
#include "corelib/TextureCollector.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace com::vellum {
namespace {

using bopper::LogCapture;
using bopper::LogLevel;

// Fills the public `list` of several collectors directly and lets the first lookup build the
// sorted ids and caches, without an explicit refresh. Lookups then go by id or by position, and
// some tests change the list or call Refresh to pin down when the caches are rebuilt. Where a test
// declares a LogCapture, it records the collector's warnings and errors, so both their text and
// their number can be checked.
TEST(CollectorTTest, FindsItemsAndPositionsAmongTheSortedIds) {
    StringCollector texts("Lines");
    texts.list = {"week", "alpha", "menu"};
    EXPECT_EQ(texts.IndexOf("alpha"), 0);
    EXPECT_EQ(texts.IndexOf("menu"), 1);
    EXPECT_EQ(texts.IndexOf("week"), 2);
    EXPECT_EQ(texts.GetIdAt(1), "menu");
    EXPECT_EQ(texts.Get("week"), "week");
    // The list itself is sorted by id on refresh.
    EXPECT_EQ(texts.list, (std::vector<std::string>{"alpha", "menu", "week"}));
}

TEST(CollectorTTest, UnknownAndEmptyIdsFindNothing) {
    LogCapture log;
    StringCollector texts("Lines");
    texts.list = {"a"};
    EXPECT_EQ(texts.IndexOf(""), -1);
    EXPECT_EQ(texts.IndexOf("b"), -1);
    EXPECT_EQ(texts.Get("b"), "");
    EXPECT_EQ(texts.GetIdAt(1), "");
    EXPECT_EQ(texts.GetIdAt(-1), "");
    // Five lookups above find nothing, yet only two errors are logged, so a caller cannot rely on
    // the log to learn of every miss.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    ColorCollector colors("Palette");
    colors.list = {{1.0f, 0.0f, 0.0f, 1.0f}};
    // A colour has no name, so its id is its text form with three decimals. A lookup has to spell
    // out exactly that form, down to the spaces.
    EXPECT_EQ(colors.Get("RGBA(1.000, 0.000, 0.000, 1.000)"), (bopper::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(colors.Get("RGBA(0.000, 1.000, 0.000, 1.000)"), bopper::Color{}) << "a missing colour has all components 0";
}

TEST(CollectorTTest, ItemsAddedToTheListAreFoundAtTheNextLookup) {
    StringCollector texts("Lines");
    texts.list = {"b"};
    EXPECT_EQ(texts.IndexOf("a"), -1);
    texts.list.push_back("a");
    // The failed lookup above already cached one id. The list now holds two items, so this lookup
    // sorts again: "a" takes position 0 and "b" moves to 1.
    EXPECT_EQ(texts.IndexOf("a"), 0) << "a different count refreshes the caches";
    EXPECT_EQ(texts.IndexOf("b"), 1);
}

TEST(CollectorTTest, ARepeatedIdKeepsTheFirstItemAndIsWarnedOncePerRefresh) {
    LogCapture log;
    SpriteCollector sprites("Arrows");
    const bopper::Sprite first("left", "tex/arrows", {0, 0, 8, 8});
    const bopper::Sprite second("left", "tex/arrows", {8, 0, 8, 8});
    const bopper::Sprite up("up", "tex/arrows", {16, 0, 8, 8});
    // The two "left" sprites differ only in their rectangles, so comparing addresses tells which
    // one was kept. Three items give two ids, sorted as left at 0 and up at 1.
    sprites.list = {&up, &first, &second};
    EXPECT_EQ(sprites.Get("left"), &first);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Arrows (SpriteCollector) Duplicated asset with id: left"));
    // The caches hold fewer ids than the list has items; that alone does not refresh again.
    EXPECT_EQ(sprites.IndexOf("up"), 1);
    EXPECT_EQ(sprites.IndexOf("left"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // An explicit Refresh runs even though the count is unchanged, and it warns again. The first
    // "left" must still win, although the earlier refresh has already reordered the list.
    sprites.Refresh();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(sprites.Get("left"), &first);
}

TEST(CollectorTTest, AMissingItemIsWarnedAndSortedLast) {
    LogCapture log;
    SoundCollector sounds("Sfx");
    auto miss = bopper::AudioClip::Silent("miss", 0.1);
    auto hit = bopper::AudioClip::Silent("hit", 0.1);
    sounds.list = {miss, nullptr, hit};
    EXPECT_EQ(sounds.Get("hit"), hit);
    // The position in the warning is the one before sorting: the null sits at 1 here and ends up
    // at 2, behind hit and miss.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sfx (SoundCollector) Asset is null at: 1"));
    EXPECT_EQ(sounds.list, (std::vector<std::shared_ptr<bopper::AudioClip>>{hit, miss, nullptr}));
    EXPECT_EQ(sounds.CacheIds(), (std::vector<std::string>{"hit", "miss"}));
    EXPECT_EQ(sounds.Get("nothing"), nullptr);
}

// A random pick reaches every clip; an empty list warns and gives nothing.
TEST(CollectorTTest, SoundCollectorPicksEveryClipAndWarnsWhenEmpty) {
    LogCapture log;
    SoundCollector sounds("Sfx");
    EXPECT_EQ(sounds.GetRandom(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound Collector null"));
    auto a = bopper::AudioClip::Silent("a", 0.1), b = bopper::AudioClip::Silent("b", 0.1), c = bopper::AudioClip::Silent("c", 0.1);
    sounds.list = {a, b, c};
    // A fixed seed makes the 300 picks the same on each run, so the count check below cannot fail
    // by chance.
    sounds.random.seed(3);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        const auto clip = sounds.GetRandom();
        // Anything other than a or b is counted as c, so the assertion that follows is what
        // catches a null or foreign clip.
        ++seen[clip == a ? 0 : clip == b ? 1 : 2];
        ASSERT_TRUE(clip == a || clip == b || clip == c);
    }
    // An even spread gives about 100 picks for each clip. Requiring more than 50 leaves room for
    // uneven draws but still fails if one clip is hardly reached.
    for (int n : seen) EXPECT_GT(n, 50);
}

TEST(CollectorTTest, TexturesAreFoundByNameAndKind) {
    LogCapture log;
    const bopper::Texture back("Stage/Night/back", 512, 256), front("Stage/Night/front"), again("Other/back");
    EXPECT_EQ(back.Name(), "back");
    EXPECT_EQ(back.ResourcePath(), "Stage/Night/back");
    TextureCollector textures("StageTextures");
    // Ids use only the last segment of the path plus the kind, so "Stage/Night/back" and
    // "Other/back" collide as "back (Texture)". Four entries therefore leave two ids: one is null
    // and one is a repeat.
    textures.list = {&front, nullptr, &back, &again};
    EXPECT_EQ(textures.Get("back (Texture)"), &back);  // the first of two with the same name
    EXPECT_EQ(textures.Get("front (Texture)"), &front);
    EXPECT_EQ(textures.Get("back"), nullptr);
    EXPECT_EQ(textures.CacheIds(), (std::vector<std::string>{"back (Texture)", "front (Texture)"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "StageTextures (TextureCollector) Asset is null at: 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "StageTextures (TextureCollector) Duplicated asset with id: back (Texture)"));
}

}  // namespace
}  // namespace com::vellum
