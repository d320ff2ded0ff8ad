// PlayOptionsMenu: the play options page's values, each stored under its key when changed.
#include "menus/PlayOptionsMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "match/PlayerOptions.h"
#include "services/StoredSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bopper {
namespace {

constexpr Color kInUse{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kNotInUse{1.0f, 1.0f, 1.0f, 0.4f};

// The stored value moved by whole steps: a value between steps first goes to the nearest one.
float Stepped(float now, float step, int steps, float least, float most) {
    const float next = (std::round(now / step) + static_cast<float>(steps)) * step;
    return std::clamp(next, least, most);
}

bool SwitchOn(const PlayerOptions& o, std::string_view key) {
    if (key == PlayerOptions::kConstantScroll) return o.constantScroll;
    if (key == PlayerOptions::kDownscroll) return o.downscroll;
    if (key == PlayerOptions::kGhostTapping) return o.ghostTapping;
    if (key == PlayerOptions::kJudgeAtEventTime) return o.judgeAtEventTime;
    if (key == PlayerOptions::kJudgementNearTargets) return o.judgementNearTargets;
    if (key == PlayerOptions::kOffsetMs) return o.offsetMs;
    if (key == PlayerOptions::kHitErrorBar) return o.hitErrorBar;
    return false;
}

}  // namespace

std::string PlayOptionsMenu::SpeedText(float speed) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f\u00d7", static_cast<double>(speed));
    return text;
}

std::string PlayOptionsMenu::TimeText(float ms) { return std::to_string(static_cast<int>(std::lround(ms))) + " ms"; }

void PlayOptionsMenu::Awake() {
    const auto bind = [this](Button* button, void (PlayOptionsMenu::*step)(int), int steps) {
        if (!button) return;
        button->onClick.Add(
            Delegate<void()>::FromCallable(this, button, [this, step, steps] { (this->*step)(steps); }, Token()));
    };
    bind(scrollSpeed.down, &PlayOptionsMenu::StepScrollSpeed, -1);
    bind(scrollSpeed.up, &PlayOptionsMenu::StepScrollSpeed, 1);
    bind(scrollTime.down, &PlayOptionsMenu::StepScrollTime, -1);
    bind(scrollTime.up, &PlayOptionsMenu::StepScrollTime, 1);
    for (Switch& s : switches) {
        if (!s.toggle) continue;
        const std::string_view key = s.key;
        s.toggle->onValueChanged.Add(
            Delegate<void(bool)>::FromCallable(this, s.toggle, [this, key](bool on) { SetSwitch(key, on); }, Token()));
    }
    if (back) back->onClick.Add(Listener<&PlayOptionsMenu::Close>());
    if (focus) focus->onFocusChanged.Add(Listener<&PlayOptionsMenu::OnFocusChanged>());
}

void PlayOptionsMenu::Open() {
    GetSceneObject().SetActive(true);
    Refresh();
    ShowHint(focus ? focus->Focused() : nullptr);
}

void PlayOptionsMenu::Close() { GetSceneObject().SetActive(false); }

bool PlayOptionsMenu::IsOpen() const { return GetSceneObject().IsActiveInHierarchy(); }

void PlayOptionsMenu::StepScrollSpeed(int steps) {
    const float next = Stepped(PlayerOptions::Stored().scrollSpeed, kSpeedStep, steps, PlayerOptions::kMinScrollSpeed,
                               PlayerOptions::kMaxScrollSpeed);
    StoredSettings::SetFloat(PlayerOptions::kScrollSpeed, next);
    Log::Info("[PlayOptionsMenu] | scroll speed " + SpeedText(next));
    Refresh();
}

void PlayOptionsMenu::StepScrollTime(int steps) {
    const float next = Stepped(PlayerOptions::Stored().scrollTimeMs, kTimeStep, steps, PlayerOptions::kMinScrollTimeMs,
                               PlayerOptions::kMaxScrollTimeMs);
    StoredSettings::SetFloat(PlayerOptions::kScrollTimeMs, next);
    Log::Info("[PlayOptionsMenu] | scroll time " + TimeText(next));
    Refresh();
}

void PlayOptionsMenu::SetSwitch(std::string_view key, bool on) {
    StoredSettings::SetInt(key, on ? 1 : 0);
    Log::Info("[PlayOptionsMenu] | " + std::string(key) + (on ? " on" : " off"));
    Refresh();
}

void PlayOptionsMenu::Refresh() {
    const PlayerOptions o = PlayerOptions::Stored();
    if (scrollSpeed.value) {
        scrollSpeed.value->text = SpeedText(o.scrollSpeed);
        scrollSpeed.value->color = o.constantScroll ? kNotInUse : kInUse;
    }
    if (scrollTime.value) {
        scrollTime.value->text = TimeText(o.scrollTimeMs);
        scrollTime.value->color = o.constantScroll ? kInUse : kNotInUse;
    }
    for (const Switch& s : switches)
        if (s.toggle) s.toggle->SetIsOnWithoutNotify(SwitchOn(o, s.key));
}

void PlayOptionsMenu::ShowHint(const Component* element) {
    if (!hint) return;
    for (const auto& [component, text] : hints) {
        if (component != element) continue;
        hint->text = text;
        return;
    }
    hint->text.clear();
}

}  // namespace bopper
