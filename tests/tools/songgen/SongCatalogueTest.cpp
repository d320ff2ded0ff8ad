// The built-in songs as a catalogue: every description parses, the weeks and their opponents,
// the songs' lengths, and the descriptions the generator refuses.
#include "SongFiles.h"

#include "stage/CharacterType.h"
#include "stage/Theme.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace songgen {
namespace {

using test::BuiltInSongs;

// Holds the built-in songs to the rules the rest of the program leans on. The first test loads
// each file itself; the later ones take the shared list from BuiltInSongs, group it by week, match
// it with the stage table and build a SongPlan from each entry to measure it. The last test needs
// no files: it damages one small valid description in a single place per case and looks for the
// matching reason.
TEST(SongCatalogue, EveryDescriptionParsesAndIsNamedAfterItsFile) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BOPPER_ASSETS) / "songs")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::string error;
        const auto d = SongGenerator::Load(entry.path(), error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->song, entry.path().stem().string());
    }
    // BuiltInSongs silently leaves out a file that fails to load. Equal counts show that the other
    // tests really see every song.
    EXPECT_EQ(BuiltInSongs().size(), files);
}

TEST(SongCatalogue, TutorialAndFourWeeksOfThreeEachWithItsOwnOpponent) {
    std::set<std::string> opponentTypes;
    // Collects every character type except the Hero, who is the player, and the Companion, who
    // sings only in the tutorial.
    for (int t = 0; t < bopper::kCharacterTypeCount; ++t) {
        const auto type = static_cast<bopper::CharacterType>(t);
        if (type != bopper::CharacterType::Hero && type != bopper::CharacterType::Companion)
            opponentTypes.insert(bopper::CharacterTypeName(type));
    }
    // The pointers stay valid because BuiltInSongs returns a static list that does not change.
    std::map<int, std::vector<const SongDescription*>> weeks;
    for (const auto& d : BuiltInSongs()) weeks[d.week].push_back(&d);

    ASSERT_EQ(weeks[0].size(), 1u);
    EXPECT_EQ(weeks[0][0]->song, "Tutorial");
    EXPECT_EQ(weeks[0][0]->opponent, "Companion");
    // Five keys including week 0. The loop then needs three songs under each of 1 to 4, so no song
    // can have another week number. This check must come before the loop, since weeks[week] adds a
    // missing key.
    ASSERT_EQ(weeks.size(), 5u);
    std::set<std::string> opponents;
    for (int week = 1; week <= 4; ++week) {
        ASSERT_EQ(weeks[week].size(), 3u) << "week " << week;
        const std::string& opponent = weeks[week][0]->opponent;
        EXPECT_TRUE(opponentTypes.contains(opponent)) << opponent;
        for (const auto* d : weeks[week]) EXPECT_EQ(d->opponent, opponent) << d->song;
        opponents.insert(opponent);
    }
    // A set drops duplicates, so four entries mean that no two weeks share an opponent.
    EXPECT_EQ(opponents.size(), 4u);
    EXPECT_TRUE(opponents.contains("ParentsPair"));
}

TEST(SongCatalogue, TheStageTableSingsEachSongAgainstItsWeeksOpponent) {
    for (const auto& d : BuiltInSongs()) {
        const auto& pair = bopper::Theme::PairForSong(d.song);
        EXPECT_EQ(pair.first, std::string(bopper::Theme::kHeroPath)) << d.song;
        // Paths in the table have no extension: the tutorial's Companion gives
        // "Character/Companion", and the template is looked for at that path plus ".json".
        EXPECT_EQ(pair.second, "Character/" + d.opponent) << d.song;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(BOPPER_ASSETS) / (pair.second + ".json"))) << d.song;
    }
}

TEST(SongCatalogue, SongsLastOneToTwoMinutesWithLongNotesAndATempoChange) {
    bool tempoChange = false;
    for (const auto& d : BuiltInSongs()) {
        const SongPlan plan = SongPlan::Build(d);
        EXPECT_GE(plan.lengthMs, 60000.0) << d.song;
        EXPECT_LE(plan.lengthMs, 120000.0) << d.song;
        // A note with a hold above 0 is a long one; each song needs at least three.
        EXPECT_GE(std::count_if(plan.notes.begin(), plan.notes.end(), [](const auto& n) { return n.holdMs > 0; }), 3)
            << d.song;
        // Gathered over all songs: one song with a tempo change is enough.
        for (const auto& s : plan.sections) tempoChange = tempoChange || s.changeBPM;
    }
    EXPECT_TRUE(tempoChange);
}

TEST(SongDescription, BrokenDescriptionsAreRefusedWithTheReason) {
    const std::string good = R"({"song":"X","week":1,"opponent":"Robot","bpm":120,"key":"C","scale":"major","seed":1,
        "progression":["I","V"],"phrases":{"a":{"bars":1,"melody":[[0,0,1],[1,2,2]]}},
        "sections":[{"name":"verse","phrases":["a"]}]})";
    std::string error;
    // If the unchanged description were refused, the refusals below would prove nothing.
    ASSERT_TRUE(SongDescription::Parse(good, error)) << error;

    struct Case {
        const char* what;
        std::string from, to;  // replaced in the good description
        const char* reason;
    };
    // In the melody the first number is the start beat and the third the length, in a bar of 4
    // beats. [1,2,4] would end at beat 5, past the bar; [0,0,2] ends at beat 2, after the next
    // note's start at 1. An empty replacement removes the field.
    const Case cases[] = {
        {"not JSON", "{\"song\"", "{song", "not valid JSON"},
        {"no tempo", "\"bpm\":120,", "", "has no \"bpm\""},
        {"tempo as text", "\"bpm\":120", "\"bpm\":\"fast\"", "\"bpm\" must be an integer"},
        {"tempo out of range", "\"bpm\":120", "\"bpm\":0", "\"bpm\" must be 40 to 240"},
        {"unknown key", "\"key\":\"C\"", "\"key\":\"H\"", "unknown key \"H\""},
        {"unknown chord", "\"V\"]", "\"IX\"]", "roman numerals"},
        {"unknown phrase", "[\"a\"]}]", "[\"b\"]}]", "unknown phrase \"b\""},
        {"note past the phrase", "[1,2,2]", "[1,2,4]", "must end inside the phrase"},
        {"notes overlap", "[0,0,1],[1,2,2]", "[0,0,2],[1,2,2]", "starts before the previous one ends"},
        {"off the grid", "[1,2,2]", "[1.1,2,2]", "quarter-beat grid"},
        {"odd instrumental bars", "{\"name\":\"verse\",\"phrases\":[\"a\"]}", "{\"name\":\"intro\",\"bars\":3}",
         "even number of bars"},
        {"bad name", "\"song\":\"X\"", "\"song\":\"../X\"", "letters, digits and '-'"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const auto at = text.find(c.from);
        // A fragment that no longer occurs in the good text would leave it undamaged, so the case
        // stops here instead of misleading.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        // Cleared so an earlier case's message cannot supply the reason.
        error.clear();
        EXPECT_FALSE(SongDescription::Parse(text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace songgen
