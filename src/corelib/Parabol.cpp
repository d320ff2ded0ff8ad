// The jump arc through two heights with its peak above both.
#include "corelib/Parabol.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace com::vellum {

Parabol Parabol::Calculate(float hA, float hB, float hJump) {
    if (!(hJump >= 0.0f)) {
        bopper::Log::Warning("[Parabol] | Calculate | a jump height of " + std::to_string(hJump) + " is taken as 0");
        hJump = 0.0f;
    }
    // H: the peak above the start; d: the landing above the start. H >= d, so the root is real.
    const float H = std::max(hA, hB) + hJump - hA;
    const float d = hB - hA;
    Parabol arc;
    arc.y0 = hA;
    arc.v0 = 2.0f * H + 2.0f * std::sqrt(std::max(0.0f, H * (H - d)));
    arc.g = 2.0f * (d - arc.v0);
    return arc;
}

}  // namespace com::vellum
