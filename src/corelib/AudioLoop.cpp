// AudioLoop: one routine per activation, each play waiting out its loops and then the source's end.
#include "corelib/AudioLoop.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineWaits.h"

#include <algorithm>

namespace com::vellum {

using namespace bopper;

void AudioLoop::OnEnable() { StartRoutine(Loop()); }

int AudioLoop::DrawLoops() {
    if (loopMax <= 0) return 0;
    const int low = std::max(loopMin, 0);
    // Equal bounds, or bounds that leave no range, give loopMin itself.
    if (low >= loopMax - 1) return low;
    return std::uniform_int_distribution<int>(low, loopMax - 1)(random);
}

double AudioLoop::DrawPause() {
    if (delayMin == delayMax) return delayMin;
    const double low = std::min(delayMin, delayMax), high = std::max(delayMin, delayMax);
    return std::uniform_real_distribution<double>(low, high)(random);
}

Routine AudioLoop::Loop() {
    double pause = firstDelay;
    for (;;) {
        if (pause > 0.0) co_await Seconds{pause};
        if (!source || !source->clip) {
            Log::Warning("[AudioLoop] | Loop | no source with a clip to play");
            co_return;
        }
        source->Play();
        const int loops = DrawLoops();
        source->loop = loops > 0;
        if (loops > 0) {
            co_await Seconds{loops * source->clip->Length()};
            // The wait ends in the very frame of the last wrap; the source takes the wrap when the
            // frame's audio settles, so looping goes off after that, or the last pass is lost.
            co_await EndOfFrame{};
        }
        source->loop = false;
        while (source->isPlaying()) co_await NextFrame{};
        pause = DrawPause();
    }
}

}  // namespace com::vellum
