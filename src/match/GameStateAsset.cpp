// Running the callbacks of the state just entered.
#include "match/GameStateAsset.h"

namespace bopper {

void GameStateAsset::RemoveListener(GameState s, const Callback& callback) {
    if (auto it = _gsListener.find(static_cast<std::int32_t>(s)); it != _gsListener.end()) it->second.Remove(callback);
}

void GameStateAsset::TriggerChange(bool bubble) {
    IntAsset::TriggerChange(bubble);
    if (auto it = _gsListener.find(_value); it != _gsListener.end()) it->second.Invoke();
}

}  // namespace bopper
