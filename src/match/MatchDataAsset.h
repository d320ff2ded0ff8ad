// MatchDataAsset: the shared state of a match. It holds the running values (score,
// health, song time, the song clock's reading) and points to the other shared assets of the match: the chart,
// the game state, the stage, the tempo, the eight lane keys and the two match events.
// Components subscribe to these when created and never call each other.
#pragma once

#include "engine/input/InputEvents.h"
#include "match/BPMInfoAsset.h"
#include "match/GameStateAsset.h"
#include "match/KeyInputAsset.h"
#include "match/MatchEvents.h"
#include "match/PlayerOptions.h"
#include "match/SongInfoAsset.h"
#include "variables/VClassAssetT.h"

#include <array>
#include <cstdint>
#include <optional>

namespace bopper {

class ThemeInfoAsset;

struct MatchData {
    std::int32_t state = 0;  // not used by the match logic (see the gameState asset)
    std::int32_t score = 0;  // may go below 0
    float health = 1;        // 0 to 2; 0 loses the match
    float songTime = 0;      // seconds: the music's position, published every frame

    static const reflect::ClassInfo<MatchData>& Reflection();
};

// A reading of the song clock: the song time it gave, when it was taken (seconds on the clock the
// platform stamps input events with) and how many song seconds pass in one second of that clock
// (the practice rate; 0 while the music stands). No reading has no clock time (NaN).
struct SongClock {
    double songTime = 0.0;
    double clockTime = kNoEventTime;
    double rate = 0.0;
};

class MatchDataAsset : public ember::va2::VClassAssetT<MatchData> {
public:
    using SongTimeCallback = Delegate<void(float)>;
    using KeyStatusCallback = Delegate<void(int, bool)>;

    static constexpr int LaneCount = 8;

    SongInfoAsset* songInfo = nullptr;  // replaced by the match flow at every match start
    GameStateAsset* gameState = nullptr;
    ThemeInfoAsset* theme = nullptr;
    BPMInfoAsset* bpm = nullptr;
    std::array<KeyInputAsset*, LaneCount> keyInputs{};  // 0-3 the player's lanes, 4-7 the opponent's
    PlayerTurnEvent* playerTurn = nullptr;
    NoteInputAccuracyEvent* noteInputAccuracy = nullptr;
    // The player's offsets and play options for this match (the scene reads them from the stored
    // settings when it is built); the defaults play the rules as they stand.
    PlayerOptions options;

    float songTime() const { return _value ? _value->songTime : 0.0f; }
    // Writes the song time and notifies; song-time listeners hear only a real change.
    void SetSongTime(float time);

    // The frame's song clock, published with the song time while presses are judged at their
    // event's time (options.judgeAtEventTime); no reading otherwise, before the song's first frame
    // and while the clock stands (paused, the focus lost, the song over).
    const SongClock& songClock() const { return _songClock; }
    void SetSongClock(const SongClock& clock) { _songClock = clock; }
    // A clock time further than this past the reading is not believed (a stamp from another clock).
    static constexpr double kMaxClockLead = 1.0;
    // The song time at `clockTime` by the reading: its song time moved on at its rate. None without
    // a reading, for an event without a time, or past kMaxClockLead after the reading.
    std::optional<double> SongTimeAt(double clockTime) const;
    std::int32_t score() const { return _value ? _value->score : 0; }
    void SetScore(std::int32_t value);
    float health() const { return _value ? _value->health : 0.0f; }
    // Writes the health; at 0 or less sets the game state to Die first, then notifies,
    // so the Die reactions run before the health listeners hear of it.
    void SetHealth(float value);

    // Score 0, health 1, song time 0, no song clock reading; notifies only if `dispatchEvent`.
    void ResetMatch(bool dispatchEvent);

    // `callback` hears every change of the song time.
    void AddSongTimeListener(const SongTimeCallback& callback);
    // `onKeyStatus(lane, isDown)` hears every key change; lane is the key's position.
    void AddListener_KeyInput(const KeyStatusCallback& onKeyStatus);
    bool AnyKeyIsDown() const;
    // Removes every song-time and key listener (before leaving the match scene).
    void RemoveAllListeners();

    std::string_view TypeName() const override { return "MatchDataAsset"; }

private:
    ember::va2::VAsset* SongTimeChild();

    SongClock _songClock;
};

}  // namespace bopper
