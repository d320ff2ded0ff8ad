// LaneKeyInput: the player's four lanes from the keyboard and game controllers during a match.
// A bound key or button presses its lane's key (match.keyInputs[lane]); a lane held by several
// (a key, the d-pad, a finger on its screen button) is pressed once and let go when the last of them lets go; key repeats are
// ignored. New presses are taken only while the lane buttons take them (the song is playing, not
// paused and not lost), and whatever it holds is let go when that stops, when it is disabled and
// when the application loses its focus. Escape, or a controller's Back or Start, pauses the match
// as the pause button does, when the pause button could be clicked; pressed again in the pause,
// it resumes, so a controller alone can carry on.
//
// Holds: the match state, the match flow (for the lane buttons, the pause button and pausing),
// the lane bindings (read from the stored settings when created).
// Subscribes (when created, until destroyed): the input system's keys and controller buttons; the
// match scene routes the lane buttons' presses here too.
// Publishes: presses and releases of the player's lane keys, each press with the time of the input
// event that made it (KeyInputAsset::PressTime).
#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputEvents.h"
#include "engine/input/KeyBindings.h"

#include <array>
#include <cstdint>

namespace bopper {

class GameController;
class MatchDataAsset;
class SceneObject;

class LaneKeyInput : public Component {
public:
    MatchDataAsset* match = nullptr;
    // May be absent: then every press is taken and nothing pauses.
    GameController* game = nullptr;
    KeyBindings bindings;

    // A lane's on-screen button (its pointers, counted by the button) holds the lane like one
    // more key, so a finger and a key on one lane press it once and release it with the last.
    // Taken whenever the button reports it: the button is only pressable while presses count.
    // `time`: when the pointer went down (PointerHandler::DownTime).
    void HoldFromScreen(int lane, double time = kNoEventTime);
    void LetFromScreen(int lane);

    bool IsHeld(int lane) const;
    // How many keys and buttons hold the lane.
    int HolderCount(int lane) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { ReleaseAll(); }
    void OnApplicationFocus(bool hasFocus) override;
    // The input system outlives every match: its lists are not left to fill with dead listeners.
    void OnDestroy() override;

private:
    // More holders of one lane than this are not counted (nobody has that many hands).
    static constexpr int kMaxHolders = 8;
    struct Lane {
        std::array<std::uint32_t, kMaxHolders> holders{};
        int count = 0;
        // This component pressed the lane key (not a finger before it).
        bool pressed = false;
    };

    void OnKey(const KeyEvent& event);
    void OnControllerButton(const ControllerButtonEvent& event);
    void Hold(int lane, std::uint32_t source, double time);
    void Let(int lane, std::uint32_t source);
    void Release(int lane);
    void ReleaseAll();
    void PauseOrResume();
    bool TakesPresses(int lane) const;

    std::array<Lane, KeyBindings::kLaneCount> _lanes{};
};

// Adds the component to `host` (in the match scene, beside the match flow), wired to the match.
LaneKeyInput& AddLaneKeyInput(SceneObject& host, MatchDataAsset& match, GameController& game);

}  // namespace bopper
