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

// Feeds chart documents to SongInfoAsset::FromJson and checks the sections and notes it builds,
// the change event and the logged error line. The Chart fixture wires the asset's onChange to a
// counter, so a test can tell a successful import, which notifies, from a failed one, which
// doesn't. Most documents are written inline, and Import wraps a bare notes array into a full
// chart. The last tests need no fixture: they cover resource paths and the beat lengths of
// BPMInfo.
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
    // Takes the whole notes array, brackets included: "[{}]" becomes a chart at 100 BPM with one
    // empty section.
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
    // A section with an empty note array has a list of no notes, unlike a section without the
    // array, whose optional stays unset.
    EXPECT_TRUE(info.notes[2].sectionNotes2->empty());
}

TEST_F(Chart, EmptySectionTakesTheDefaults) {
    ASSERT_TRUE(Import("[{}]"));
    const SongSection& s = asset.Value()->notes[0];
    EXPECT_TRUE(s.mustHitSection);
    EXPECT_EQ(s.lengthInSteps, 16);
    // The section's own default, not the song's tempo, which Import sets to 100.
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
    // Only a length above 0 makes a long note, so -10 counts as a tap. Lane numbers are cut toward
    // zero: 2.9 gives 2 and -0.5 gives 0.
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
        std::string doc;
        const char* why;
    };
    std::string holds;  // a hundred holds of almost two hours at 100 BPM: 70,000 nodes each
    // Hold i starts at i ms, so the last ends at 7,000,099 ms, inside the two hours, and only the
    // node limit can refuse the chart. 71 holds make about 4,970,000 nodes and the next 70,000
    // pass 5,000,000, which is why the error names note 71, counted from 0.
    for (int i = 0; i < 100; ++i) holds += std::string(i ? "," : "") + "[" + std::to_string(i) + ", 0, 7000000]";
    // Each row pairs a document with a piece of text its error line must contain. In the two-hour
    // row the note ends at 7,000,000 + 200,001 = 7,200,001 ms, one millisecond too late.
    for (const Case& c : {
             Case{"not json at all", "parse error"},
             Case{R"({"song": "s", "bpm": "fast", "notes": []})", "Path 'bpm'"},
             Case{R"({"song": "s", "bpm": 100})", "\"notes\""},
             Case{R"({"song": {"song": "s", "bpm": 100, "notes": []}})", "Path 'song'"},
             Case{R"({"notes": [{"sectionNotes": [[1500, 3]]}]})", "three numbers"},
             Case{R"({"notes": [{"mustHitSection": 1}]})", "Path 'notes[0].mustHitSection'"},
             Case{R"({"notes": [{}, {"sectionNotes": [[0, 1, 0], [0, 3e9, 0]]}]})", "section 1, note 1: a note's lane code"},
             Case{R"({"notes": [{"sectionNotes": [[0, -1e12, 0]]}]})", "32-bit integer"},
             // Numbers no float holds, and numbers no double holds.
             Case{R"({"notes": [{"sectionNotes": [[1e308, 0, 0]]}]})",
                  "The number 1e+308 is outside the range of type 'float'. Path 'notes[0].sectionNotes[0][0]'"},
             Case{R"({"notes": [{}, {"sectionNotes": [[0, 0, 0], [0, 0, -4e38]]}]})", "Path 'notes[1].sectionNotes[1][2]'"},
             Case{R"({"notes": [{"sectionNotes2": [{"strumTime": 1e39}]}]})", "Path 'notes[0].sectionNotes2[0].strumTime'"},
             Case{R"({"speed": 1e300, "notes": []})", "Path 'speed'"},
             Case{R"({"notes": [{"sectionNotes": [[1e999, 0, 0]]}]})", "number overflow"},
             // Tempos of 0 and below.
             Case{R"({"notes": [{"bpm": 0, "sectionNotes": [[0, 1, 0]]}]})",
                  "section 0: a tempo must be above 0 BPM, found 0. Path 'notes[0].bpm'"},
             Case{R"({"notes": [{"bpm": 120}, {"bpm": -3, "changeBPM": true}]})", "Path 'notes[1].bpm'"},
             Case{R"({"bpm": -1, "notes": [{"bpm": 120}]})", "the song's tempo must be above 0 BPM, found -1. Path 'bpm'"},
             // A chart lasts at most two hours, and its timeline at most five million nodes.
             Case{R"({"notes": [{"sectionNotes": [[0, 1, 0], [7000000, 1, 200001]]}]})",
                  "section 0, note 1 ends at 7200.001 s, past the 7200 s (2 hours) a chart may last. "
                  "Path 'notes[0].sectionNotes[1]'"},
             Case{R"({"notes": [{"sectionNotes": [[1e10, 1, 0]]}]})", "section 0, note 0 ends at 10000000.000 s"},
             Case{R"({"notes": [{"bpm": 100, "sectionNotes": [)" + holds + "]}]}",
                  "section 0, note 71 takes the chart's timeline past 5000000 nodes"},
             // Nesting, and what an error line may quote.
             Case{"{\"notes\": " + std::string(100000, '['), "the document nests deeper than 256 levels"},
             Case{R"({"bpm": ")" + std::string(4000000, 'x') + R"(", "notes": []})",
                  "Error converting value \"xxxxxxxx"},
             Case{"{\"song\": \"\xff\xfe\"}", "\\xFF"},
         }) {
        // Cut to 80 characters because some rows are documents of 100,000 characters and more.
        SCOPED_TRACE(c.doc.substr(0, 80));
        // Without this the lines of earlier rows would add up and the count of one below would
        // fail from the second row on.
        log.Clear();
        EXPECT_FALSE(asset.FromJson(c.doc));
        auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        // rfind with position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(lines[0].message.rfind("Parsing json encountered an error : ", 0), 0u) << lines[0].message;
        EXPECT_NE(lines[0].message.find(c.why), std::string::npos) << lines[0].message;
        // The row with a four-million-character value passes only if the quoted value is
        // shortened.
        EXPECT_LT(lines[0].message.size(), 400u);
        // The invalid UTF-8 byte must not reach the log raw; its row expects the escaped text \xFF
        // instead.
        EXPECT_EQ(lines[0].message.find('\xff'), std::string::npos);
    }
    // Checked after the loop, so it covers all the rows at once.
    EXPECT_EQ(notified, 0);
}

TEST_F(Chart, TheLimitsThemselvesAreAllowed) {
    // The first note ends at 7,000,000 + 200,000 = 7,200,000 ms, exactly two hours, and the second
    // shows that a negative time is accepted. A tempo of 1 is the smallest whole number above 0.
    ASSERT_TRUE(Import(R"([{"bpm": 1, "sectionNotes": [[7000000, 1, 200000], [-5000, 2, 0]]}])"));
    // 3.4e38 lies just under the largest float, about 3.4028e38.
    ASSERT_TRUE(asset.FromJson(R"({"bpm": 1, "speed": 3.4e38, "notes": [{"bpm": 1}]})"));
}

TEST_F(Chart, FailedConversionKeepsTheParsedChartWithEarlierSectionsConverted) {
    // Sections are converted in order and the two-number note in section 1 stops the work, so
    // section 0 has its notes and section 2 was not reached. A false result therefore doesn't mean
    // that Value() is empty.
    EXPECT_FALSE(Import(R"([{"sectionNotes": [[1, 0, 0]]}, {"sectionNotes": [[2, 1]]}, {"sectionNotes": [[3, 1, 0]]}])"));
    ASSERT_TRUE(asset.Value());
    EXPECT_EQ(asset.Value()->notes[0].sectionNotes2->size(), 1u);
    EXPECT_FALSE(asset.Value()->notes[2].sectionNotes2.has_value());
}

TEST_F(Chart, NoteObjectsFromTheDocumentAreReplacedOnlyWhereArraysExist) {
    // Both sections bring a ready note at time 9. The first also has an array, whose note at 5
    // takes its place; the second has none and keeps the 9.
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
    // Compares addresses, not contents: each section must own its note even when the source arrays
    // are equal. Both pointers hold only until the next import replaces the chart.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->strumTime, b->strumTime);
}

TEST(ChartPath, SongAndLowerCaseDifficulty) {
    EXPECT_EQ(SongInfoAsset::ResourcePath("X", "normal"), "SongData/X_normal");
    // Only the difficulty is lower-cased; the song keeps its capital X. The one-argument form
    // below takes a name that is already joined.
    EXPECT_EQ(SongInfoAsset::ResourcePath("X", "Hard"), "SongData/X_hard");
    EXPECT_EQ(SongInfoAsset::ResourcePath("Tutorial_easy"), "SongData/Tutorial_easy");
}

TEST(BPMInfo, BeatAndStepLengthsInSinglePrecision) {
    BPMInfo info(165);
    // Exact equality works because the expected value does the same float operations in the same
    // order; another order could round differently.
    EXPECT_EQ(info.Crochet, 60.0f / 165.0f * 1000.0f);
    EXPECT_NEAR(info.Crochet, 363.636f, 0.001f);
    EXPECT_NEAR(info.stepCrochet, 90.909f, 0.001f);
    EXPECT_EQ(info.position, 0.0f);
    // Float division by zero gives infinity here, not an error, so a tempo of 0 has to be refused
    // before it gets this far, as the import does.
    EXPECT_TRUE(std::isinf(BPMInfo(0).Crochet));
    info.BPM = 120;
    // Setting BPM alone leaves the old lengths in place until this call: 60 / 120 * 1000 = 500 ms
    // a beat, and a quarter of that is 125 ms a step.
    EXPECT_EQ(info.CalculateCrochet().stepCrochet, 125.0f);
}

}  // namespace
}  // namespace bopper
