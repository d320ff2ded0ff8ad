// PlayerOptions: reading the options from the stored settings with their ranges, and storing them.
#include "match/PlayerOptions.h"

#include "services/StoredSettings.h"

#include <cmath>
#include <string>

namespace bopper {
namespace {

constexpr std::string_view kOwner = "PlayerOptions";

float Ranged(std::string_view key, float fallback, float least, float most) {
    const float value = StoredSettings::GetFloat(kOwner, key, fallback);
    if (std::isfinite(value) && value >= least && value <= most) return value;
    StoredSettings::ReportBadValue(kOwner, key,
                                   "must be from " + std::to_string(least) + " to " + std::to_string(most) +
                                       "; using " + std::to_string(fallback));
    return fallback;
}

bool Switch(std::string_view key) {
    const int value = StoredSettings::GetInt(kOwner, key, 0);
    if (value == 0 || value == 1) return value == 1;
    StoredSettings::ReportBadValue(kOwner, key, "must be 0 or 1; using 0");
    return false;
}

}  // namespace

PlayerOptions PlayerOptions::Stored() {
    PlayerOptions o;
    o.audioOffsetMs = Ranged(kAudioOffsetMs, 0.0f, -kMaxOffsetMs, kMaxOffsetMs);
    o.visualOffsetMs = Ranged(kVisualOffsetMs, 0.0f, -kMaxOffsetMs, kMaxOffsetMs);
    o.judgeAtEventTime = Switch(kJudgeAtEventTime);
    o.scrollSpeed = Ranged(kScrollSpeed, 1.0f, kMinScrollSpeed, kMaxScrollSpeed);
    o.constantScroll = Switch(kConstantScroll);
    o.scrollTimeMs = Ranged(kScrollTimeMs, kDefaultScrollTimeMs, kMinScrollTimeMs, kMaxScrollTimeMs);
    o.downscroll = Switch(kDownscroll);
    o.ghostTapping = Switch(kGhostTapping);
    o.judgementNearTargets = Switch(kJudgementNearTargets);
    o.offsetMs = Switch(kOffsetMs);
    o.hitErrorBar = Switch(kHitErrorBar);
    return o;
}

void PlayerOptions::Store() const {
    StoredSettings::SetFloat(kAudioOffsetMs, audioOffsetMs);
    StoredSettings::SetFloat(kVisualOffsetMs, visualOffsetMs);
    StoredSettings::SetInt(kJudgeAtEventTime, judgeAtEventTime ? 1 : 0);
    StoredSettings::SetFloat(kScrollSpeed, scrollSpeed);
    StoredSettings::SetInt(kConstantScroll, constantScroll ? 1 : 0);
    StoredSettings::SetFloat(kScrollTimeMs, scrollTimeMs);
    StoredSettings::SetInt(kDownscroll, downscroll ? 1 : 0);
    StoredSettings::SetInt(kGhostTapping, ghostTapping ? 1 : 0);
    StoredSettings::SetInt(kJudgementNearTargets, judgementNearTargets ? 1 : 0);
    StoredSettings::SetInt(kOffsetMs, offsetMs ? 1 : 0);
    StoredSettings::SetInt(kHitErrorBar, hitErrorBar ? 1 : 0);
}

}  // namespace bopper
