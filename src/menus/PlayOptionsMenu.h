// PlayOptionsMenu: the controller of the play options page, a panel over the settings screen
// opened from its "Play options" button. It shows the stored play options (PlayerOptions) and
// stores each change the moment it is made, under its own key only, for the next match: the
// scroll speed (a multiplier of the arrows' speed, kSpeedStep steps from 0.25× to 4×), constant
// scroll and its time on screen (kTimeStep ms steps from 200 to 3000 ms), downscroll, ghost
// tapping, judging presses at the time they happen, the judgement near the targets, the
// early/late offset in ms and the hit-error bar. The value of the scroll row not in use (the
// multiplier under constant scroll, the time without it) is drawn dimmed. A line at the bottom
// describes the focused row.
//
// Holds (set by the scene; the panel binds its buttons when first shown): the value label and the
// down and up buttons of the speed and time rows; one toggle per switch; the hint label; the back
// button; `focus`, the panel's focus scope, and the hint text of each focusable element.
// Stored: "play.scrollSpeed", "play.scrollTimeMs" (floats), "play.constantScroll",
// "play.downscroll", "play.ghostTapping", "judge.atEventTime", "hud.judgementNearTargets",
// "hud.offsetMs", "hud.hitErrorBar" (0 or 1).
// Subscribes (when first shown, until destroyed): the toggles, the buttons and the focus's changes.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bopper {

class Button;
class FocusScope;
class Text;
class Toggle;

class PlayOptionsMenu : public Component {
public:
    static constexpr float kSpeedStep = 0.25f;
    static constexpr float kTimeStep = 50.0f;

    struct StepRow {
        Text* value = nullptr;
        Button* down = nullptr;
        Button* up = nullptr;
    };
    // One switch: its toggle and the stored key it writes.
    struct Switch {
        Toggle* toggle = nullptr;
        std::string_view key;
    };

    StepRow scrollSpeed;
    StepRow scrollTime;
    std::vector<Switch> switches;
    Text* hint = nullptr;
    Button* back = nullptr;
    FocusScope* focus = nullptr;
    std::vector<std::pair<const Component*, std::string>> hints;

    // Shows the panel with the stored values; Close hides it.
    void Open();
    void Close();
    bool IsOpen() const;

    // Moves the scroll speed by `steps` kSpeedStep steps, or the scroll time by kTimeStep ms
    // steps, clamped to their ranges; stored at once.
    void StepScrollSpeed(int steps);
    void StepScrollTime(int steps);
    // Stores switch `key` ("play.downscroll", ...).
    void SetSwitch(std::string_view key, bool on);

    // What a row shows: "1.25×", "600 ms".
    static std::string SpeedText(float speed);
    static std::string TimeText(float ms);

protected:
    void Awake() override;

private:
    void Refresh();
    void OnFocusChanged(Component& element) { ShowHint(&element); }
    void ShowHint(const Component* element);
};

}  // namespace bopper
