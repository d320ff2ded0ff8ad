// List assets: identity as the change check, in-place edits reported only when finished, the
// JSON array form, and the table form whose lines are elements.
#include "engine/log/Log.h"
#include "variables/VEvent.h"
#include "variables/VListAssetT.h"
#include "variables/VListAssetTSV.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ember::va2 {
namespace {

using bopper::LogCapture;
using bopper::LogLevel;
using ::testing::ElementsAre;

// Another test file has a struct of the same name in the same namespace. The unnamed namespace
// keeps the two apart when they are linked together.
struct Counted {
    VEvent event;
    int calls = 0;
    Counted() { event.AddListener(VEvent::Callback::FromCallable(this, nullptr, [this] { ++calls; })); }
};

// Value only shows what is held and may be null, while Count first creates the missing list. The
// order of the checks matters, as the asset has a list from the Count call on.
TEST(VListAsset, AnAssetWithoutAListGetsAnEmptyOne) {
    VListAssetJson<int> list;
    EXPECT_EQ(list.Value(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_NE(list.Value(), nullptr);
    EXPECT_EQ(ListOf<int>(nullptr), nullptr);
}

// The check compares the list objects and not their elements, which is why the number pushed into
// the held list goes unnoticed and a copy with equal content is reported. Code that edits a list
// in place has to finish the edit to have it reported.
TEST(VListAsset, OnlyAnotherListObjectIsAChange) {
    VListAssetJson<int> list;
    Counted c;
    list.onChange = &c.event;
    auto held = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    EXPECT_TRUE(list.SetValue(held));
    EXPECT_FALSE(list.SetValue(held));  // the same list, even after its content changed
    held->push_back(3);
    EXPECT_FALSE(list.SetValue(held));
    EXPECT_TRUE(list.SetValue(std::make_shared<std::vector<int>>(*held)));  // equal content, other list
    EXPECT_EQ(c.calls, 2);
}

TEST(VListAsset, AnElementSetThroughTheIndexerIsReportedWhenTheEditIsFinished) {
    VListAssetJson<int> list;
    list.SetValue(std::make_shared<std::vector<int>>(std::vector<int>{1, 2}));
    Counted c;
    list.onChange = &c.event;
    // Given a value, Item writes the element at that index without reporting, so several elements
    // can be set before one report.
    list.Item(1, 7);
    EXPECT_EQ(list.Item(1), 7);
    EXPECT_EQ(c.calls, 0);
    list.FinishEditValueDirectly();
    EXPECT_EQ(c.calls, 1);
}

TEST(VListAsset, JsonArrays) {
    VListAssetJson<int> list;
    EXPECT_EQ(list.ToJson(), "[]");
    Counted c;
    list.onChange = &c.event;
    EXPECT_TRUE(list.FromJson("[]"));
    // Reading builds another list object each time, so the identity check sees a change even
    // between two empty lists.
    EXPECT_EQ(c.calls, 1);  // reported even though it was empty before
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.FromJson(" [3, 4,5] "));
    EXPECT_EQ(list.ToJson(), "[3,4,5]");
    EXPECT_EQ(c.calls, 2);

    VListAssetJson<std::string> words;
    EXPECT_TRUE(words.FromJson(R"(["a","b \"c\""])"));
    EXPECT_EQ(words.ToJson(), R"(["a","b \"c\""])");
}

// The text is wrapped as the "data" member of an object before it is parsed, and the warning
// quotes it in that form. Being valid JSON is not enough: 7 is no array, and "x" and 1.5 don't fit
// an integer element. The list read earlier stays in place.
TEST(VListAsset, TextThatIsNoJsonArrayIsRefusedWithTheWrappedText) {
    LogCapture log;
    VListAssetJson<int> list;
    list.SetName("Config.Waves");
    list.FromJson("[1]");
    Counted c;
    list.onChange = &c.event;
    for (const char* bad : {"{\"a\":1}", "[1,", "7", "[\"x\"]", "[1.5]"}) {
        // Cleared for each text, or the warning of an earlier one could satisfy the checks.
        log.Clear();
        EXPECT_FALSE(list.FromJson(bad)) << bad;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Invalid Json Array format for: config_waves\n")) << bad;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, std::string("\n\n{\"data\":") + bad + "}")) << bad;
    }
    EXPECT_EQ(c.calls, 0);
    EXPECT_THAT(*list.Value(), ElementsAre(1));
}

// An element that reads itself from a line "name<TAB>count" and refuses a line without a count.
struct Wave : ISupportTSV {
    std::string name;
    int count = 0;
    bool FromTSV(std::string_view tsv) override {
        const auto tab = tsv.find('\t');
        // The refusal comes before either member is written, so a refused element keeps its old
        // content.
        if (tab == std::string_view::npos) return false;
        name = std::string(tsv.substr(0, tab));
        count = std::stoi(std::string(tsv.substr(tab + 1)));
        return true;
    }
    std::string ToTSV() override { return name + "\t" + std::to_string(count); }
};

TEST(VListAssetTSV, EachLineAfterTheHeaderIsAnElementUnlessItRefuses) {
    VListAssetTSV<Wave> waves;
    Counted c;
    waves.onChange = &c.event;
    // The header and the empty line are skipped, and the last line counts although no break ends
    // it, so three elements remain. Filling the list is reported once, not for each element.
    EXPECT_TRUE(waves.FromTSV("name\tcount\r\nfirst\t1\r\n\r\nsecond\t2\nthird\t3"));
    ASSERT_EQ(waves.Count(), 3);
    EXPECT_EQ(waves.Item(2).name, "third");
    EXPECT_EQ(c.calls, 1);
    // A line that its element refuses is left out without failing the read, so "third" moves up to
    // index 1.
    EXPECT_TRUE(waves.FromTSV("name\tcount\nfirst\t1\nno count here\nthird\t3\n"));
    ASSERT_EQ(waves.Count(), 2);
    EXPECT_EQ(waves.Item(1).name, "third");
    EXPECT_EQ(c.calls, 2);
    // Writing puts a break after each element and no header in front, whereas reading takes the
    // first line as the header.
    EXPECT_EQ(waves.ToTSV(), "first\t1\nthird\t3\n");
    // Empty text is a successful read that leaves an empty list.
    EXPECT_TRUE(waves.FromTSV(""));
    EXPECT_EQ(waves.Count(), 0);
}

}  // namespace
}  // namespace ember::va2
