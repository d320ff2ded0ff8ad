// AdNetworkSettings: reading the network's settings, each kept inside its range.
#include "vendor/ads/AdNetworkSettings.h"

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

#include <cmath>
#include <string>

namespace bopper {
namespace {

// Turns stored values into the settings the ad network runs on. Read starts from the struct's
// defaults and replaces a field when its key is stored, so an absent key leaves the default
// without a warning. StoredConsent reads the player's answer separately and keeps "not asked"
// apart from "no". Both report an unusable value through Warn, which names the key but not the
// value.
void Warn(std::string_view key, std::string_view what) {
    Log::Warning("[AdNetwork] | the setting " + std::string(key) + " " + std::string(what));
}

}  // namespace

AdNetworkSettings AdNetworkSettings::Read(const Settings* settings) {
    AdNetworkSettings read;
    if (!settings) return read;
    if (settings->HasKey(kFill)) {
        const float fill = settings->GetFloat(kFill, 1.0f);
        // The finite test comes first because NaN fails both comparisons and would pass as a
        // chance. So -0.5 reads as 0, while 1.7 and NaN read as 1.
        if (!std::isfinite(fill) || fill < 0.0f || fill > 1.0f) {
            read.fill = std::isfinite(fill) && fill < 0.0f ? 0.0 : 1.0;
            Warn(kFill, "is not a number from 0 to 1; it reads as " + std::string(read.fill == 0.0 ? "0" : "1"));
        } else {
            read.fill = fill;
        }
    }
    if (settings->HasKey(kLatencyMs)) {
        const int latency = settings->GetInt(kLatencyMs, read.latencyMs);
        if (latency < 0)
            Warn(kLatencyMs, "is negative; it reads as 800");
        else
            read.latencyMs = latency;
    }
    if (settings->HasKey(kFailEvery)) {
        const int every = settings->GetInt(kFailEvery, 0);
        if (every < 0)
            Warn(kFailEvery, "is negative; it reads as 0 (no show fails)");
        else
            read.failEvery = every;
    }
    // Widening through the signed type keeps negative seeds distinct: -1 becomes
    // 18446744073709551615. Without the key the seed stays empty, which is not the same as seed 0.
    if (settings->HasKey(kSeed)) read.seed = static_cast<std::uint64_t>(static_cast<std::int64_t>(settings->GetInt(kSeed)));
    return read;
}

std::optional<bool> AdNetworkSettings::StoredConsent(const Settings* settings) {
    if (!settings || !settings->HasKey(kConsent)) return std::nullopt;
    // The fallback -1 is neither answer, so it can't pass as a yes or a no.
    const int answer = settings->GetInt(kConsent, -1);
    if (answer != 0 && answer != 1) {
        Warn(kConsent, "is neither 0 nor 1; the player counts as not asked");
        return std::nullopt;
    }
    return answer == 1;
}

}  // namespace bopper
