// The user data service on a real settings store: load and save, currency, items, songs, levels,
// saving around a match, a damaged stored profile.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "framework/UserDataServiceBase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace GFramework::GameData;
using bopper::LogCapture;
using bopper::LogLevel;
using bopper::Settings;
using GFramework::Utils::StorageDataBase;

// Drives a player profile service against a real settings store in a temporary folder, with the
// two things it asks of the game, whether a match is running and which day it is, turned into
// plain fields. The fixture binds the store statically, starts a service in an engine and can
// restart both on the same folder to see what was really written. Stored text must be in place
// before Start, since the service reads it while initialising. Changes mark the profile dirty, and
// a successful save clears the mark.
class TestUserData : public UserDataServiceBase<TestUserData, UserDataBase> {
public:
    bool playing = false;
    // A day number counted from 1970-01-01, so 20000 is 2024-10-04. Being fixed, it keeps the day
    // counts independent of the clock.
    int today = 20000;

protected:
    bool GamePlayIsPlaying() const override { return playing; }
    int Today() const override { return today; }
};

// The order of the members matters: the folder exists before the store is opened in it, and the
// platform before the engine that uses it. They are destroyed in the opposite order.
class UserDataServiceTest : public ::testing::Test {
protected:
    LogCapture log;
    bopper::TemporaryFolder folder{"userdata"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    bopper::HeadlessPlatform platform;
    std::unique_ptr<bopper::Engine> engine = std::make_unique<bopper::Engine>(platform);

    void SetUp() override { StorageDataBase::Bind(settings.get()); }
    // The engine goes first, while the store is still bound, and the binding is cleared before the
    // store itself is destroyed. The binding is static and would otherwise outlive it.
    void TearDown() override {
        engine.reset();
        StorageDataBase::Bind(nullptr);
    }

    // Init is a routine, so it needs a frame to do its work; the service is returned after that
    // step.
    TestUserData& Start() {
        auto& service = engine->GetSceneManager().CreateObject("UserData").AddComponent<TestUserData>();
        service.StartRoutine(service.Init());
        engine->StepFrame();
        return service;
    }
    // A later run of the game on the same data folder.
    TestUserData& Restart() {
        // The old engine and its components are destroyed here, so a reference from an earlier
        // Start or Restart must not be used afterwards.
        engine = std::make_unique<bopper::Engine>(platform);
        settings = Settings::Open(folder.Path());
        // The static binding still refers to the store just replaced, so the new one has to be
        // bound before a service starts.
        StorageDataBase::Bind(settings.get());
        return Start();
    }
    // Sixty frames make a second, and the added half rounds to the nearest frame: 5.5 seconds are
    // 330 frames.
    void Seconds(double s) { engine->RunFrames(static_cast<int>(s * 60 + 0.5)); }
    // Tells only that a profile was written at some time, not that the latest changes are in it.
    bool Stored() const { return settings->HasKey("USER_DATA_PREF"); }
};

TEST_F(UserDataServiceTest, ANewPlayerGetsDefaultsAndTheProfileComesBackInTheNextRun) {
    TestUserData& first = Start();
    ASSERT_TRUE(first.IsInited());
    EXPECT_TRUE(first.IsNewUser());
    ASSERT_NE(first.UserData(), nullptr);
    EXPECT_EQ(first.UserData()->dayUserPlayed, -1);
    EXPECT_TRUE(first.UserData()->inventory.has_value());
    EXPECT_TRUE(first.UserData()->equipment.has_value());
    EXPECT_EQ(first.GetLevel(), 1);

    first.AddDiamond(12);
    first.AddItem(2, "hat");
    first.AddItem(3, "");  // ignored
    first.AddEquipment(2, "hat");
    first.UpdateSongPlayed("tide", 2);
    first.UnlockSong("tide");
    first.SetFavorite("tide", true);
    first.SkipLevel("ember");
    first.CompleteLevel("tide");
    first.UpdateFinishTutorial();
    first.Save();
    EXPECT_FALSE(first.IsDirty());

    TestUserData& second = Restart();
    EXPECT_FALSE(second.IsNewUser());
    EXPECT_EQ(second.UserData()->Diamond(), 12);
    // Both types are asked for but one item comes back: the empty id given for type 3 was not
    // stored.
    ASSERT_EQ(second.GetInventory({2, 3}).size(), 1u);
    EXPECT_EQ(second.GetInventory({2})[0].itemId, "hat");
    ASSERT_TRUE(second.GetEquipment(2));
    EXPECT_EQ(second.GetEquipment("2")->itemId, "hat");
    // A type given as text must be written just as the number is, so "2" finds the hat and "02"
    // does not.
    EXPECT_FALSE(second.GetEquipment("02"));
    EXPECT_EQ(second.GetSongPlayed("tide")->stars, 2);
    EXPECT_TRUE(second.IsBought("tide"));
    EXPECT_TRUE(second.IsFavorite("tide"));
    EXPECT_TRUE(second.IsFinishTutorial());
    EXPECT_EQ(second.UserData()->userLevelData->skippedSongs, std::vector<std::string>{"ember"});
    EXPECT_EQ(second.UserData()->userLevelData->completedSongs, std::vector<std::string>{"tide"});
}

TEST_F(UserDataServiceTest, DiamondsAreSpentOnlyWhenThereAreEnoughAndNeverByANegativeAmount) {
    TestUserData& service = Start();
    std::vector<int> reported;
    std::vector<std::string> changed;
    service.OnDiamondChanged.Add(bopper::Delegate<void(int)>::FromCallable(&reported, &reported, [&](int v) { reported.push_back(v); }));
    // The profile's notice is static: the listener goes with the test.
    auto onChanged = bopper::Delegate<void(const std::string&)>::FromCallable(
        &changed, &changed, [&](const std::string& what) { changed.push_back(what); });
    UserDataBase::OnDataChanged.Add(onChanged);
    service.AddDiamond(4);
    // Saving clears the dirty mark, so that the refused calls below can be seen to leave it clear.
    service.Save();

    EXPECT_FALSE(service.UseDiamond(5));
    EXPECT_EQ(service.UserData()->Diamond(), 4);
    EXPECT_FALSE(service.IsDirty());

    // A negative amount would turn a purchase into a gift and a gift into a charge.
    EXPECT_FALSE(service.UseDiamond(-3));
    service.AddDiamond(-3);
    EXPECT_EQ(service.UserData()->Diamond(), 4);
    EXPECT_FALSE(service.IsDirty());
    // One warning for each negative amount. The refusal for too few diamonds adds none: that is an
    // ordinary answer, not a misuse.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    service.AddDiamond(1);
    EXPECT_TRUE(service.UseDiamond(5));
    EXPECT_EQ(service.UserData()->Diamond(), 0);
    // The balances after the changes that went through: 4, then 4 + 1 = 5, then 5 - 5 = 0. Refused
    // calls report nothing.
    EXPECT_EQ(reported, (std::vector<int>{4, 5, 0}));
    EXPECT_EQ(changed, (std::vector<std::string>{"Diamonds", "Diamonds", "Diamonds"}));

    // The balance is 0 and the price 1, so nothing is bought. Payment and unlocking go together: a
    // refused payment must leave the song locked.
    EXPECT_FALSE(service.BuySongByDiamond("tide", 1));
    EXPECT_FALSE(service.IsBought("tide"));
    service.AddDiamond(3);
    // A price equal to the whole balance is accepted.
    EXPECT_TRUE(service.BuySongByDiamond("tide", 3));
    EXPECT_TRUE(service.IsBought("tide"));
    UserDataBase::OnDataChanged.Remove(onChanged);
}

TEST_F(UserDataServiceTest, OnlyAChangeMarksTheProfileDirty) {
    TestUserData& service = Start();
    service.UpdateSongPlayed("tide", 3);
    service.Save();
    // The stored stars only go up. After 3, neither a 2 nor another 3 changes anything, so there
    // is nothing to save; the 4 further down does count.
    service.UpdateSongPlayed("tide", 2);
    service.UpdateSongPlayed("tide", 3);
    EXPECT_FALSE(service.IsDirty());
    EXPECT_EQ(service.GetSongPlayed("tide")->stars, 3);
    service.UpdateSongPlayed("tide", 4);
    EXPECT_TRUE(service.IsDirty());
    service.UpdateSongPlayed("reef", 1);
    // Counts songs with at least that many stars: tide has 4 and reef 1, so a threshold of 2 finds
    // one song and a threshold of 1 finds both.
    EXPECT_EQ(service.CountSongPlayedWithStar(2), 1);
    EXPECT_EQ(service.CountSongPlayedWithStar(1), 2);

    service.Save();
    service.UnlockSong("tide");
    service.Save();
    service.UnlockSong("tide");
    EXPECT_FALSE(service.IsDirty());
    service.RemoveSkipSong("never-skipped");
    EXPECT_FALSE(service.IsDirty());
}

TEST_F(UserDataServiceTest, LevelsAndTheProgressionReward) {
    TestUserData& service = Start();
    std::vector<int> levels;
    service.OnLevelChanged.Add(bopper::Delegate<void(int)>::FromCallable(&levels, &levels, [&](int l) { levels.push_back(l); }));
    service.NextLevel();
    service.SetLevel(7);
    EXPECT_EQ(service.GetLevel(), 7);
    // A new player is at level 1, so the step up reports 2 and the direct jump reports 7. The
    // listener gets the new level, not the difference.
    EXPECT_EQ(levels, (std::vector<int>{2, 7}));

    service.SkipLevel("tide");
    service.SkipLevel("tide");
    service.CompleteLevel("tide");
    service.CompleteLevel("tide");
    // Completing a song takes it off the skipped list, and completing it twice still leaves a
    // single entry.
    EXPECT_TRUE(service.UserData()->userLevelData->skippedSongs.empty());
    EXPECT_EQ(service.UserData()->userLevelData->completedSongs.size(), 1u);

    service.SetProgressionRewardPercent(0.5f, 3);
    EXPECT_EQ(service.UserData()->progressionRewardUnlockType, 3);
    // Reaching 1.0 completes the reward: the percentage goes back to 0 and the type to -1,
    // although 3 was passed in. Below that, both are stored as given.
    service.SetProgressionRewardPercent(1.0f, 3);
    EXPECT_EQ(service.UserData()->progressionRewardPercent, 0.0f);
    EXPECT_EQ(service.UserData()->progressionRewardUnlockType, -1);
}

TEST_F(UserDataServiceTest, ChangesAreSavedEveryFiveSecondsAndWhenTheAppGoesToTheBackground) {
    TestUserData& service = Start();
    service.AddDiamond(1);
    // The two waits stand on either side of the five-second check: nothing is written after 4.5
    // seconds, and the profile is there after 5.5.
    Seconds(4.5);
    EXPECT_FALSE(Stored());
    Seconds(1);
    EXPECT_TRUE(Stored());

    service.AddDiamond(1);
    // The pause is only queued here; the step below delivers it, and the save follows within that
    // frame.
    platform.QueuePause(true);
    engine->StepFrame();
    EXPECT_FALSE(service.IsDirty());
    // Stored would be true from the earlier save already, so only reading the profile again shows
    // that the second diamond was written as well.
    EXPECT_EQ(Restart().UserData()->Diamond(), 2);
}

TEST_F(UserDataServiceTest, ASaveAskedForDuringAMatchIsWrittenWhenTheMatchEnds) {
    TestUserData& service = Start();
    service.playing = true;
    service.AddDiamond(9);
    Seconds(6);  // the periodic check falls inside the match
    // An explicit save is held back as well while a match runs. The dirty mark has to stay set, or
    // the change would be forgotten.
    service.Save();
    platform.QueuePause(true);  // and so does a trip to the background
    engine->StepFrame();
    EXPECT_FALSE(Stored());
    EXPECT_TRUE(service.IsDirty());

    service.playing = false;
    engine->StepFrame();  // the first frame after the match, not the next periodic check
    EXPECT_TRUE(Stored());
    EXPECT_FALSE(service.IsDirty());
    EXPECT_EQ(Restart().UserData()->Diamond(), 9);
}

TEST_F(UserDataServiceTest, TheSaveLogNamesTheRecordButNotItsContents) {
    TestUserData& service = Start();
    // The id becomes part of the saved record, so a log line that printed the record would contain
    // it.
    service.UnlockSong("secret-song-id");
    service.Save();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "-----> save! USER_DATA_PREF ("));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("secret-song-id"), std::string::npos) << line.message;
}

TEST_F(UserDataServiceTest, ADamagedStoredProfileIsKeptAsideAndDefaultsAreUsed) {
    struct Case {
        const char* text;
    };
    // Each text fails in its own way: cut off in the middle, a list instead of an object, a word
    // where a number belongs, a number where an id belongs, and a number too large for a 32-bit
    // int. Every one must be treated as damage to the whole record, not as a partly usable
    // profile.
    for (Case c : {Case{"{\"diamond\": 5, \"boughtSongs\": "}, Case{"[1,2]"}, Case{"{\"diamond\": \"lots\"}"},
                   Case{"{\"playedSongs\": [{\"id\": 3}]}"}, Case{"{\"diamond\": 99999999999}"}}) {
        SCOPED_TRACE(c.text);
        engine = std::make_unique<bopper::Engine>(platform);
        // Clears the copy set aside in the previous pass, so the one compared below belongs to
        // this text.
        settings->DeleteAll();
        settings->SetString("USER_DATA_PREF", c.text);
        settings->SetInt("USER_PLAYED_COUNT", 7);
        log.Clear();
        TestUserData& service = Start();
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "stored 'USER_DATA_PREF' is damaged"));
        EXPECT_TRUE(service.IsNewUser());
        EXPECT_EQ(service.UserData()->Diamond(), 0);
        EXPECT_EQ(settings->GetString("USER_DATA_PREF_CORRUPT"), c.text);
        // The play count has a key of its own, so a damaged profile does not take it along.
        EXPECT_EQ(service.UserPlayedCount(), 7);
        service.AddDiamond(1);
        service.Save();
        // The save writes the main key only. The copy has to survive it, or the player's old data
        // would be lost with the first change.
        EXPECT_EQ(settings->GetString("USER_DATA_PREF_CORRUPT"), c.text);
    }
}

TEST_F(UserDataServiceTest, AStoredProfileReadsBackWhole) {
    std::ifstream file(std::string(BOPPER_FIXTURES) + "/framework/user_data.json");
    std::stringstream text;
    text << file.rdbuf();
    settings->SetString("USER_DATA_PREF", text.str());
    TestUserData& service = Start();
    EXPECT_FALSE(service.IsNewUser());
    EXPECT_EQ(service.UserData()->Diamond(), 120);
    EXPECT_EQ(service.CountSongPlayedWithStar(1), 2);
    EXPECT_EQ(service.GetInventory({2}).size(), 2u);
    EXPECT_EQ(service.GetEquipment(2)->itemId, "hat");
    EXPECT_EQ(service.GetLevel(), 4);
    EXPECT_EQ(service.UserData()->progressionRewardRandomId, "gift-7");
    // Comparing the whole record catches a field that is lost or altered on the way, even one with
    // no check of its own above. The order of keys does not matter in this comparison.
    EXPECT_EQ(bopper::reflect::ToJson(*service.UserData()), nlohmann::json::parse(text.str()));
}

TEST_F(UserDataServiceTest, KeysTheProfileDoesNotKnowAreIgnoredAndMissingOnesKeepTheirDefaults) {
    // The nested settings object is incomplete too: MusicStatus is taken from the text, while
    // SoundStatus and GraphicLevel keep their defaults.
    settings->SetString("USER_DATA_PREF", R"({"diamond": 3, "someLaterField": [1], "SettingsData": {"MusicStatus": false}})");
    TestUserData& service = Start();
    EXPECT_FALSE(service.IsNewUser());
    EXPECT_EQ(service.UserData()->Diamond(), 3);
    EXPECT_FALSE(service.UserData()->SettingsData.MusicStatus);
    EXPECT_TRUE(service.UserData()->SettingsData.SoundStatus);
    EXPECT_EQ(service.UserData()->SettingsData.GraphicLevel, -1);
    EXPECT_EQ(service.GetLevel(), 1);
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Warning, "damaged"));
}

TEST_F(UserDataServiceTest, PlayedCountAndPlayedDaysAreStoredAtOnce) {
    TestUserData& first = Start();
    EXPECT_EQ(first.UserPlayedCount(), 0);
    first.SetUserPlayedCount(3);
    // The first call stores today as the first day and so answers 0. No Save is needed for this or
    // for the play count.
    EXPECT_EQ(first.DayUserPlayed(), 0);
    EXPECT_EQ(settings->GetString("DAY_USER_PLAYED"), StorageDataBase::DateText(20000));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "====> DayUserPlayed:: 0"));

    TestUserData& later = Restart();
    // Three days after the stored 20000, so the answer is 20003 - 20000 = 3.
    later.today = 20003;
    EXPECT_EQ(later.UserPlayedCount(), 3);
    // The first day is kept across runs, so the count grows with the player's days.
    EXPECT_EQ(later.DayUserPlayed(), 3);
}

TEST(StorageDataBase, DatesReadBackOnlyInTheirOwnForm) {
    EXPECT_EQ(StorageDataBase::DateText(0), "1970-01-01");
    EXPECT_EQ(StorageDataBase::ParseDate("1970-01-02"), 1);
    EXPECT_EQ(StorageDataBase::ParseDate(StorageDataBase::DateText(20123)), 20123);
    // Refused in turn: no text, a month of one digit, a day that February does not have, a letter
    // among the digits, a trailing space, and another order of the parts.
    for (const char* bad : {"", "1970-1-01", "1970-02-30", "19x0-01-01", "1970-01-01 ", "12/25/2026"})
        EXPECT_FALSE(StorageDataBase::ParseDate(bad)) << bad;
}

TEST(StorageDataBase, WithoutAStoreNothingIsStoredAndTheChangesStayMarked) {
    LogCapture log;
    bopper::HeadlessPlatform platform;
    bopper::Engine engine{platform};
    StorageDataBase::Bind(nullptr);
    auto& service = engine.GetSceneManager().CreateObject("UserData").AddComponent<TestUserData>();
    service.StartRoutine(service.Init());
    engine.StepFrame();
    service.AddDiamond(2);
    service.Save();
    // The mark stays because nothing was written; clearing it would pass the change off as saved.
    EXPECT_TRUE(service.IsDirty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "no settings store"));
}

}  // namespace
