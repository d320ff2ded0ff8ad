// Class assets and their children: push, pull, notification order, JSON, cache.
#include "engine/log/Log.h"
#include "variables/VAssetAuthoring.h"
#include "variables/VClassAssetT.h"

#include <gtest/gtest.h>

namespace ember::va2 {
namespace {

// The order of the fields in Reflection is the order in which changed children report, for example
// score before title.
struct Stats {
    std::int32_t score = 0;
    float health = 1;
    std::string title;
    std::vector<int> history;  // not mirrored
    // A child is made for this field, and the fixture's set-up then removes it, so that the class
    // has a field without a mirror.
    double unmirroredOnPurpose = 0;

    static const bopper::reflect::ClassInfo<Stats>& Reflection() {
        using bopper::reflect::Field;
        // Built on the first call and shared afterwards, so the reference returned stays valid.
        static const bopper::reflect::ClassInfo<Stats> info{
            Field("score", &Stats::score), Field("health", &Stats::health), Field("title", &Stats::title),
            Field("history", &Stats::history), Field("unmirroredOnPurpose", &Stats::unmirroredOnPurpose)};
        return info;
    }
};

class StatsAsset : public VClassAssetT<Stats> {};

// A class asset with children for score, health and title (none for the double), recording
// every event in order.
struct Fixture : ::testing::Test {
    // Declared before stats because members are initialised in this order and the next line
    // already needs the store.
    bopper::AssetStore store;
    StatsAsset& stats = store.GetOrCreate<StatsAsset>("Stats");
    std::vector<std::string> order;

    // The order counts. The children must exist before listeners can be added to their events, and
    // the double's child must be gone before the first lookup builds the container's cache. The
    // value is put in directly at the end, so the recording starts empty.
    void SetUp() override {
        CreateChildAssets(stats, store);
        // Leave the double without a child, to show a field with no child is skipped.
        auto& kids = stats.container.children;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [](VAsset* c) { return c->idFromParent == "unmirroredOnPurpose"; }),
                   kids.end());
        Record(stats.onChange, "Stats");
        for (VAsset* child : kids) Record(child->onChange, child->idFromParent);
        stats._value = std::make_shared<Stats>();
    }
    void Record(VEvent* e, std::string label) {
        // The label is captured by copy because the parameter is gone by the time the event runs.
        e->AddListener(VEvent::Callback::FromCallable(e, nullptr, [this, label] { order.push_back(label); }));
    }
    template <class A>
    A& Child(const std::string& id) {
        // The id must name a child whose type is A. Any other combination gives a null pointer,
        // and it is dereferenced without a check.
        return *dynamic_cast<A*>(stats.container.GetChild(id));
    }
};

// Finishing an edit compares the fields with the children, and only the children that differ take
// the new value and report. The class reports last, even when nothing differs, as the second call
// shows.
TEST_F(Fixture, FinishingAnInPlaceEditReportsTheChangedChildrenThenTheClass) {
    // Writing through the pointer reports nothing and leaves the child out of date until the edit
    // is finished.
    stats.Value()->health = 0.5f;
    stats.FinishEditValueDirectly();
    EXPECT_EQ(order, (std::vector<std::string>{"health", "Stats"}));
    EXPECT_EQ(Child<FloatAsset>("health").Value(), 0.5f);

    order.clear();
    stats.FinishEditValueDirectly();
    EXPECT_EQ(order, (std::vector<std::string>{"Stats"}));

    order.clear();
    stats.Value()->score = 7;
    stats.Value()->title = "x";
    stats.FinishEditValueDirectly();
    EXPECT_EQ(order, (std::vector<std::string>{"score", "title", "Stats"}));
}

// The change travels up once: the child reports, the field is written, then the class reports. It
// is not pushed back down, so score is recorded a single time.
TEST_F(Fixture, SettingAChildWritesTheParentFieldAndReportsUpOnly) {
    Child<IntAsset>("score").SetValue(12);
    EXPECT_EQ(order, (std::vector<std::string>{"score", "Stats"}));
    EXPECT_EQ(stats.Value()->score, 12);
}

TEST_F(Fixture, ParentReportsToItsOwnParentWhateverItsBubbleFlag) {
    int outerCalls = 0;
    // Stands in for the parent side of an asset and only counts the changes reported to it by its
    // children.
    struct Spy : IParentAsset {
        int* calls;
        void OnChildAssetChange(VAsset*) override { ++*calls; }
        void CopyChangesToChildren() override {}
    };
    struct SpyAsset : IntAsset {
        Spy spy;
        IParentAsset* AsParentAsset() override { return &spy; }
    } grand;
    grand.spy.calls = &outerCalls;
    stats.parent = &grand;
    // Turning this flag off does not cut the path upward: the set on score still goes through
    // stats and reaches grand.
    stats.bubbleEvents = false;
    Child<IntAsset>("score").SetValue(1);
    EXPECT_EQ(outerCalls, 1);
}

// Without an instance there is no field to read or write, so the push does nothing, and a child
// that is set reports for itself while the class stays silent.
TEST_F(Fixture, NoValueMeansNoPushAndNoReport) {
    stats._value.reset();
    stats.CopyClassValue2Asset();
    Child<IntAsset>("score").SetValue(3);
    EXPECT_EQ(order, (std::vector<std::string>{"score"}));
}

TEST_F(Fixture, ChildWhoseIdNamesNoFieldIsNeverPushed) {
    IntAsset& stray = store.GetOrCreate<IntAsset>("Stray");
    stray.idFromParent = "nosuchfield";
    stray._value = 42;
    stats.container.children.push_back(&stray);
    // The children were changed behind the container's back, so its lookup by id has to be rebuilt
    // before the stray can take part.
    stats.container.RefreshCache();
    stats.Value()->score = 5;
    stats.FinishEditValueDirectly();
    EXPECT_EQ(stray.Value(), 42);
}

// The child values are written to _value directly, because SetValue would already write the parent
// field and report, leaving the pull nothing to show.
TEST_F(Fixture, PullCopiesChildValuesWithoutReporting) {
    Child<IntAsset>("score")._value = 9;
    Child<StringAsset>("title")._value = "pulled";
    stats.CopyAssetValue2Class();
    EXPECT_EQ(stats.Value()->score, 9);
    EXPECT_EQ(stats.Value()->title, "pulled");
    EXPECT_TRUE(order.empty());
}

TEST_F(Fixture, SetWithoutTriggerStillPushesChildren) {
    auto next = std::make_shared<Stats>();
    next->score = 4;
    // The last argument silences only the event of the class. Score goes from 0 to 4 and reports,
    // while health and title hold what their children already have.
    stats.SetValue(next, std::nullopt, std::nullopt, false);
    EXPECT_EQ(order, (std::vector<std::string>{"score"}));
}

TEST_F(Fixture, JsonReadsANewInstanceOrWarnsAndKeepsTheValue) {
    // Holding the old instance keeps its address in use, so the comparison below really proves
    // that a new one was made. The unknown "extra" key does not make the read fail.
    auto before = stats.Value();
    EXPECT_TRUE(stats.FromJson(R"({"score": 3, "health": 2.5, "title": "t", "extra": true})"));
    EXPECT_NE(stats.Value(), before);
    EXPECT_EQ(stats.Value()->score, 3);
    EXPECT_EQ(stats.Value()->health, 2.5f);
    EXPECT_EQ(nlohmann::json::parse(stats.ToJson())["title"], "t");

    bopper::LogCapture log;
    auto kept = stats.Value();
    EXPECT_FALSE(stats.FromJson(R"({"score": "many"})"));
    EXPECT_EQ(stats.Value(), kept);
    EXPECT_TRUE(log.ContainsSubstring(bopper::LogLevel::Warning, "Invalid json for: stats\n"));
    EXPECT_TRUE(log.ContainsSubstring(bopper::LogLevel::Warning, "Path 'score'"));
    EXPECT_FALSE(stats.FromJson("{not json"));

    // A deep or big document: refused in a few lines, the text quoted in part and printable.
    log.Clear();
    EXPECT_FALSE(stats.FromJson("{\"score\": " + std::string(100000, '[')));
    EXPECT_TRUE(log.ContainsSubstring(bopper::LogLevel::Warning, "the document nests deeper than 256 levels"));
    log.Clear();
    // The number given for title makes the read fail, and the long string shows what is quoted: a
    // text of over a million bytes gives one line under 800, with the raw byte written as the four
    // characters \xFF.
    EXPECT_FALSE(stats.FromJson("{\"title\": 5, \"x\": \"\xff" + std::string(1000000, 'x') + "\"}"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(log.Lines()[0].message.size(), 800u);
    EXPECT_NE(log.Lines()[0].message.find("\\xFF"), std::string::npos);
    EXPECT_EQ(stats.Value(), kept);
}

// Two failures kept apart: a refusal by the read-only flag is logged and returned as false, while
// an exception from a listener reaches the caller and is not logged as bad JSON. The new value is
// already in place when the listener throws, so score stays 3.
TEST_F(Fixture, JsonReadingReportsRefusalAndLetsListenerFailuresThrough) {
    bopper::LogCapture log;
    stats.readOnly = true;
    auto kept = stats.Value();
    EXPECT_FALSE(stats.FromJson(R"({"score": 3})"));
    EXPECT_EQ(stats.Value(), kept);
    EXPECT_TRUE(log.ContainsSubstring(bopper::LogLevel::Warning, "is [READONLY]"));

    stats.readOnly = false;
    stats.onChange->AddListener(VEvent::Callback::FromCallable(&log, nullptr, [] { throw std::runtime_error("boom"); }));
    EXPECT_THROW(stats.FromJson(R"({"score": 3})"), std::runtime_error);
    EXPECT_EQ(stats.Value()->score, 3);
    EXPECT_FALSE(log.ContainsSubstring(bopper::LogLevel::Warning, "Invalid json"));
}

TEST(VContainer, DuplicateIdsKeepTheFirstAndWarnOnceWhenTheCacheIsBuilt) {
    bopper::LogCapture log;
    IntAsset first, second;
    first.idFromParent = second.idFromParent = "score";
    VContainer c;
    c.children = {&first, nullptr, &second};
    EXPECT_EQ(c.GetChild("score"), &first);
    EXPECT_EQ(c.GetChild("score"), &first);
    // The first lookup builds the cache and gives both warnings, one for the null slot at index 1
    // and one for the repeated id. The second lookup adds none.
    EXPECT_EQ(log.Count(bopper::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(bopper::LogLevel::Warning, "Duplicated idFromParent: score"));
    EXPECT_TRUE(log.Contains(bopper::LogLevel::Warning, "Null child found at 1"));
}

}  // namespace
}  // namespace ember::va2
