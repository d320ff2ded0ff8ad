// Animator: plays the named states of its controller on a sprite renderer, one state at a time.
// Play(name) switches at once and starts the state from its first frame; a name the controller
// lacks plays the default state instead, with a warning. The state's time advances with the
// frame's scaled time, so a time scale of 0 holds the pose.
//
// Holds: the shared controller (not owned); the renderer that shows the frames (found on its own
// object when it wakes, if not set).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"

#include <cstddef>
#include <string_view>

namespace bopper {

class Animator : public Component {
public:
    SpriteRenderer* spriteRenderer = nullptr;

    // Clears the current state. Before the animator starts, the default state is played at its
    // start (unless a state was played by then); after it, the new default state plays at once.
    void SetController(const AnimatorController* controller);
    const AnimatorController* Controller() const { return _controller; }

    // True when the named state plays. An unknown name plays the default state and returns
    // false; without a controller or states nothing changes. Each call restarts the state.
    bool Play(std::string_view stateName);

    // nullptr before anything played.
    const AnimatorState* CurrentState() const;
    std::string_view CurrentStateName() const;
    // Seconds since the current state started.
    double StateTime() const { return _time; }
    // Passes through the state: 0 at its start, 1 at its end; loops go on counting (2.5 is halfway
    // through the third pass); a state played once stays at 1. A state without frames reads 1, or 0 looping.
    double NormalizedTime() const;
    // A state played once has reached its end.
    bool IsFinished() const;
    // Index into the current state's frames; -1 without a state or frames.
    int FrameIndex() const { return _frame; }
    const Sprite* CurrentFrame() const;

    // Moves the current state on by `seconds` of game time; negative or non-finite values do nothing.
    void Advance(double seconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static constexpr std::size_t kNoState = static_cast<std::size_t>(-1);

    void Enter(std::size_t stateIndex);
    void ShowFrame();
    std::size_t IndexOf(const AnimatorState* state) const;

    const AnimatorController* _controller = nullptr;
    // An index rather than a pointer: the controller may still gain states.
    std::size_t _state = kNoState;
    double _time = 0.0;
    int _frame = -1;
    bool _started = false;
};

}  // namespace bopper
