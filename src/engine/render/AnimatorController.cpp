// AnimatorController: adding states and finding them by name.
#include "engine/render/AnimatorController.h"

#include "engine/log/Log.h"

#include <cmath>

namespace bopper {

// Keeps the states in a vector in the order they were added and finds them by a linear search for
// the exact name. A refused call returns before anything is changed.
bool AnimatorController::AddState(std::string name, std::vector<const Sprite*> frames, float frameRate, bool loop) {
    const std::string where = "[AnimatorController] | " + Name() + " | AddState | ";
    if (name.empty()) {
        Log::Warning(where + "a state needs a name");
        return false;
    }
    if (HasState(name)) {
        Log::Warning(where + "state <" + name + "> already exists");
        return false;
    }
    // Negated as a whole so that NaN, infinity, zero and negatives all end up here; Length()
    // divides by this rate.
    if (!(std::isfinite(frameRate) && frameRate > 0.0f)) {
        Log::Warning(where + "state <" + name + "> needs a frame rate above 0");
        return false;
    }
    _states.push_back(AnimatorState{std::move(name), std::move(frames), frameRate, loop});
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            // Held as an index because a later AddState may reallocate the vector.
            _default = i;
            return true;
        }
    }
    Log::Warning("[AnimatorController] | " + Name() + " | SetDefaultState | no state <" + std::string(name) + ">");
    return false;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& state : _states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const {
    // The index starts at 0, which an empty vector does not have.
    return _states.empty() ? nullptr : &_states[_default];
}

}  // namespace bopper
