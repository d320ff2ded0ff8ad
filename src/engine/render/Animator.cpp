// Animator: state switching, the fallback to the default state and frame advance.
#include "engine/render/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {

namespace {
// Absorbs the rounding of summed frame times, so a frame due exactly at a frame boundary is not late.
constexpr double kFrameEpsilon = 1e-6;
}  // namespace

// Drops the current state before anything is entered, because a state index only has meaning
// within the controller it came from. Before Start has run, nothing is entered here and Start
// picks the default state; afterwards the new default begins at once. With a null controller the
// renderer keeps the sprite it last had.
void Animator::SetController(const AnimatorController* controller) {
    _controller = controller;
    _state = kNoState;
    _time = 0.0;
    _frame = -1;
    if (_started && _controller) Enter(IndexOf(_controller->DefaultState()));
}

// Asking for the state already playing restarts it from time 0. False means the requested state
// was not found, even though the default state may now be playing in its place.
bool Animator::Play(std::string_view stateName) {
    if (_controller) {
        if (const AnimatorState* state = _controller->FindState(stateName)) {
            Enter(IndexOf(state));
            return true;
        }
    }
    // Messages are built only here, so playing a known state never allocates.
    const std::string where = "[Animator] | Play | " + GetSceneObject().Name() + " | ";
    const std::string asked = "<" + std::string(stateName) + ">";
    if (!_controller) {
        Log::Warning(where + "no controller, state " + asked + " not played");
        return false;
    }
    const AnimatorState* fallback = _controller->DefaultState();
    if (!fallback) {
        Log::Warning(where + _controller->Name() + " has no states, state " + asked + " not played");
        return false;
    }
    Log::Warning(where + _controller->Name() + " has no state " + asked + ", playing default state <" +
                 fallback->name + ">");
    Enter(IndexOf(fallback));
    return false;
}

const AnimatorState* Animator::CurrentState() const {
    if (!_controller || _state >= _controller->States().size()) return nullptr;
    return &_controller->States()[_state];
}

std::string_view Animator::CurrentStateName() const {
    const AnimatorState* state = CurrentState();
    return state ? std::string_view(state->name) : std::string_view();
}

double Animator::NormalizedTime() const {
    const AnimatorState* state = CurrentState();
    if (!state) return 0.0;
    const double length = state->Length();
    // A state without duration would divide by zero below. Played once, it counts as complete
    // immediately, so IsFinished is true as soon as it is entered.
    if (length <= 0.0) return state->loop ? 0.0 : 1.0;
    // For a looping state this counts passes: 2.5 is halfway through the third.
    const double passes = _time / length;
    return state->loop ? passes : std::min(passes, 1.0);
}

bool Animator::IsFinished() const {
    const AnimatorState* state = CurrentState();
    return state && !state->loop && NormalizedTime() >= 1.0;
}

const Sprite* Animator::CurrentFrame() const {
    const AnimatorState* state = CurrentState();
    return state && _frame >= 0 ? state->frames[static_cast<std::size_t>(_frame)] : nullptr;
}

void Animator::Advance(double seconds) {
    const AnimatorState* state = CurrentState();
    if (!state || !std::isfinite(seconds) || seconds <= 0.0) return;
    // Looping time is not wrapped here; ShowFrame wraps the frame index instead, which keeps the
    // pass count available to NormalizedTime.
    _time += seconds;
    // A state played once holds its last frame; its time stops at the end so it cannot grow without bound.
    if (!state->loop) _time = std::min(_time, state->Length());
    ShowFrame();
}

void Animator::Awake() {
    // A renderer assigned beforehand is kept; otherwise the one on the same object is used, if
    // there is one.
    if (!spriteRenderer) spriteRenderer = GetSceneObject().GetComponent<SpriteRenderer>();
}

void Animator::Start() {
    _started = true;
    // A state chosen by Play before Start is left running rather than replaced by the default.
    if (_state == kNoState && _controller) Enter(IndexOf(_controller->DefaultState()));
}

void Animator::Update() { Advance(GetTime().deltaTime); }

void Animator::Enter(std::size_t stateIndex) {
    _state = stateIndex;
    _time = 0.0;
    // Clearing the frame makes ShowFrame set the sprite even when the new state begins on the same
    // frame index as the old one.
    _frame = -1;
    ShowFrame();
}

void Animator::ShowFrame() {
    const AnimatorState* state = CurrentState();
    if (!state || state->frames.empty()) {
        _frame = -1;
        return;
    }
    const auto count = static_cast<long long>(state->frames.size());
    // At 10 frames per second, a summed time of 0.29999999 gives 2.9999999, which the epsilon
    // lifts to frame 3.
    auto raw = static_cast<long long>(std::floor(_time * state->frameRate + kFrameEpsilon));
    // With 4 frames, a raw index of 9 shows frame 1 when looping and holds frame 3 when played
    // once.
    raw = state->loop ? raw % count : std::min(raw, count - 1);
    const int frame = static_cast<int>(raw);
    // The sprite is written only when the frame changes, so one set from elsewhere stays until the
    // next change.
    if (frame == _frame) return;
    _frame = frame;
    if (spriteRenderer) spriteRenderer->sprite = state->frames[static_cast<std::size_t>(frame)];
}

std::size_t Animator::IndexOf(const AnimatorState* state) const {
    if (!_controller || !state) return kNoState;
    // Pointer subtraction gives the index, so `state` must point into this controller's own
    // States() and not at a copy.
    return static_cast<std::size_t>(state - _controller->States().data());
}

}  // namespace bopper
