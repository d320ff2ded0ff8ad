// JsonHelper and ObjectExtensions: records to JSON and back, arrays wrapped in {"notes": [...]},
// records to dictionaries and back; bad input logged and answered with the neutral value.
#include "sdk/JsonHelper.h"
#include "sdk/LocalData.h"
#include "sdk/ObjectExtensions.h"

#include <gtest/gtest.h>

namespace Corvane::QuorumSDK::Core {

// The engine's types, unqualified in these tests.
using namespace bopper;
namespace {

// Takes a small reflected record through JSON text and through a dictionary and compares what
// comes back field by field. The record's own field table drives both conversions, so a member
// left out of it would not travel. Failure cases rely on a log capture, because bad input shows up
// as a warning plus an empty or default result.
struct Score {
    std::string song;
    std::int32_t points = 0;
    float accuracy = 0.0f;
    std::vector<std::int32_t> combo;

    // The function-local static builds the table once, on first use, and hands out the same one
    // afterwards.
    static const reflect::ClassInfo<Score>& Reflection() {
        static const reflect::ClassInfo<Score> info{
            reflect::Field("song", &Score::song), reflect::Field("points", &Score::points),
            reflect::Field("accuracy", &Score::accuracy), reflect::Field("combo", &Score::combo)};
        return info;
    }
};

TEST(JsonHelperTest, ObjectsAndArraysRoundTripArraysWrappedInNotes) {
    const Score one{"Sample", 1200, 0.5f, {1, 2}};
    const std::string json = JsonHelper::ToJson(one);
    // Keys come out alphabetically, not in the table's order; 0.5 is exact in binary, so its text
    // is stable.
    EXPECT_EQ(json, R"({"accuracy":0.5,"combo":[1,2],"points":1200,"song":"Sample"})");
    const auto back = JsonHelper::FromJsonToObject<Score>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->song, "Sample");
    EXPECT_EQ(back->combo, (std::vector<std::int32_t>{1, 2}));

    const std::vector<Score> list{one, Score{"Other", 5, 1.0f, {}}};
    const std::string wrapped = JsonHelper::ToJson(list);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(wrapped.rfind(R"({"notes":[{)", 0), 0u) << wrapped;
    const auto read = JsonHelper::FromJsonToArray<Score>(wrapped);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].song, "Other");
    EXPECT_EQ(JsonHelper::FromJsonToArray<LocalData>(R"({"notes":[{"fbName":"Ann"}]})")[0].fbName, "Ann");
}

TEST(JsonHelperTest, BadTextIsLoggedAndGivesTheNeutralValue) {
    LogCapture log;
    for (const char* bad : {"", "not json", R"({"points":"many"})", "[1,2]", R"({"notes":{}})"}) {
        log.Clear();
        // The text holding "notes" is exempt here: as a single object it may be accepted, and only
        // the array read must come back empty.
        EXPECT_FALSE(JsonHelper::FromJsonToObject<Score>(bad) && std::string(bad).find("notes") == std::string::npos) << bad;
        EXPECT_TRUE(JsonHelper::FromJsonToArray<Score>(bad).empty()) << bad;
        EXPECT_GE(log.Count(LogLevel::Warning), 1) << bad;
    }
}

TEST(ObjectExtensionsTest, ARecordBecomesADictionaryAndBack) {
    const Score one{"Sample", 7, 0.25f, {3}};
    const Dictionary d = ObjectExtensions::AsDictionary(one);
    ASSERT_EQ(d.size(), 4u);
    // Unlike the JSON text, the dictionary follows the field table, so "song" is first and
    // "points" second.
    EXPECT_EQ(d[0].first, "song");
    EXPECT_EQ(std::get<std::string>(d[0].second), "Sample");
    EXPECT_EQ(std::get<std::int32_t>(d[1].second), 7);
    const Score back = ObjectExtensions::ToObject<Score>(d);
    EXPECT_EQ(back.song, "Sample");
    EXPECT_EQ(back.points, 7);
    EXPECT_EQ(back.accuracy, 0.25f);

    LogCapture log;
    // Two entries are unusable, an unknown key and a float for a string field. Each costs one
    // warning and leaves the defaults, while "points" is still set.
    const Score partial = ObjectExtensions::ToObject<Score>({{"points", std::int32_t{9}}, {"nope", true}, {"song", 1.5f}});
    EXPECT_EQ(partial.points, 9);
    EXPECT_EQ(partial.song, "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
