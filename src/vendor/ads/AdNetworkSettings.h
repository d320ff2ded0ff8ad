// AdNetworkSettings: how the ad network behaves, read from the stored settings when it is
// initialised: "ads.fill" (0..1, the chance that a load finds an ad; default 1), "ads.latencyMs"
// (how long a load takes; default 800), "ads.failEvery" (every Nth full-screen show fails to come
// up; 0 never), "ads.seed" (the random source's seed, for runs that must repeat; absent: a fresh
// one), and the player's answer to the personalised-ads question, "ads.consent" (1 yes, 0 no;
// absent: not asked yet). A value out of range reads as the nearest allowed one, with a warning.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bopper {

class Settings;

struct AdNetworkSettings {
    static constexpr std::string_view kFill = "ads.fill";
    static constexpr std::string_view kLatencyMs = "ads.latencyMs";
    static constexpr std::string_view kFailEvery = "ads.failEvery";
    static constexpr std::string_view kSeed = "ads.seed";
    static constexpr std::string_view kConsent = "ads.consent";

    double fill = 1.0;
    int latencyMs = 800;
    int failEvery = 0;
    std::optional<std::uint64_t> seed;

    // The defaults when `settings` is null.
    static AdNetworkSettings Read(const Settings* settings);
    // The player's stored answer; none while they have not been asked (or it is not 0 or 1).
    static std::optional<bool> StoredConsent(const Settings* settings);
};

}  // namespace bopper
