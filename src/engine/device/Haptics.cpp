// Haptic impacts handed to the platform's player.
#include "engine/device/Haptics.h"

#include <array>

namespace bopper {
namespace {

// Counts each impact and passes it to the installed player, held in a function-local static so
// that it exists on first use.
std::function<void(HapticImpact)>& Player() {
    static std::function<void(HapticImpact)> player;
    return player;
}
// Indexed by the enum value: Light is 0, Medium 1.
std::array<std::int64_t, 2> gCounts{};

}  // namespace

void Haptics::Play(HapticImpact impact) {
    ++gCounts[static_cast<int>(impact)];
    if (Player()) Player()(impact);
}

void Haptics::SetPlayer(std::function<void(HapticImpact)> player) { Player() = std::move(player); }

std::int64_t Haptics::Count(HapticImpact impact) { return gCounts[static_cast<int>(impact)]; }

}  // namespace bopper
