// VisualState: switches a piece of the display between a few authored looks, addressed by a state
// index (or a state name). For each state the author records the values of chosen members of the
// objects below (active flags, colours, sprites, positions, text settings); setting the state
// writes that state's values into those members. The game only sets the index.
//
// Holds: the recorded properties (`listValue`), in the order they are written.
// Publishes: OnBeforeChange before a change is applied, OnUpdateChange at each step of an animated
// change, OnAfterChange once it is applied. A listener's failure is logged; the change goes on.
//
// An animated change (`useAnim`, not forced) blends from the old state's recorded values to the new
// state's over `animTime` seconds of game time with the curve of `easeType`, one step per frame in
// Update; with `loopType` Pingpong or Restart it keeps going until the next change.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "variables/EaseType.h"
#include "variables/VSPropertyBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ember::vs2 {

class VisualState;

using StateChangeEvent = bopper::ListenerList<void(VisualState&)>;

class VisualState : public bopper::Component {
public:
    StateChangeEvent OnBeforeChange;
    StateChangeEvent OnUpdateChange;
    StateChangeEvent OnAfterChange;
    bool useAnim = false;
    EaseType easeType = EaseType::linear;
    LoopType loopType = LoopType::None;
    // Authoring options for which objects are recorded.
    bool recordChildrenOnly = true;
    bool skipChildrenOfOtherVS = true;
    // Apply `defaultState` (forced) when the component starts.
    bool setDefaultStateOnStart = false;
    int defaultState = 0;
    // The states' names by index.
    std::vector<std::string> stateNames;
    std::vector<std::unique_ptr<VSPropertyBase>> listValue;
    // The state before the last change.
    int oldState = 0;
    // The last change was forced.
    bool forceSet = false;
    // Seconds an animated change takes.
    float animTime = 1.0f;

    // The current state. Setting it is a forced change: applied again even if it is the current one.
    int state() const { return _state; }
    void state(int value) { SetState(value, true); }
    // The number of named states.
    int nStates() const { return static_cast<int>(stateNames.size()); }

    // Nothing when `stateIndex` is the current state.
    void SetState(int stateIndex) { SetState(stateIndex, false); }
    // The state with that name; an unknown name changes nothing.
    void SetState(std::string_view stateName);
    // Before the component is awake the request is kept (a later one replaces it) and made when it wakes.
    void SetState(int stateIndex, bool force);

    // An animated change is running; its eased amount so far (0 to 1; 1 when none runs).
    bool IsTweening() const { return isTweening; }
    float Amount() const { return _ease; }

    // Records a member: `field` writes it, `values` holds its value per state (an empty slot leaves
    // it alone in that state).
    template <class T>
    VSProperty<T>& AddProperty(std::unique_ptr<VSGetSet<T>> field, std::vector<std::optional<T>> values,
                               std::string property = {}) {
        auto record = std::make_unique<VSProperty<T>>();
        record->_field = std::move(field);
        record->stateValues = std::move(values);
        record->property = std::move(property);
        VSProperty<T>& added = *record;
        listValue.push_back(std::move(record));
        return added;
    }
    // Records the active flag of `object` per state.
    VSProperty<bool>& AddActive(bopper::SceneObject& object, std::vector<std::optional<bool>> values);

protected:
    // Marks itself awake and makes the change requested before, if any.
    void Awake() override;
    // Remembers the current state as the old one; applies `defaultState` if asked to.
    void Start() override;
    // Steps a running animated change.
    void Update() override;

private:
    void ApplyAll();
    void StepAnimation(double deltaTime);
    void Raise(const StateChangeEvent& event, const char* name);

    int _state = 0;
    bool _awaked = false;
    std::function<void()> delayAction;
    double countTime = 0.0;
    bool isTweening = false;
    int tweenDir = 1;
    float _ease = 1.0f;
};

}  // namespace ember::vs2
