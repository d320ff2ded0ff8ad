// Haptics: short vibrations of the device, light or medium. The platform that can vibrate
// (a controller's rumble, a phone) installs a player; without one an impact only counts.
#pragma once

#include <cstdint>
#include <functional>

namespace bopper {

enum class HapticImpact { Light, Medium };

class Haptics {
public:
    static void Play(HapticImpact impact);
    // The platform's player; empty to play nothing.
    static void SetPlayer(std::function<void(HapticImpact)> player);
    // Impacts asked for since start-up, for tests and diagnostics.
    static std::int64_t Count(HapticImpact impact);
};

}  // namespace bopper
