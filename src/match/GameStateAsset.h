// GameStateAsset: the match's game state, an int asset holding a GameState, with
// callbacks per state that run, in the order added, whenever the state is entered.
#pragma once

#include "engine/events/ListenerList.h"
#include "match/MatchTypes.h"
#include "variables/NumberAssets.h"

#include <map>

namespace bopper {

class GameStateAsset : public ember::va2::IntAsset {
public:
    using Callback = Delegate<void()>;

    std::map<std::int32_t, ListenerList<void()>> _gsListener;

    std::int32_t state() const { return _value; }
    // A set to the current state does nothing; another reports the change, then runs the
    // new state's callbacks (synchronously: a state set by a callback nests inside).
    void SetState(std::int32_t s) { SetValue(s); }
    void SetState(GameState s) { SetValue(static_cast<std::int32_t>(s)); }
    GameState Current() const { return static_cast<GameState>(_value); }

    // Appends `callback` to state `s` (moving it to the end if it was there already).
    void AddListener(GameState s, const Callback& callback) { _gsListener[static_cast<std::int32_t>(s)].Add(callback); }
    void RemoveListener(GameState s, const Callback& callback);
    // Empties every state's list. The lists themselves stay, so a callback may call this
    // while its own state's list is running.
    void RemoveAllListener() {
        for (auto& entry : _gsListener) entry.second.Clear();
    }

    void TriggerChange(bool bubble) override;

    std::string_view TypeName() const override { return "GameStateAsset"; }
};

}  // namespace bopper
