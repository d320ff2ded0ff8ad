// LaneKeyInput: bound keys and buttons holding the lanes, and pausing from the keyboard or a controller.
#include "match/LaneKeyInput.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "match/GameController.h"
#include "match/KeyInputAsset.h"
#include "match/MatchDataAsset.h"
#include "services/StoredSettings.h"

#include <algorithm>

namespace bopper {
namespace {

// Every key and every controller's button is a source of its own, so one lane can count them.
std::uint32_t SourceOf(Key key) { return static_cast<std::uint32_t>(key); }
// Controller 1 with button value 3 gives 0x10103 and controller 2 gives 0x10203, so the same
// button on both can hold one lane and each release finds its own entry.
std::uint32_t SourceOf(const ControllerButtonEvent& e) {
    return 0x10000u | (static_cast<std::uint32_t>(e.controllerId & 0xFFF) << 8) | static_cast<std::uint32_t>(e.button);
}

// The lane's screen button, whatever pointers hold it, as one source.
constexpr std::uint32_t kScreenSource = 0x80000000u;

bool ValidLane(int lane) { return lane >= 0 && lane < KeyBindings::kLaneCount; }

}  // namespace

void LaneKeyInput::HoldFromScreen(int lane, double time) {
    if (match && ValidLane(lane)) Hold(lane, kScreenSource, time);
}

void LaneKeyInput::LetFromScreen(int lane) {
    if (match && ValidLane(lane)) Let(lane, kScreenSource);
}

// Awake reads neither the match nor the game, so it does not matter whether it runs before these
// two are set.
LaneKeyInput& AddLaneKeyInput(SceneObject& host, MatchDataAsset& match, GameController& game) {
    auto& input = host.AddComponent<LaneKeyInput>();
    input.match = &match;
    input.game = &game;
    return input;
}

void LaneKeyInput::Awake() {
    bindings.Load(StoredSettings::Get());
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Add(Listener<&LaneKeyInput::OnKey>());
    input.onControllerButton.Add(Listener<&LaneKeyInput::OnControllerButton>());
}

void LaneKeyInput::OnDestroy() {
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Remove(Listener<&LaneKeyInput::OnKey>());
    input.onControllerButton.Remove(Listener<&LaneKeyInput::OnControllerButton>());
}

bool LaneKeyInput::IsHeld(int lane) const { return HolderCount(lane) > 0; }

int LaneKeyInput::HolderCount(int lane) const {
    return lane >= 0 && lane < KeyBindings::kLaneCount ? _lanes[static_cast<std::size_t>(lane)].count : 0;
}

void LaneKeyInput::OnKey(const KeyEvent& event) {
    if (!IsActiveAndEnabled() || event.repeat) return;
    if (KeyBindings::IsPauseKey(event.key)) {
        if (event.down) PauseOrResume();
        return;
    }
    const int lane = bindings.LaneOf(event.key);
    if (lane < 0) return;
    if (event.down) {
        if (TakesPresses(lane)) Hold(lane, SourceOf(event.key), event.time);
    } else {
        Let(lane, SourceOf(event.key));
    }
}

void LaneKeyInput::OnControllerButton(const ControllerButtonEvent& event) {
    if (!IsActiveAndEnabled()) return;
    if (KeyBindings::IsPauseButton(event.button)) {
        if (event.down) PauseOrResume();
        return;
    }
    const int lane = bindings.LaneOf(event.button);
    if (lane < 0) return;
    if (event.down) {
        if (TakesPresses(lane)) Hold(lane, SourceOf(event), event.time);
    } else {
        Let(lane, SourceOf(event));
    }
}

// Needs a lane already in range, since it indexes the key assets directly. A missing game state,
// game or button does not block the press; a missing key asset does, which also keeps Hold from
// using a null key on this path.
bool LaneKeyInput::TakesPresses(int lane) const {
    if (!match || !match->keyInputs[static_cast<std::size_t>(lane)]) return false;
    if (match->gameState) {
        const GameState state = match->gameState->Current();
        if (state == GameState::Pause || state == GameState::Die || state == GameState::SongEnd) return false;
    }
    if (game && lane < static_cast<int>(game->inputButtons.size())) {
        if (const Button* button = game->inputButtons[static_cast<std::size_t>(lane)]) return button->IsClickable();
    }
    return true;
}

void LaneKeyInput::Hold(int lane, std::uint32_t source, double time) {
    Lane& l = _lanes[static_cast<std::size_t>(lane)];
    const auto end = l.holders.begin() + l.count;
    if (std::find(l.holders.begin(), end, source) != end || l.count == kMaxHolders) return;
    l.holders[static_cast<std::size_t>(l.count++)] = source;
    if (l.count > 1) return;
    KeyInputAsset* key = match->keyInputs[static_cast<std::size_t>(lane)];
    // A finger on the lane button may hold it already; then the finger lets it go.
    l.pressed = !key->isDown();
    if (l.pressed) key->OnKeyDown(time);
}

void LaneKeyInput::Let(int lane, std::uint32_t source) {
    Lane& l = _lanes[static_cast<std::size_t>(lane)];
    const auto end = l.holders.begin() + l.count;
    const auto at = std::find(l.holders.begin(), end, source);
    // Reached when the press was refused or Release has already emptied the lane.
    if (at == end) return;
    *at = l.holders[static_cast<std::size_t>(--l.count)];
    // The last entry has filled the gap, as order has no meaning here: with A, B, C held, letting
    // A go leaves C, B and a count of 2. The lane key goes up only at 0.
    if (l.count == 0) Release(lane);
}

// Forgets every holder at once, whatever the count, so their own later releases do nothing.
// Calling it on an empty lane is harmless.
void LaneKeyInput::Release(int lane) {
    Lane& l = _lanes[static_cast<std::size_t>(lane)];
    l.count = 0;
    if (!l.pressed) return;
    // Cleared before the key goes up, so listeners of that change already find the lane free.
    l.pressed = false;
    KeyInputAsset* key = match ? match->keyInputs[static_cast<std::size_t>(lane)] : nullptr;
    // Something else may have released the key meanwhile; the check avoids the "Already up?"
    // warning.
    if (key && key->isDown()) key->OnKeyUp();
}

void LaneKeyInput::ReleaseAll() {
    for (int lane = 0; lane < KeyBindings::kLaneCount; ++lane) Release(lane);
}

void LaneKeyInput::Update() {
    // Presses end when the lanes stop taking them (paused, lost, the song over).
    for (int lane = 0; lane < KeyBindings::kLaneCount; ++lane) {
        // A key still physically held does not press the lane again after a resume: its holder is
        // gone and its repeats are ignored, so it needs a fresh press.
        if (_lanes[static_cast<std::size_t>(lane)].count > 0 && !TakesPresses(lane)) Release(lane);
    }
}

void LaneKeyInput::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) ReleaseAll();
}

void LaneKeyInput::PauseOrResume() {
    if (!game || !match || !match->gameState) return;
    const GameState state = match->gameState->Current();
    // Resuming does not ask the pause button, which matters only for starting a pause.
    if (state == GameState::Pause) {
        game->OnClickResume();
        return;
    }
    const bool playing = state == GameState::Start || state == GameState::Resume;
    if (!playing || (game->_btnPause && !game->_btnPause->IsClickable())) return;
    // Lanes are let go while the state is still playing, so key listeners hear the releases before
    // the pause begins.
    ReleaseAll();
    game->OnClickPause();
}

}  // namespace bopper
