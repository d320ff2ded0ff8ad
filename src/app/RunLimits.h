// RunLimits: the bounds of what one run of the command line may be asked for. A virtual clock
// runs every frame of the song, so frames per second and the music's length multiply into the
// run's work; past these a run would not end in a useful time (or at all).
#pragma once

namespace bopper {

struct RunLimits {
    static constexpr int kMinFps = 1;
    static constexpr int kMaxFps = 1000;
    // Two hours of music, longer than any song.
    static constexpr double kMaxMusicSeconds = 2.0 * 60.0 * 60.0;
};

}  // namespace bopper
