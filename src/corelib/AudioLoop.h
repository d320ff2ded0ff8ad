// AudioLoop: repeats a sound with random pauses — after a first delay it plays its source, some
// plays looped a random number of extra times, then waits a random pause and plays again, for as
// long as it is active. Each activation starts the loop afresh.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <random>

namespace bopper {
class AudioSource;
}

namespace com::vellum {

class AudioLoop : public bopper::Component {
public:
    // The source it plays, with its clip (set by the scene's author).
    bopper::AudioSource* source = nullptr;
    // Seconds before the first play.
    float firstDelay = 0.0f;
    // Bounds of the pause before each later play, seconds.
    float delayMin = 0.0f;
    float delayMax = 0.0f;
    // Bounds of the extra loops per play: from loopMin to loopMax - 1; none when loopMax is 0.
    int loopMin = 0;
    int loopMax = 0;

    // The draws; reseed it to repeat a run.
    std::mt19937 random{std::random_device{}()};

protected:
    void OnEnable() override;

private:
    bopper::Routine Loop();
    int DrawLoops();
    double DrawPause();
};

}  // namespace com::vellum
