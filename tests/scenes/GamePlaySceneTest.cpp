// Whole matches of the "GamePlay" scene on the headless platform, with the services and the
// session as the entry scene leaves them: a session of several songs, defeat and retry, the
// interstitial pacing, the vocal track's muting, the opponent's own play, pause and resume, the
// warm arrow pools and a session whose chart is missing.
#include "MatchWorld.h"

#include "corelib/EasyPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/PointerHandler.h"
#include "match/ArrowPools.h"
#include "match/GameController.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "scenes/MatchAssets.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/FirebaseManager.h"
#include "services/StoredSettings.h"
#include "stage/AudioController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bopper {
namespace {

// Frames per second of the runs: 1/64 s is exact in single precision, so match time adds up exactly.
constexpr int kFps = 64;

struct Judged {
    int lane;
    InputResult result;
    float songTime;
};

struct Loaded {
    std::int64_t frame;
    SongInfoAsset* chart;
    std::vector<std::string> queue;
};

// One run of the game (see MatchWorld) with a record of game states, judgements and scene loads.
struct MatchRun : test::MatchWorld {
    Lifetime watching;
    std::vector<GameState> states;
    std::vector<Judged> judged;
    std::vector<Loaded> loads;
    std::vector<std::function<void()>> onSongEnd;  // run before the match flow hears of SongEnd

    explicit MatchRun(std::vector<std::string> songs) : MatchWorld({.folder = "gameplay-scene", .fps = kFps}, songs) {
        // The state's change event, not its per-state lists: those are emptied when a match scene
        // goes, and this one hears each change before the match's own reactions.
        match.gameState->onChange->AddListener(Delegate<void()>::FromCallable(this, &states, [this] {
            states.push_back(match.gameState->Current());
            if (states.back() == GameState::SongEnd)
                for (auto& f : onSongEnd) f();
        }, watching.Token()));
        match.noteInputAccuracy->AddListener(Delegate<void()>::FromCallable(this, &judged, [this] {
            judged.push_back({match.noteInputAccuracy->key, match.noteInputAccuracy->data, match.songTime()});
        }, watching.Token()));
        engine.GetSceneManager().sceneLoaded.Add(Delegate<void(Scene&)>::FromCallable(this, &loads, [this](Scene&) {
            loads.push_back({engine.GetTime().frameCount, match.songInfo, global->SessionData().RemainingSongs});
        }, watching.Token()));
    }

    // The chart of tests/fixtures/matches/<file> as `song` at normal difficulty, with silent music.
    SongInfoAsset* AddChart(const std::string& song, const char* file, double musicSeconds) {
        const auto text = Resources::ReadFile(std::filesystem::path(BOPPER_FIXTURES) / "matches" / file);
        return text ? ImportChart(song, *text, musicSeconds) : nullptr;
    }

    // Frames until `done`, at most `limit` of them; false if it never came.
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * kFps) {
        for (int i = 0; i < limit && !done(); ++i) engine.StepFrame();
        return done();
    }
    bool RunUntilSongTime(float t) {
        return RunUntil([&] {
            const GameState s = match.gameState->Current();
            return (s == GameState::Start || s == GameState::Resume) && match.songTime() >= t;
        });
    }
    bool RunUntilState(GameState s) {
        return RunUntil([&] { return match.gameState->Current() == s; });
    }
    bool RunUntilQuit() {
        return RunUntil([&] { return engine.GetApplication().IsQuitRequested(); });
    }

    // The player's finger on a lane button, as the input module delivers it.
    PointerHandler& Lane(int lane) {
        return *GameController::Instance->inputButtons.at(lane)->GetSceneObject().GetComponent<PointerHandler>();
    }
    void Tap(int lane) {
        Lane(lane).PointerDown(0);
        Lane(lane).PointerUp(0);
    }

    float Voice() { return engine.GetSceneManager().FindObjectOfType<AudioController>()->voice->volume; }
    AudioSource& Music() { return *engine.GetSceneManager().FindObjectOfType<AudioController>()->music; }

    int Count(InputResult result, int firstLane, int lastLane) const {
        int n = 0;
        for (const Judged& j : judged) n += j.result == result && j.lane >= firstLane && j.lane <= lastLane;
        return n;
    }
};

TEST(GamePlayScene, AWeekOfThreeSongsPlaysThemInOrderThenAsksForTheEntryScene) {
    MatchRun run({"first", "second", "third"});
    run.global->SessionData().Mode = ScreenType::StoryMode;
    run.global->SessionData().SetTitle("week");
    SongInfoAsset* first = run.AddChart("first", "short_normal.json", 2.0);
    SongInfoAsset* second = run.AddChart("second", "short_normal.json", 2.0);
    SongInfoAsset* third = run.AddChart("third", "short_normal.json", 2.0);
    ASSERT_TRUE(first && second && third);
    DevTool::OverrideAutoPlayForThisRun(true);  // one Sick (350) per song
    run.Start();
    ASSERT_TRUE(run.RunUntilQuit());

    ASSERT_EQ(run.loads.size(), 3u);
    EXPECT_EQ(run.loads[0].chart, first);
    EXPECT_EQ(run.loads[1].chart, second);
    EXPECT_EQ(run.loads[1].queue, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(run.loads[2].chart, third);
    EXPECT_EQ(run.loads[2].queue, (std::vector<std::string>{"third"}));
    EXPECT_TRUE(run.global->SessionData().RemainingSongs.empty());
    EXPECT_TRUE(
        run.log.Contains(LogLevel::Log, "[GameController] | LoadScene | no scene Entry in this build; the run ends"));
    EXPECT_EQ(std::count(run.states.begin(), run.states.end(), GameState::SongEnd), 3);
    EXPECT_EQ(run.log.Count(LogLevel::Error), 0);

    // Each song stores the session's running total under its own key.
    GlobalData progress = run.global->GlobalData();
    EXPECT_EQ(progress.SongGetScore("first_normal"), 350);
    EXPECT_EQ(progress.SongGetScore("second_normal"), 700);
    EXPECT_EQ(progress.SongGetScore("third_normal"), 1050);
    EXPECT_EQ(progress.SongCompletedCountForShowRating(), 3);
    // Each song's best is its own score; the week's best is its completed total.
    EXPECT_EQ(progress.SongGetBest("third", SongSelectionMode::normal), 350);
    EXPECT_EQ(progress.WeekGetBest("week", SongSelectionMode::normal), 1050);
    std::vector<std::string> events;
    for (const FiredEvent& e : run.analytics.events)
        events.push_back(e.name + " " + std::get<std::string>(*e.Parameter("song_name")));
    EXPECT_EQ(events, (std::vector<std::string>{"song_start first_normal", "song_end first_normal",
                                                "song_start second_normal", "song_end second_normal",
                                                "song_start third_normal", "song_end third_normal"}));
}

TEST(GamePlayScene, ASongPlayedAloneRecordsNoWeekTotal) {
    // Its session is titled by the song, which may share its name with a week.
    MatchRun run({"first"});
    ASSERT_TRUE(run.AddChart("first", "short_normal.json", 2.0));
    DevTool::OverrideAutoPlayForThisRun(true);
    run.Start();
    ASSERT_TRUE(run.RunUntilQuit());
    GlobalData progress = run.global->GlobalData();
    EXPECT_EQ(progress.SongGetScore("first_normal"), 350);
    EXPECT_EQ(progress.WeekGetBest("first", SongSelectionMode::normal), 0);
}

TEST(GamePlayScene, ARunThatKeepsNoProgressFinishesItsSongsAndStoresNothing) {
    // As the command line's autoplay leaves it: the match plays on as ever, and the progress stays.
    MatchRun run({"first", "second"});
    ASSERT_TRUE(run.AddChart("first", "short_normal.json", 2.0) && run.AddChart("second", "short_normal.json", 2.0));
    DevTool::OverrideAutoPlayForThisRun(true);
    run.global->SetKeepsProgress(false);
    run.Start();
    ASSERT_TRUE(run.RunUntilQuit());
    EXPECT_EQ(std::count(run.states.begin(), run.states.end(), GameState::SongEnd), 2);
    EXPECT_TRUE(run.global->SessionData().RemainingSongs.empty());
    EXPECT_EQ(run.log.Count(LogLevel::Error), 0);
    GlobalData progress = run.global->GlobalData();
    EXPECT_EQ(progress.SongGetScore("first_normal"), 0);
    EXPECT_EQ(progress.SongGetScore("second_normal"), 0);
    EXPECT_EQ(progress.SongCompletedCountForShowRating(), 0);
    EXPECT_FALSE(StoredSettings::Get()->HasKey("first_normal"));
}

TEST(GamePlayScene, DefeatKeepsTheSongQueuedAndTheRewardedRetryPlaysItAgain) {
    MatchRun run({"lose", "next"});
    SongInfoAsset* lose = run.AddChart("lose", "lose_normal.json", 6.0);
    ASSERT_TRUE(lose && run.AddChart("next", "short_normal.json", 2.0));
    run.Start();
    ASSERT_TRUE(run.RunUntilState(GameState::Die));
    run.engine.RunFrames(kFps);

    EXPECT_EQ(run.global->SessionData().RemainingSongs, (std::vector<std::string>{"lose", "next"}));
    EXPECT_EQ(run.loads.size(), 1u);
    EXPECT_FALSE(run.engine.GetSceneManager().IsLoadPending());
    EXPECT_TRUE(GameController::Instance->deadScreen->IsActiveSelf());
    EXPECT_FALSE(run.settings->HasKey("lose_normal"));
    EXPECT_EQ(run.global->SessionData().SessionScore, 0);
    ASSERT_FALSE(run.analytics.events.empty());
    EXPECT_EQ(run.analytics.events.back().name, "song_result");
    // Both tracks stopped and cleared; the clock no longer publishes.
    EXPECT_EQ(run.Music().clip, nullptr);
    const float diedAt = run.match.songTime();
    run.engine.RunFrames(10);
    EXPECT_EQ(run.match.songTime(), diedAt);

    // The defeat screen's next-track button asks for a rewarded video; watched to its end (headless
    // it plays by itself), it retries.
    GameController::Instance->OnClickNextTrack();
    EXPECT_EQ(test::AdRig::Count("videoads_show"), 0);
    run.engine.StepFrame();
    EXPECT_EQ(test::AdRig::Count("videoads_show"), 1);
    ASSERT_TRUE(run.RunUntil([&] { return run.loads.size() == 2; }));
    EXPECT_EQ(test::AdRig::Count("videoads_finish"), 1);
    EXPECT_EQ(run.loads[1].chart, lose);
    EXPECT_EQ(run.loads[1].queue, (std::vector<std::string>{"lose", "next"}));
    EXPECT_TRUE(run.RunUntilState(GameState::Start));
}

TEST(GamePlayScene, AnInterstitialIsAskedForOnceTheIntervalHasPassed) {
    // The remote configuration's AdsInterval is 10 s; the counter is set as the first song ends.
    const struct {
        float secondsSinceLastShown;
        bool debug;
        std::size_t asked;
    } cases[] = {
        {9.5f, false, 0},
        {10.0f, false, 1},
        {100.0f, true, 0},  // the developer flag IsDebug: never
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsSinceLastShown);
        MatchRun run({"first", "second"});
        ASSERT_TRUE(run.AddChart("first", "short_normal.json", 2.0));
        ASSERT_TRUE(run.AddChart("second", "short_normal.json", 2.0));
        ASSERT_EQ(run.global->FirebaseConfig().config.AdsInterval, 10);
        DevTool::SetIsDebug(c.debug);
        std::int64_t endFrame = -1;
        run.onSongEnd.push_back([&] {
            if (endFrame >= 0) return;
            endFrame = run.engine.GetTime().frameCount;
            GameController::AdsTimeCounter = c.secondsSinceLastShown;
        });
        run.Start();
        ASSERT_TRUE(run.RunUntil([&] { return run.loads.size() == 2; }));
        EXPECT_EQ(static_cast<std::size_t>(test::AdRig::Count("fullads_show_ready")), c.asked);
        // The next song loads at the end of the song's last frame, not after the advertisement.
        EXPECT_EQ(run.loads[1].frame, endFrame);
    }
}

TEST(GamePlayScene, AShownInterstitialRestartsTheCounterWhichThenCountsMatchTime) {
    MatchRun run({"first", "second"});
    ASSERT_TRUE(run.AddChart("first", "short_normal.json", 2.0) && run.AddChart("second", "short_normal.json", 2.0));
    float atSecondEnd = -1;
    run.onSongEnd.push_back([&] {
        if (run.loads.size() == 1)
            GameController::AdsTimeCounter = 10.0f;
        else
            atSecondEnd = GameController::AdsTimeCounter;
    });
    run.Start();
    ASSERT_TRUE(run.RunUntil([&] { return test::AdRig::Count("fullads_show_ready") > 0; }));
    // Asking alone does not restart it; the ad closing after being shown does (headless it closes
    // by itself after its time).
    EXPECT_GE(GameController::AdsTimeCounter, 10.0f);
    ASSERT_TRUE(run.RunUntil([&] { return GameController::AdsTimeCounter == 0.0f; }));
    EXPECT_EQ(test::AdRig::Count("fullads_finish"), 1);
    const std::int64_t shownAt = run.engine.GetTime().frameCount;

    ASSERT_TRUE(run.RunUntilQuit());
    // Every frame of the second match counted, and it was too short for another advertisement.
    const std::int64_t secondEnd = run.engine.GetTime().frameCount;
    EXPECT_EQ(atSecondEnd, static_cast<float>(secondEnd - shownAt) / kFps);
    EXPECT_EQ(test::AdRig::Count("fullads_show_ready"), 1);
}

TEST(GamePlayScene, AMissInThePlayersTurnMutesTheVoiceUntilTheOpponentsTurn) {
    MatchRun run({"voice"});
    ASSERT_TRUE(run.AddChart("voice", "voice_normal.json", 5.0));
    run.Start();
    ASSERT_TRUE(run.RunUntilSongTime(1.0f));
    EXPECT_EQ(run.Voice(), 1.0f);
    // The note at 1.0 s expires unhit in the player's turn.
    ASSERT_TRUE(run.RunUntilSongTime(1.5f));
    ASSERT_EQ(run.Count(InputResult::None, 0, 3), 1);
    EXPECT_EQ(run.Voice(), 0.0f);
    // The opponent's turn begins at 2.0 s.
    ASSERT_TRUE(run.RunUntilSongTime(2.1f));
    EXPECT_EQ(run.Voice(), 1.0f);
    // A miss in the opponent's turn changes nothing.
    run.Tap(0);
    ASSERT_EQ(run.Count(InputResult::Miss, 0, 3), 1);
    EXPECT_EQ(run.Voice(), 1.0f);
    // Back in the player's turn: a hit, a miss, a hit.
    ASSERT_TRUE(run.RunUntilSongTime(3.0f));
    run.Tap(2);
    EXPECT_EQ(run.Voice(), 1.0f);
    ASSERT_TRUE(run.RunUntilSongTime(3.3f));
    run.Tap(1);
    EXPECT_EQ(run.Voice(), 0.0f);
    ASSERT_TRUE(run.RunUntilSongTime(3.6f));
    run.Tap(3);
    EXPECT_EQ(run.Count(InputResult::Sick, 0, 3), 2);
    EXPECT_EQ(run.Voice(), 1.0f);
}

TEST(GamePlayScene, TheOpponentPlaysItsOwnLanesWithoutTouchingScoreOrHealth) {
    // Four opponent notes, the last a 1000 ms hold at 150 BPM (8 hold checks).
    MatchRun run({"opponent"});
    ASSERT_TRUE(run.AddChart("opponent", "opponent_normal.json", 5.0));
    run.Start();
    ASSERT_TRUE(run.RunUntilState(GameState::SongEnd));

    for (int lane = 4; lane <= 7; ++lane) EXPECT_EQ(run.Count(InputResult::Sick, lane, lane), 1) << lane;
    EXPECT_EQ(run.Count(InputResult::Hold, 7, 7), 8);
    EXPECT_EQ(run.judged.size(), 12u) << "only the opponent's hits and hold checks";
    // Only the hold bonus counts for the opponent.
    EXPECT_EQ(run.match.score(), 250);
    EXPECT_EQ(run.match.health(), 1.0f);
    EXPECT_FALSE(run.match.AnyKeyIsDown());
}

TEST(GamePlayScene, PausingAndResumingTwiceFreezesAndContinuesTheSong) {
    MatchRun run({"short"});
    ASSERT_TRUE(run.AddChart("short", "short_normal.json", 2.0));
    DevTool::OverrideAutoPlayForThisRun(true);
    run.Start();
    for (float at : {0.25f, 0.375f}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(run.RunUntilSongTime(at));
        ASSERT_TRUE(GameController::Instance->_btnPause->Click());
        EXPECT_TRUE(GameController::Instance->_pauseScreen->IsActiveSelf());
        const float pausedAt = run.match.songTime();
        run.engine.RunFrames(10);
        EXPECT_EQ(run.match.songTime(), pausedAt);
        EXPECT_FALSE(run.Music().isPlaying());

        GameController::Instance->OnClickResume();
        EXPECT_FALSE(GameController::Instance->_pauseScreen->IsActiveSelf());
        EXPECT_TRUE(run.Music().isPlaying());
        run.engine.RunFrames(4);
        EXPECT_EQ(run.match.songTime(), pausedAt + 4.0f / kFps);
    }
    ASSERT_TRUE(run.RunUntilState(GameState::SongEnd));
    // (A fresh game state already holds ParseSongNote, so the first match's set of it is no change.)
    const std::vector<GameState> expected = {GameState::ParseSongNoteSuccess, GameState::Ready, GameState::Start,
                                             GameState::Pause, GameState::Resume, GameState::Pause, GameState::Resume,
                                             GameState::SongEnd};
    EXPECT_EQ(run.states, expected);
    // The note at 0.5 s, after both pauses, is still met on time.
    EXPECT_EQ(run.Count(InputResult::Sick, 0, 3), 1);
    ASSERT_FALSE(run.judged.empty());
    EXPECT_EQ(run.judged[0].songTime, 0.5f);
}

TEST(GamePlayScene, WarmArrowPoolsMakeNoArrowDuringTheMatch) {
    // Forty notes in each of two lanes, a second apart: at most six arrows of a lane on screen at
    // once, and more arrows over the song than any pool holds, so arrows must be reused.
    constexpr int kNotes = 40;
    std::string player, opponent;
    for (int i = 1; i <= kNotes; ++i) {
        player += (i > 1 ? ", [" : "[") + std::to_string(1000 * i) + ", 0, 0]";
        opponent += (i > 1 ? ", [" : "[") + std::to_string(1000 * i + 500) + ", 1, 0]";
    }
    MatchRun run({"stream"});
    SongInfoAsset* chart = run.charts.Import("stream_normal", R"({"song": "stream", "bpm": 120, "notes": [
        {"mustHitSection": true, "sectionNotes": [)" + player + R"(]},
        {"mustHitSection": false, "sectionNotes": [)" + opponent + "]}]}");
    ASSERT_NE(chart, nullptr);
    chart->inst = AudioClip::Silent("Music", kNotes + 2.0);
    DevTool::OverrideAutoPlayForThisRun(true);
    run.Start();
    auto* pool = run.engine.GetSceneManager().FindObjectOfType<com::vellum::EasyPool>();
    ASSERT_NE(pool, nullptr);
    // Warmed as the scene was built, with room for this chart's lanes.
    for (const char* id : {"FlyingArrow_L", "FlyingArrowGhost_D"}) {
        ASSERT_NE(pool->GetPool(id), nullptr) << id;
        ASSERT_GE(pool->GetPool(id)->createdCount, 6u) << id;
        ASSERT_LT(pool->GetPool(id)->createdCount, static_cast<std::size_t>(kNotes)) << id;
    }
    const std::size_t warm = ArrowPools::CreatedCount(*pool);
    ASSERT_TRUE(run.RunUntilState(GameState::SongEnd));
    EXPECT_EQ(run.Count(InputResult::Sick, 0, 0), kNotes);
    EXPECT_EQ(run.Count(InputResult::Sick, 5, 5), kNotes);
    EXPECT_EQ(ArrowPools::CreatedCount(*pool), warm);
}

TEST(GamePlayScene, ASessionSongWithoutAChartEndsTheRunWithAnError) {
    MatchRun run({"ghost"});
    run.Start();
    ASSERT_TRUE(run.RunUntilQuit());
    EXPECT_TRUE(
        run.log.ContainsSubstring(LogLevel::Error, "[GameController] | LoadSongData | no chart for ghost_normal"));
    run.engine.RunFrames(kFps);
    // No timeline was built and no countdown ran.
    EXPECT_EQ(std::count(run.states.begin(), run.states.end(), GameState::ParseSongNoteSuccess), 0);
    EXPECT_EQ(std::count(run.states.begin(), run.states.end(), GameState::Ready), 0);
    EXPECT_TRUE(run.judged.empty());
    EXPECT_EQ(run.global->SessionData().RemainingSongs, std::vector<std::string>{"ghost"});
}

// Music that is there but does not decode leaves the chart without a clip: the match must not
// wait for a song clock that never starts, and the menus learn that the song cannot be played.
TEST(GamePlayScene, ASongWhoseMusicCannotBePlayedLeavesTheMatchAndIsMarkedUnavailable) {
    MatchRun run({"mute"});
    SongInfoAsset* chart = run.AddChart("mute", "short_normal.json", 2.0);
    ASSERT_TRUE(chart);
    chart->inst = nullptr;
    run.Start();
    ASSERT_TRUE(run.RunUntilQuit());
    EXPECT_TRUE(run.log.ContainsSubstring(LogLevel::Error, "the music of mute_normal cannot be played"));
    EXPECT_EQ(std::count(run.states.begin(), run.states.end(), GameState::Ready), 0);
    EXPECT_EQ(run.global->SongUnavailableReason("mute"), "its music cannot be played");
}

}  // namespace
}  // namespace bopper
