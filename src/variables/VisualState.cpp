// VisualState: state changes, applied at once or animated over frames.
#include "variables/VisualState.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace ember::vs2 {

// Moves a component from one recorded state to another. A request passes through SetState(int,
// bool), which holds it until Awake, then either writes the new state's values in one go or starts
// an animation that Update advances through StepAnimation. Both ways share _state, oldState and
// _ease, and both finish by setting _ease to 1, applying the values and raising OnAfterChange. A
// looping animation does not finish by itself; it raises OnUpdateChange until another change
// replaces it.
void VisualState::SetState(std::string_view stateName) {
    auto it = std::find(stateNames.begin(), stateNames.end(), stateName);
    if (it == stateNames.end()) return;
    SetState(static_cast<int>(it - stateNames.begin()), false);
}

void VisualState::SetState(int stateIndex, bool force) {
    if (!_awaked) {
        // Captures fit std::function's inline buffer: no allocation.
        delayAction = [this, stateIndex, force] { SetState(stateIndex, force); };
        return;
    }
    if (!force && stateIndex == _state) return;
    oldState = _state;
    _state = stateIndex;
    forceSet = force;
    Raise(OnBeforeChange, "OnBeforeChange");
    if (useAnim && !force) {
        countTime = 0.0;
        tweenDir = 1;
        _ease = 0.0f;
        isTweening = true;
        // The negated test also catches a NaN time. StepAnimation then takes its finished path, so
        // OnUpdateChange and OnAfterChange are raised before this call returns.
        if (!(animTime > 0.0f)) StepAnimation(0.0);  // nothing to animate over: done at once
        return;
    }
    // Ends an animation still running; otherwise the next Update would blend over the values
    // written here.
    isTweening = false;
    _ease = 1.0f;
    ApplyAll();
    Raise(OnAfterChange, "OnAfterChange");
}

VSProperty<bool>& VisualState::AddActive(bopper::SceneObject& object, std::vector<std::optional<bool>> values) {
    return AddProperty<bool>(std::make_unique<VSGetSet_GO>(object, "m_IsActive"), std::move(values), "m_IsActive");
}

void VisualState::Awake() {
    _awaked = true;
    if (delayAction) {
        auto action = std::move(delayAction);
        delayAction = nullptr;
        action();
    }
}

void VisualState::Start() {
    oldState = _state;
    if (setDefaultStateOnStart) SetState(defaultState, true);
}

void VisualState::Update() {
    if (isTweening) StepAnimation(GetTime().deltaTime);
}

void VisualState::ApplyAll() {
    for (const auto& property : listValue) {
        if (property && !property->isIgnore) property->SetState(_state);
    }
}

void VisualState::StepAnimation(double deltaTime) {
    // A change that ends within a microsecond of its time ends on this frame, not the next.
    constexpr double kEndTolerance = 1e-6;
    const double length = animTime;
    bool finished = false;
    double t = 1.0;
    if (length > kEndTolerance) {
        switch (loopType) {
            case LoopType::None:
                countTime += deltaTime;
                // animTime is a float: 0.1f widens to about 0.1000000015, so a count of 0.1 would
                // just miss the end without the tolerance.
                finished = countTime >= length - kEndTolerance;
                t = finished ? 1.0 : countTime / length;
                break;
            case LoopType::Restart:
                // The overshoot is kept: with a length of 1, 0.9 plus 0.3 goes on from 0.2.
                countTime = std::fmod(countTime + deltaTime, length);
                t = countTime / length;
                break;
            case LoopType::Pingpong:
                countTime += deltaTime * tweenDir;
                // A long frame may cross both ends; fold until inside.
                for (int guard = 0; guard < 8 && (countTime > length || countTime < 0.0); ++guard) {
                    if (countTime > length) {
                        // With a length of 1, 3.2 folds to -1.2, then 1.2, then 0.8 moving down.
                        countTime = 2.0 * length - countTime;
                        tweenDir = -1;
                    } else {
                        countTime = -countTime;
                        tweenDir = 1;
                    }
                }
                // A very long frame can outlast the eight folds; the clamp still keeps t between 0
                // and 1.
                countTime = std::clamp(countTime, 0.0, length);
                t = countTime / length;
                break;
        }
    } else {
        finished = true;
    }

    if (finished) {
        // Cleared before the events, so a listener that starts a new animated change keeps its
        // isTweening.
        isTweening = false;
        _ease = 1.0f;
        ApplyAll();
        Raise(OnUpdateChange, "OnUpdateChange");
        Raise(OnAfterChange, "OnAfterChange");
        return;
    }
    _ease = EvaluateEase(easeType, static_cast<float>(t));
    for (const auto& property : listValue) {
        if (property && !property->isIgnore) property->Blend(oldState, _state, _ease);
    }
    Raise(OnUpdateChange, "OnUpdateChange");
}

void VisualState::Raise(const StateChangeEvent& event, const char* name) {
    try {
        event.Invoke(*this);
    } catch (...) {
        bopper::Log::Exception(std::string("[VisualState] | ") + name + " | '" + GetSceneObject().Name() +
                               "': a listener failed: " + bopper::Log::Describe(std::current_exception()));
    }
}

}  // namespace ember::vs2
