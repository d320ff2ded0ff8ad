// The match state: health and defeat, the reset, the game state's callbacks, the keys.
#include "engine/log/Log.h"
#include "scenes/MatchAssets.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// Drives the match assets directly, with no engine, scene or timeline, and compares what the
// listeners heard with the exact sequence expected. The test framework builds a new fixture for
// each test, so health, state, keys and listeners start fresh. Note() makes listeners that append
// a label to the shared `events`, so one vector shows how often callbacks ran and in which order,
// across different sources. Tests that need the value passed along use a lambda writing to a local
// vector instead.
struct MatchState : ::testing::Test {
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    std::vector<std::string> events;
    std::vector<std::unique_ptr<char>> keys;  // one identity per recorder

    // Listeners count as the same when their identity matches, so each call takes a new address:
    // two calls give two listeners even for equal labels, while a copy of one returned delegate
    // stays the same listener. `keys` owns the addresses for the fixture's lifetime, which keeps
    // them from being reused.
    Delegate<void()> Note(std::string label) {
        keys.push_back(std::make_unique<char>());
        return Delegate<void()>::FromCallable(this, keys.back().get(), [this, label] { events.push_back(label); });
    }
};

TEST_F(MatchState, HealthAtZeroEntersDieOnceAndBeforeTheHealthListenersHear) {
    match.gameState->SetState(GameState::Start);
    match.gameState->AddListener(GameState::Die, Note("die"));
    store.Find<ember::va2::VAsset>("MatchData.health")->onChange->AddListener(Note("health"));

    match.SetHealth(-0.01f);
    EXPECT_EQ(match.gameState->Current(), GameState::Die);
    EXPECT_EQ(events, (std::vector<std::string>{"die", "health"}));
    // Health is set again while the state is already Die: the state is not entered a second time,
    // so only "health" is added.
    match.SetHealth(0);
    EXPECT_EQ(events, (std::vector<std::string>{"die", "health", "health"}));
}

TEST_F(MatchState, ResetNotifiesTheSongTimeListenersOnlyOfARealChange) {
    std::vector<float> heard;
    auto listener = Delegate<void(float)>::FromCallable(this, nullptr, [&](float t) { heard.push_back(t); });
    match.AddSongTimeListener(listener);
    match.AddSongTimeListener(listener);  // once only
    match.SetSongTime(93.2f);
    match.SetScore(40);
    match.ResetMatch(true);
    EXPECT_EQ(heard, (std::vector<float>{93.2f, 0.0f}));
    EXPECT_EQ(match.score(), 0);
    EXPECT_EQ(match.health(), 1.0f);
    // The song time is already 0 here, so this second reset has no change to announce and the
    // count stays at 2.
    match.ResetMatch(true);
    EXPECT_EQ(heard.size(), 2u);
    // Without dispatching, the children stay stale until the next notifying set.
    match.SetSongTime(5);
    // The reset writes 0 without telling anyone, so the last value heard is still 5 until the
    // score is set below.
    match.ResetMatch(false);
    EXPECT_EQ(heard.back(), 5.0f);
    match.SetScore(7);  // any notifying set announces the song time written since
    EXPECT_EQ(heard, (std::vector<float>{93.2f, 0.0f, 5.0f, 0.0f}));
}

TEST_F(MatchState, StateCallbacksRunOncePerEntryWithoutDuplicates) {
    auto onPause = Note("pause");
    match.gameState->AddListener(GameState::Pause, onPause);
    match.gameState->AddListener(GameState::Pause, onPause);
    match.gameState->AddListener(GameState::Pause, Note("pause2"));
    match.gameState->SetState(GameState::Pause);
    match.gameState->SetState(GameState::Pause);
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "pause2"}));
    // Adding a listener that is already there does not double it but changes its turn: the next
    // entry gives "pause2", "pause" instead of "pause", "pause2".
    match.gameState->AddListener(GameState::Pause, onPause);  // moves to the end
    match.gameState->SetState(GameState::Resume);
    match.gameState->SetState(GameState::Pause);
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "pause2", "pause2", "pause"}));
    match.gameState->RemoveListener(GameState::Pause, onPause);
    match.gameState->RemoveAllListener();
    // Leaving Pause first makes the next set a real entry. Setting Pause while in Pause calls
    // nobody, so the count would stay at 4 even with listeners attached.
    match.gameState->SetState(GameState::Start);
    match.gameState->SetState(GameState::Pause);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(MatchState, StateSetInsideACallbackNests) {
    match.gameState->AddListener(GameState::ParseSongNoteSuccess, Delegate<void()>::FromCallable(this, nullptr, [this] {
        events.push_back("success:begin");
        // SetState calls its listeners before it returns, so "ready" lands between the two labels
        // rather than after "success:end".
        match.gameState->SetState(GameState::Ready);
        events.push_back("success:end");
    }));
    match.gameState->AddListener(GameState::Ready, Note("ready"));
    match.gameState->SetState(GameState::ParseSongNoteSuccess);
    EXPECT_EQ(events, (std::vector<std::string>{"success:begin", "ready", "success:end"}));
}

TEST_F(MatchState, KeysReportTheirLanePositionAndRefuseRepeatedPresses) {
    LogCapture log;
    std::vector<std::pair<int, bool>> heard;
    match.AddListener_KeyInput(Delegate<void(int, bool)>::FromCallable(this, nullptr, [&](int lane, bool down) {
        heard.emplace_back(lane, down);
    }));
    match.keyInputs[6]->_value->keyIndex = 99;  // the authored number is not what listeners get
    match.keyInputs[6]->OnKeyDown();
    EXPECT_TRUE(match.AnyKeyIsDown());
    match.keyInputs[6]->OnKeyDown();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Already down? KeyInput.OpponentUp"));
    match.keyInputs[6]->OnKeyUp();
    // Key 1 was not pressed, so its release is only a warning. Of the four calls on keys 6 and 1,
    // just the first press and its release reach the listener.
    match.keyInputs[1]->OnKeyUp();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Already up? KeyInput.Down"));
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{6, true}, {6, false}}));
    EXPECT_FALSE(match.AnyKeyIsDown());

    match.RemoveAllListeners();
    match.keyInputs[0]->OnKeyDown();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(MatchState, JudgementEventCarriesLaneAndNote) {
    SectionNote note;
    std::vector<InputResult> results;
    match.noteInputAccuracy->AddListener(Delegate<void()>::FromCallable(this, nullptr, [&] {
        results.push_back(match.noteInputAccuracy->data);
        // Checked inside the callback, because the lane must already be written when the listeners
        // run.
        EXPECT_EQ(match.noteInputAccuracy->key, 2);
    }));
    match.noteInputAccuracy->Publish(2, &note, InputResult::Sick);
    // The same judgement twice in a row is two events: publishing does not compare with the
    // previous value, unlike the song time.
    match.noteInputAccuracy->Publish(2, &note, InputResult::Sick);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(match.noteInputAccuracy->note, &note);
}

}  // namespace
}  // namespace bopper
