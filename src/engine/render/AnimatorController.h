// AnimatorController: the animation states of one character rig by name, each a list of sprite
// frames shown at a frame rate, once or looping. The first state added is the default state
// unless another is named. Shared content: every instance of the rig's template points at it.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/render/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace bopper {

struct AnimatorState {
    std::string name;
    // Not owned; an empty slot shows no sprite for that frame.
    std::vector<const Sprite*> frames;
    float frameRate = 12.0f;
    bool loop = false;

    // Seconds one pass takes: frames / frameRate.
    double Length() const { return frames.empty() ? 0.0 : static_cast<double>(frames.size()) / frameRate; }
};

class AnimatorController : public Asset {
public:
    explicit AnimatorController(std::string name = {}) : Asset(std::move(name)) {}

    std::string_view TypeName() const override { return "AnimatorController"; }

    // Refused with a warning: an empty name, a name already present, a frame rate that is not a
    // number above 0. States are never removed, so their indices stay valid.
    bool AddState(std::string name, std::vector<const Sprite*> frames, float frameRate, bool loop);
    // An unknown name is refused with a warning and the default stays.
    bool SetDefaultState(std::string_view name);

    const AnimatorState* FindState(std::string_view name) const;
    bool HasState(std::string_view name) const { return FindState(name) != nullptr; }
    // nullptr while there are no states.
    const AnimatorState* DefaultState() const;
    const std::vector<AnimatorState>& States() const { return _states; }

private:
    std::vector<AnimatorState> _states;
    std::size_t _default = 0;
};

}  // namespace bopper
