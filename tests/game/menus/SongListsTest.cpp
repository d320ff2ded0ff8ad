// The song and week lists: the built-in catalogues filtered, ordered and retitled by the remote
// configuration, taken whole by the developer switch, and what broken catalogue entries and
// remote rows leave in them.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/TemporaryFolder.h"
#include "menus/DevTool.h"
#include "menus/FreePlayModeData.h"
#include "menus/GlobalDataManager.h"
#include "services/FirebaseManager.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bopper {
namespace {

// Reduces a list to its ids, keeping order and repeats, so one comparison covers which songs are
// listed, in what order and how often.
std::vector<std::string> Ids(const std::vector<SongSelectionModel>& songs) {
    std::vector<std::string> ids;
    for (const auto& s : songs) ids.push_back(s.id());
    return ids;
}
std::vector<std::string> Ids(const std::vector<StorySongModel>& weeks) {
    std::vector<std::string> ids;
    for (const auto& w : weeks) ids.push_back(w.id());
    return ids;
}
using Strings = std::vector<std::string>;

// The catalogues of tests/fixtures/menus: songs alpha, beta, gamma (and broken entries), weeks
// w1 (alpha, beta), w2 (gamma and an unknown song), w3 (only an unknown song) and broken ones.
struct SongListsTest : ::testing::Test {
    // Declared first, the capture outlives the other members, and it is in place before the
    // settings and the managers are built.
    LogCapture log;
    TemporaryFolder folder{"songlists"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    Resources resources;
    Engine engine;
    // The tests step no frames: the lists are built by direct calls to the two managers, so the
    // default engine serves only to hold their objects.
    SceneObject& services = engine.GetSceneManager().CreateObject("Services");
    GlobalDataManager& manager = services.AddComponent<GlobalDataManager>();
    FirebaseManager& firebase = services.AddComponent<FirebaseManager>();

    void SetUp() override {
        // Both managers borrow this one Resources by pointer, and it must have its root before the
        // first Build reads a catalogue.
        resources.AddRoot(std::filesystem::path(BOPPER_FIXTURES) / "menus");
        manager.resources = &resources;
        firebase.resources = &resources;
    }
    // Runs the start-up path by hand: the document is stored, Init parses it, and
    // SetFirebaseConfig builds the lists from the result. The order is fixed, as each step reads
    // what the one before left. A test may call it again, and the lists are then rebuilt.
    void Build(const std::string& document) {
        settings->SetString("REMOTE_CONFIG_PREF", document);
        firebase.Init();
        manager.SetFirebaseConfig();
    }
    // Looks at warnings only and matches any part of a message. Errors have to be looked up in the
    // log directly.
    bool Warned(std::string_view part) const { return log.ContainsSubstring(LogLevel::Warning, part); }
};

TEST_F(SongListsTest, RemoteRowsChooseOrderRetitleAndUnlockTheCatalogueSongs) {
    Build(R"({"songMode":[{"Id":"gamma","Title":"G","IsUnlock":true},{"Id":"alpha","Title":"A","IsUnlock":false}]})");
    const auto& songs = manager.SongSelectionDataList();
    ASSERT_EQ(Ids(songs), (Strings{"gamma", "alpha"}));  // document order; beta, named by no row, is not listed
    EXPECT_EQ(songs[0].title(), "G");
    EXPECT_TRUE(songs[0].isUnlocked());
    EXPECT_EQ(songs[1].title(), "A");
    EXPECT_FALSE(songs[1].isUnlocked());
    // What the row does not change is the catalogue's.
    EXPECT_EQ(songs[1].week(), "Week 1");
    EXPECT_EQ(songs[1].charIcon(), "Icon/Crooner/Fun");
    EXPECT_EQ(songs[1].backgroundColor(), (Color{0.1f, 0.2f, 0.3f, 1.0f}));  // alpha 1 when left out
    EXPECT_EQ(songs[1].songCardColor(), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(songs[1].backgroundColorLayer2(), Color::White());          // not authored
    // FindSong returns the address of the entry in the list itself, not a copy, so a pointer kept
    // across another Build may dangle.
    EXPECT_EQ(manager.FindSong("alpha"), &songs[1]);
    // The catalogue has beta, but no row names it, so the search covers the listed songs and not
    // the whole catalogue.
    EXPECT_EQ(manager.FindSong("beta"), nullptr);
    EXPECT_EQ(manager.FindSong("Alpha"), nullptr);  // ids match exactly
}

// Each row must work on its own copy of the catalogue entry. If both wrote to a shared one, the
// two songs would end up with the title of the later row.
TEST_F(SongListsTest, ARepeatedRowListsTheSongTwiceEachWithItsOwnTitle) {
    Build(R"({"songMode":[{"Id":"beta","Title":"One","IsUnlock":true},{"Id":"beta","Title":"Two","IsUnlock":false}]})");
    const auto& songs = manager.SongSelectionDataList();
    ASSERT_EQ(Ids(songs), (Strings{"beta", "beta"}));
    EXPECT_EQ(songs[0].title(), "One");
    EXPECT_TRUE(songs[0].isUnlocked());
    EXPECT_EQ(songs[1].title(), "Two");
    EXPECT_FALSE(songs[1].isUnlocked());
}

TEST_F(SongListsTest, RowsNamingUnknownSongsOrWeeksAreSkippedWithAWarning) {
    // 'Beta' differs from a real id only by its capital and is followed by the right spelling, so
    // exactly one of the three song rows can match.
    Build(R"({"songMode":[{"Id":"nope","Title":"N","IsUnlock":true},{"Id":"Beta","Title":"B","IsUnlock":true},)"
          R"({"Id":"beta","Title":"B","IsUnlock":true}],)"
          R"("storyMode":[{"Id":"w9","Title":"X","SongList":["alpha"]},{"Id":"w1","Title":"One","SongList":[]}]})");
    EXPECT_EQ(Ids(manager.SongSelectionDataList()), Strings{"beta"});
    EXPECT_TRUE(Warned("songMode names the unknown song 'nope'; it is skipped"));
    EXPECT_TRUE(Warned("songMode names the unknown song 'Beta'"));  // case counts
    // The row for w1 has an empty SongList and is listed all the same, since an empty list means
    // the authored songs and not a week without songs.
    EXPECT_EQ(Ids(manager.StoryModeDataList()), Strings{"w1"});
    EXPECT_TRUE(Warned("storyMode names the unknown week 'w9'; it is skipped"));
}

TEST_F(SongListsTest, WeekRowsRetitleAndReplaceTheSongsAndUnknownSongsAreLeftOut) {
    // songMode lists only alpha, which makes beta in w2 a song that the catalogue knows but the
    // song list lacks. The third week is left with nothing once ghost is taken out.
    Build(R"({"songMode":[{"Id":"alpha","Title":"A","IsUnlock":true}],"storyMode":[)"
          R"({"Id":"w2","Title":"Two","SongList":["beta","ghost","alpha"]},)"
          R"({"Id":"w1","Title":"","SongList":[]},)"
          R"({"Id":"w3","Title":"Three","SongList":["ghost"]}]})");
    const auto& weeks = manager.StoryModeDataList();
    // The rows set the order here too, so w2 comes before w1, and w3 is dropped because its only
    // song is unknown.
    ASSERT_EQ(Ids(weeks), (Strings{"w2", "w1"}));
    EXPECT_EQ(weeks[0].title(), "Two");
    // A week's song is checked against the catalogue, not against the songs the rows list.
    EXPECT_EQ(weeks[0].songList(), (Strings{"beta", "alpha"}));
    EXPECT_TRUE(Warned("week 'w2' names the unknown song 'ghost'; it is left out"));
    // A row without a title or songs keeps the authored ones.
    EXPECT_EQ(weeks[1].title(), "First");
    EXPECT_EQ(weeks[1].songList(), (Strings{"alpha", "beta"}));
    EXPECT_TRUE(Warned("week 'w3' has no known song; it is not listed"));
    EXPECT_EQ(weeks[0].backgroundColor(), Color::White());
    EXPECT_EQ(weeks[1].backgroundColor(), (Color{1, 0, 0, 1}));
}

TEST_F(SongListsTest, TheDeveloperSwitchListsTheWholeCatalogueAsAuthored) {
    // The switch has to be on before Build, because that is when the lists are made.
    DevTool::SetIsOverloadFireBaseConfig(true);
    Build(R"({"songMode":[{"Id":"gamma","Title":"G","IsUnlock":true}],)"
          R"("storyMode":[{"Id":"w2","Title":"Two","SongList":["alpha"]}]})");
    const auto& songs = manager.SongSelectionDataList();
    // All three songs appear although one row is given, and the row's title \"G\" and its
    // unlocking are ignored: gamma keeps its authored title and stays locked.
    ASSERT_EQ(Ids(songs), (Strings{"alpha", "beta", "gamma"}));
    EXPECT_EQ(songs[2].title(), "Gamma");
    EXPECT_FALSE(songs[2].isUnlocked());
    const auto& weeks = manager.StoryModeDataList();
    ASSERT_EQ(Ids(weeks), (Strings{"w1", "w2"}));
    EXPECT_EQ(weeks[1].title(), "Second");
    // The authored w2 also names an unknown song. It is left out here as well, so the switch
    // bypasses the remote rows but not the check against the catalogue.
    EXPECT_EQ(weeks[1].songList(), Strings{"gamma"});
    EXPECT_EQ(manager.FirebaseConfig().songMode.size(), 1u);  // the document is still parsed
}

TEST_F(SongListsTest, BrokenCatalogueEntriesAreSkippedWithAOneLineReasonAndTheOthersStay) {
    // With the switch on, the lists show what survives loading the catalogues, with no remote row
    // choosing among the songs.
    DevTool::SetIsOverloadFireBaseConfig(true);
    Build("{}");
    EXPECT_EQ(Ids(manager.SongSelectionDataList()), (Strings{"alpha", "beta", "gamma"}));
    // Two entries carry the id alpha. The earlier one is kept, and the later one, _dataList[4], is
    // reported as a repeat.
    EXPECT_EQ(manager.SongSelectionDataList()[0].title(), "Alpha");  // the first of two with its id
    // The index in a message is the entry's place in the catalogue as written, with skipped
    // entries counted, so it leads straight to the faulty one. The id follows it when the entry
    // has one.
    const char* reasons[] = {
        "[SongSelectionModeData] | _dataList[1] \"bad-colour\" is skipped: The colour component 2 is outside 0 to 1. "
        "Path '_backgroundColor[0]'",
        "[SongSelectionModeData] | _dataList[3] is skipped: it has no _id",
        "[SongSelectionModeData] | _dataList[4] \"alpha\" is skipped: an earlier entry has the same _id",
        "[SongSelectionModeData] | _dataList[5] \"bad-flag\" is skipped: Error converting value \"yes\" to type 'bool'. "
        "Path '_isUnlocked'",
        "[StoryModeData] | Data[1] \"empty\" is skipped: its _songList is empty",
        "[StoryModeData] | Data[4] is skipped: Error converting value \"not an object\"",
    };
    for (const char* reason : reasons) EXPECT_TRUE(Warned(reason)) << reason;
    // An error text with a line break in it would spread one reason over several log lines, so no
    // message may contain one.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
}

// A configuration that would leave the player with nothing falls back to the whole catalogue.
// Songs and weeks each do so with a warning of their own.
TEST_F(SongListsTest, AConfigurationWithNoKnownSongOrWeekListsTheWholeCatalogue) {
    struct Case {
        const char* what;
        std::string document;
    };
    // The four cases reach the empty result by different ways: lists with no rows, rows that match
    // nothing, text that does not parse, and no text.
    const Case cases[] = {
        {"empty lists", R"({"songMode":[],"storyMode":[]})"},
        {"only unknown ids", R"({"songMode":[{"Id":"x","Title":"X","IsUnlock":true}],"storyMode":[{"Id":"y"}]})"},
        {"not JSON", "{songMode"},
        {"no document", ""},
    };
    for (const Case& c : cases) {
        // Each round must give its own warnings, so those of the round before are dropped. That
        // the lists keep the same length over four Builds shows they are replaced and not appended
        // to.
        log.Clear();
        Build(c.document);
        EXPECT_EQ(Ids(manager.SongSelectionDataList()), (Strings{"alpha", "beta", "gamma"})) << c.what;
        EXPECT_EQ(Ids(manager.StoryModeDataList()), (Strings{"w1", "w2"})) << c.what;
        EXPECT_TRUE(Warned("the remote configuration lists no known song; every built-in song is listed")) << c.what;
        EXPECT_TRUE(Warned("the remote configuration lists no known week; every built-in week is listed")) << c.what;
    }
}

TEST_F(SongListsTest, ARemoteRowThatDoesNotFitIsSkippedAndTheRestOfTheDocumentKept) {
    // Of the song rows the first has a string for a boolean and the third has no Id, so only gamma
    // is left. The first week row has a string where a list belongs, so only w2 is left.
    Build(R"({"config":{"AdsInterval":25},)"
          R"("songMode":[{"Id":"beta","Title":"B","IsUnlock":"yes"},{"Id":"gamma","Title":"G","IsUnlock":true},{"Title":"?"}],)"
          R"("storyMode":[{"Id":"w1","SongList":"alpha"},{"Id":"w2","Title":"Two","SongList":["gamma"]}]})");
    // The interval of 25 differs from the default of 10, so it proves that the rest of the
    // document was kept.
    EXPECT_EQ(manager.FirebaseConfig().config.AdsInterval, 25);
    EXPECT_EQ(Ids(manager.SongSelectionDataList()), Strings{"gamma"});
    EXPECT_EQ(Ids(manager.StoryModeDataList()), Strings{"w2"});
    EXPECT_TRUE(Warned("[FirebaseConfigManager] | songMode[0] \"beta\" is skipped: Error converting value \"yes\" to type 'bool'"));
    EXPECT_TRUE(Warned("[FirebaseConfigManager] | songMode[2] is skipped: it has no Id"));
    EXPECT_TRUE(Warned("[FirebaseConfigManager] | storyMode[0] \"w1\" is skipped"));
    // A skipped row is only a warning. The ParseConfig error is kept for a document that is given
    // up as a whole.
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "ParseConfig: error: "));

    // A list that is not a list at all still makes the document unreadable, as any misshapen member does.
    log.Clear();
    // Here songMode itself is an object instead of a list. The whole document is dropped, and the
    // interval goes back to 10 although its own member was well formed.
    Build(R"({"config":{"AdsInterval":25},"songMode":{"Id":"gamma"}})");
    EXPECT_EQ(manager.FirebaseConfig().config.AdsInterval, 10);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "ParseConfig: error: "));
}

TEST_F(SongListsTest, ManyBrokenRowsAreReportedTwentyLinesAndOneCount) {
    std::string rows;
    // Each row ends in a comma, which the good row appended below makes valid JSON. The number 0
    // does not pass for a boolean, so all 1000 rows are skipped.
    for (int i = 0; i < 1000; ++i) rows += R"({"Id":"x","IsUnlock":0},)";
    Build(R"({"songMode":[)" + rows + R"({"Id":"gamma","Title":"G","IsUnlock":true}]})");
    // The good row stands at index 1000, behind the broken ones, so the limit applies to the log
    // lines and not to the rows that are read.
    EXPECT_EQ(Ids(manager.SongSelectionDataList()), Strings{"gamma"});
    int lines = 0;
    for (const auto& line : log.Lines()) lines += line.message.starts_with("[FirebaseConfigManager]");
    // Twenty rows, songMode[0] to songMode[19], get a line each, and one closing line counts the
    // other 1000 - 20 = 980. The prefix keeps messages from elsewhere out of the sum.
    EXPECT_EQ(lines, 21);
    EXPECT_TRUE(Warned("[FirebaseConfigManager] | songMode[19] \"x\" is skipped"));
    EXPECT_FALSE(Warned("songMode[20]"));
    EXPECT_TRUE(Warned("[FirebaseConfigManager] | songMode: 980 more entries are skipped"));
}

TEST_F(SongListsTest, WithoutCataloguesTheListsAreEmptyAndTheLogSaysWhy) {
    Resources empty;
    empty.AddRoot(folder.Path() / "nothing-here");
    // Only the manager's pointer is replaced, so the configuration still parses as usual and the
    // empty lists come from the missing catalogues alone.
    manager.resources = &empty;
    Build(R"({"songMode":[{"Id":"alpha","Title":"A","IsUnlock":true}]})");
    EXPECT_TRUE(manager.HasFirebaseConfig());
    EXPECT_TRUE(manager.SongSelectionDataList().empty());
    EXPECT_TRUE(manager.StoryModeDataList().empty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no song catalogue 'SongSelectionModeData'; no song is listed"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no week catalogue 'StoryModeData'; no week is listed"));

    // A null pointer is a case apart from a root without catalogues: one error covers both lists.
    // It also leaves the manager without a pointer to the local Resources, which dies before the
    // fixture does.
    manager.resources = nullptr;
    Build("{}");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no asset roots are set; no song or week is listed"));
}

TEST_F(SongListsTest, TheFreePlayListKeepsItsGoodEntriesAndIsQuietlyEmptyWhenMissing) {
    // Load needs only the Resources and returns the data by value, so neither manager nor Build
    // takes part here.
    const FreePlayModeData data = FreePlayModeData::Load(resources);
    ASSERT_EQ(data.dataList().size(), 2u);
    EXPECT_EQ(data.dataList()[0].title(), "Alpha");
    EXPECT_EQ(data.dataList()[0].savedScore(), 1200);
    EXPECT_EQ(data.dataList()[1].id(), "gamma");
    EXPECT_EQ(data.dataList()[1].savedScore(), 0);
    EXPECT_TRUE(Warned("[FreePlayModeData] | _dataList[1] \"beta\" is skipped: Error converting value \"lots\" to type 'int'"));

    // The first Load left a warning about beta, which would spoil the check for a silent log
    // below.
    log.Clear();
    Resources empty;
    empty.AddRoot(folder.Path());
    EXPECT_TRUE(FreePlayModeData::Load(empty).dataList().empty());
    // Unlike the song and week catalogues, whose absence is logged as an error, a missing free
    // play list gives no line at all.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace bopper
