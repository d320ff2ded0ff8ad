// The match state's rules: health and defeat, the reset, song-time and key listeners.
#include "match/MatchDataAsset.h"

#include "engine/log/Log.h"
#include "variables/VEvent.h"

namespace bopper {

// Holds a match's running values in one record and routes listeners to the assets that change.
// ResetMatch creates the record if it is missing; until one exists the setters drop their writes.
// Song-time listeners attach to a child asset and key listeners to each lane's own asset, so
// RemoveAllListeners has to visit both.
const reflect::ClassInfo<MatchData>& MatchData::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<MatchData> info{
        Field("state", &MatchData::state),
        Field("score", &MatchData::score),
        Field("health", &MatchData::health),
        Field("songTime", &MatchData::songTime),
    };
    return info;
}

void MatchDataAsset::SetSongTime(float time) {
    if (!_value) return;
    _value->songTime = time;
    FinishEditValueDirectly();
}

std::optional<double> MatchDataAsset::SongTimeAt(double clockTime) const {
    if (!HasEventTime(clockTime) || !HasEventTime(_songClock.clockTime)) return std::nullopt;
    const double since = clockTime - _songClock.clockTime;
    if (since > kMaxClockLead) return std::nullopt;
    return _songClock.songTime + since * _songClock.rate;
}

void MatchDataAsset::SetScore(std::int32_t value) {
    if (!_value) return;
    _value->score = value;
    FinishEditValueDirectly();
}

void MatchDataAsset::SetHealth(float value) {
    if (!_value) return;
    _value->health = value;
    // The value is stored unclamped, and the state is set on each write at 0 or below, not just on
    // the first.
    if (value <= 0 && gameState) gameState->SetState(GameState::Die);
    FinishEditValueDirectly();
}

void MatchDataAsset::ResetMatch(bool dispatchEvent) {
    if (!_value) _value = std::make_shared<MatchData>();
    _value->score = 0;
    _value->health = 1;
    _value->songTime = 0;
    _songClock = {};
    if (dispatchEvent) FinishEditValueDirectly();
}

ember::va2::VAsset* MatchDataAsset::SongTimeChild() {
    static const std::string id = "songTime";
    return container.GetChild(id);
}

void MatchDataAsset::AddSongTimeListener(const SongTimeCallback& callback) {
    ember::va2::VAsset* child = SongTimeChild();
    if (!child || !child->onChange) {
        Log::Error("[MatchDataAsset] | AddSongTimeListener | no songTime child with a change event on " + Name());
        return;
    }
    // The change event carries no value, so the wrapper reads the song time when it fires.
    // Wrapping keeps the caller's identity on the listener.
    child->onChange->AddListener(ember::va2::VEvent::Callback::Wrap(callback, [this, callback] { callback(songTime()); }));
}

void MatchDataAsset::AddListener_KeyInput(const KeyStatusCallback& onKeyStatus) {
    for (int lane = 0; lane < LaneCount; ++lane) {
        KeyInputAsset* key = keyInputs[lane];
        if (!key || !key->onChange) {
            Log::Error("[MatchDataAsset] | AddListener_KeyInput | lane " + std::to_string(lane) + " has no key asset");
            // Only this lane goes without a listener; the others are still connected.
            continue;
        }
        // Each lane's key has its own event, so the caller's identity is enough for each.
        key->onChange->AddListener(
            ember::va2::VEvent::Callback::Wrap(onKeyStatus, [onKeyStatus, key, lane] { onKeyStatus(lane, key->isDown()); }));
    }
}

bool MatchDataAsset::AnyKeyIsDown() const {
    for (const KeyInputAsset* key : keyInputs)
        if (key && key->isDown()) return true;
    return false;
}

// Clears these events for all subscribers, not just one component's. The judgement, turn and game
// state events keep their listeners.
void MatchDataAsset::RemoveAllListeners() {
    if (ember::va2::VAsset* child = SongTimeChild(); child && child->onChange) child->onChange->RemoveAllListener();
    for (KeyInputAsset* key : keyInputs)
        if (key && key->onChange) key->onChange->RemoveAllListener();
}

}  // namespace bopper
