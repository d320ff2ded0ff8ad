// DevTool: the developer switches, kept in the stored settings across runs. Reading one
// reads its key at that moment (absent: off); writing one stores it and saves at once.
// Only the developer panel writes them.
#pragma once

#include <optional>

namespace bopper {

class DevTool {
public:
    // "IS_AUTO_PLAY", floating-point 1.0 or 0.0: the player's arrows play themselves.
    static bool IsAutoPlay();
    static void SetIsAutoPlay(bool on);
    // For this run only, whatever is stored (a simulation says exactly how it plays); nothing
    // is written. Empty goes back to the stored switch.
    static void OverrideAutoPlayForThisRun(std::optional<bool> on);
    // "IS_DEBUG", floating-point 1.0 or 0.0: no interstitials; retries and unlocks need no video.
    static bool IsDebug();
    static void SetIsDebug(bool on);
    // "IS_DISABLE_ADS_ANDROID", integer 1 or 0: read only by the developer panel.
    static bool IsDisableAdsAndroid();
    static void SetIsDisableAdsAndroid(bool on);
    // "IsOverloadFireBaseConfig", integer 1 or 0: list the built-in songs and weeks as they
    // are, whatever the remote configuration says.
    static bool IsOverloadFireBaseConfig();
    static void SetIsOverloadFireBaseConfig(bool on);

    // Always off; there is no way to set it.
    static constexpr bool IsSkipAds() { return false; }
};

}  // namespace bopper
