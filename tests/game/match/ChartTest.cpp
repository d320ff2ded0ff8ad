// Chart import: the document's shape, note arrays, failures and the resource path.
#include "engine/log/Log.h"
#include "match/BPMInfo.h"
#include "match/SongInfoAsset.h"
#include "variables/VEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace bopper {
namespace {

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(BOPPER_FIXTURES) + "/charts/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Chart : ::testing::Test {
    SongInfoAsset asset;
    ember::va2::VEvent changed;
    int notified = 0;
    LogCapture log;
    void SetUp() override {
        asset.SetName("SongData/Fixture_normal");
        asset.onChange = &changed;
        changed.AddListener(ember::va2::VEvent::Callback::FromCallable(this, nullptr, [this] { ++notified; }));
    }
    bool Import(const std::string& notesJson) { return asset.FromJson(R"({"song":"s","bpm":100,"notes":)" + notesJson + "}"); }
};

TEST_F(Chart, ImportsTheDocumentAndNotifiesOnce) {
    ASSERT_TRUE(asset.FromJson(ReadFixture("two_sections.json")));
    EXPECT_EQ(notified, 1);
    const SongInfo& info = *asset.Value();
    EXPECT_EQ(info.song, "Fixture");
    EXPECT_EQ(info.bpm, 120);
    EXPECT_TRUE(info.needVoices);
    EXPECT_EQ(info.speed, 1.5f);
    ASSERT_EQ(info.notes.size(), 3u);
    EXPECT_FALSE(info.notes[0].mustHitSection);
    ASSERT_TRUE(info.notes[0].sectionNotes2);
    // Notes keep the document's order, not time order; numbers after the third are ignored.
    const auto& first = *info.notes[0].sectionNotes2;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].strumTime, 1000.0f);
    EXPECT_EQ(first[1].noteData, 5);
    EXPECT_EQ(first[2].sustainLength, 400.0f);
    EXPECT_TRUE(info.notes[2].changeBPM);
    EXPECT_TRUE(info.notes[2].sectionNotes2->empty());
}

TEST_F(Chart, EmptySectionTakesTheDefaults) {
    ASSERT_TRUE(Import("[{}]"));
    const SongSection& s = asset.Value()->notes[0];
    EXPECT_TRUE(s.mustHitSection);
    EXPECT_EQ(s.lengthInSteps, 16);
    EXPECT_EQ(s.bpm, 165);
    EXPECT_FALSE(s.changeBPM);
    EXPECT_FALSE(s.sectionNotes2.has_value());
}

TEST_F(Chart, NoteArrays) {
    struct Case {
        const char* array;
        float time;
        int lane;
        bool longNote;
    };
    for (const Case& c : {Case{"[1500, 3, 0]", 1500, 3, false}, Case{"[1500, 3, 250.5]", 1500, 3, true},
                          Case{"[1500, 3, -10]", 1500, 3, false}, Case{"[1500, 2.9, 0]", 1500, 2, false},
                          Case{"[0, -0.5, 0]", 0, 0, false}, Case{"[1500, 7, 0, 99]", 1500, 7, false}}) {
        ASSERT_TRUE(Import(std::string(R"([{"sectionNotes": [)") + c.array + "]}]")) << c.array;
        const SectionNote& n = asset.Value()->notes[0].sectionNotes2->at(0);
        EXPECT_EQ(n.strumTime, c.time) << c.array;
        EXPECT_EQ(n.noteData, c.lane) << c.array;
        EXPECT_EQ(n.isLongNote(), c.longNote) << c.array;
    }
}

TEST_F(Chart, BadDocumentsFailWithTheErrorLineAndNotifyNobody) {
    struct Case {
        const char* doc;
        const char* why;
    };
    for (const Case& c : {
             Case{"not json at all", "parse error"},
             Case{R"({"song": "s", "bpm": "fast", "notes": []})", "Path 'bpm'"},
             Case{R"({"song": "s", "bpm": 100})", "\"notes\""},
             Case{R"({"song": {"song": "s", "bpm": 100, "notes": []}})", "Path 'song'"},
             Case{R"({"notes": [{"sectionNotes": [[1500, 3]]}]})", "three numbers"},
             Case{R"({"notes": [{"mustHitSection": 1}]})", "Path 'notes[0].mustHitSection'"},
             Case{R"({"notes": [{}, {"sectionNotes": [[0, 1, 0], [0, 3e9, 0]]}]})", "section 1, note 1: a note's lane code"},
             Case{R"({"notes": [{"sectionNotes": [[0, -1e12, 0]]}]})", "32-bit integer"},
         }) {
        log.Clear();
        EXPECT_FALSE(asset.FromJson(c.doc)) << c.doc;
        auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.doc;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].message.rfind("Parsing json encountered an error : ", 0), 0u) << lines[0].message;
        EXPECT_NE(lines[0].message.find(c.why), std::string::npos) << lines[0].message;
    }
    EXPECT_EQ(notified, 0);
}

TEST_F(Chart, FailedConversionKeepsTheParsedChartWithEarlierSectionsConverted) {
    EXPECT_FALSE(Import(R"([{"sectionNotes": [[1, 0, 0]]}, {"sectionNotes": [[2, 1]]}, {"sectionNotes": [[3, 1, 0]]}])"));
    ASSERT_TRUE(asset.Value());
    EXPECT_EQ(asset.Value()->notes[0].sectionNotes2->size(), 1u);
    EXPECT_FALSE(asset.Value()->notes[2].sectionNotes2.has_value());
}

TEST_F(Chart, NoteObjectsFromTheDocumentAreReplacedOnlyWhereArraysExist) {
    ASSERT_TRUE(Import(R"([
        {"sectionNotes2": [{"strumTime": 9, "noteData": 1, "sustainLength": 0}], "sectionNotes": [[5, 2, 0]]},
        {"sectionNotes2": [{"strumTime": 9, "noteData": 1, "sustainLength": 0}]}])"));
    EXPECT_EQ(asset.Value()->notes[0].sectionNotes2->at(0).strumTime, 5.0f);
    EXPECT_EQ(asset.Value()->notes[1].sectionNotes2->at(0).strumTime, 9.0f);
}

TEST_F(Chart, EqualNoteArraysBecomeDistinctNotes) {
    ASSERT_TRUE(Import(R"([{"sectionNotes": [[100, 1, 0]]}, {"sectionNotes": [[100, 1, 0]]}])"));
    const SectionNote* a = &asset.Value()->notes[0].sectionNotes2->at(0);
    const SectionNote* b = &asset.Value()->notes[1].sectionNotes2->at(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->strumTime, b->strumTime);
}

TEST(ChartPath, SongAndLowerCaseDifficulty) {
    EXPECT_EQ(SongInfoAsset::ResourcePath("X", "normal"), "SongData/X_normal");
    EXPECT_EQ(SongInfoAsset::ResourcePath("X", "Hard"), "SongData/X_hard");
    EXPECT_EQ(SongInfoAsset::ResourcePath("Tutorial_easy"), "SongData/Tutorial_easy");
}

TEST(BPMInfo, BeatAndStepLengthsInSinglePrecision) {
    BPMInfo info(165);
    EXPECT_EQ(info.Crochet, 60.0f / 165.0f * 1000.0f);
    EXPECT_NEAR(info.Crochet, 363.636f, 0.001f);
    EXPECT_NEAR(info.stepCrochet, 90.909f, 0.001f);
    EXPECT_EQ(info.position, 0.0f);
    EXPECT_TRUE(std::isinf(BPMInfo(0).Crochet));
    info.BPM = 120;
    EXPECT_EQ(info.CalculateCrochet().stepCrochet, 125.0f);
}

}  // namespace
}  // namespace bopper
