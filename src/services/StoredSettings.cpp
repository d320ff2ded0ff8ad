// The binding of the game's stored settings, with typed reads that report what does not fit.
#include "services/StoredSettings.h"

#include "corelib/DiscordLogger.h"
#include "engine/log/Log.h"
#include "sdk/CorConfig.h"
#include "framework/StorageDataBase.h"

#include <set>

namespace bopper {
namespace {

// Gives typed access to one store held in a process-wide pointer. Reads and writes fetch it
// through Require, which logs a missing binding once; without a store, reads fall back and writes
// do nothing. The typed reads look for the key first, then probe whether its type fits, and pass a
// mismatch to ReportBadValue, which remembers the key. Bind replaces the pointer everywhere and
// resets both records of what was reported.
Settings* gSettings = nullptr;
bool gReportedUnbound = false;
// Keys already reported for the bound store; a value read every frame warns once.
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

Settings* Require() {
    if (gSettings == nullptr && !gReportedUnbound) {
        gReportedUnbound = true;
        Log::Error("[StoredSettings] | no settings are bound: stored progress and switches read as their defaults "
                   "and changes are not kept");
    }
    return gSettings;
}

void ReportWrongType(std::string_view owner, std::string_view key, std::string_view expected) {
    StoredSettings::ReportBadValue(owner, key, "is not " + std::string(expected) + "; its default is used");
}

}  // namespace

void StoredSettings::Bind(Settings* settings) {
    gSettings = settings;
    // The SDK layer and the core library's reporter cannot reach this binding; they are handed the same store.
    Corvane::QuorumSDK::Core::CorConfig::Bind(settings);
    com::vellum::DiscordLogger::BindSettings(settings);
    GFramework::Utils::StorageDataBase::Bind(settings);
    // Reset on every Bind, so after unbinding with null the next access logs the error again.
    gReportedUnbound = false;
    Reported().clear();
}

Settings* StoredSettings::Get() { return gSettings; }

// The initialiser saves the old pointer before Bind overwrites it. Nested scopes must end in
// reverse order, or an outer store comes back too early.
StoredSettings::Scope::Scope(Settings& settings) : _previous(gSettings) { Bind(&settings); }
// Restoring through Bind also hands the previous store back to the other bound layers.
StoredSettings::Scope::~Scope() { Bind(_previous); }

int StoredSettings::GetInt(std::string_view owner, std::string_view key, int fallback) {
    Settings* settings = Require();
    if (settings == nullptr || !settings->HasKey(key)) return fallback;
    // Asked with two different defaults, only a stored integer answers the same both times.
    int value = settings->GetInt(key, 0);
    // A stored 0 answers 0 and 0 and is accepted; a stored text answers 0 and then 1, so it is
    // reported. A value such as 7 needs no second read.
    if (value == 0 && settings->GetInt(key, 1) == 1) {
        ReportWrongType(owner, key, "an integer");
        return fallback;
    }
    return value;
}

float StoredSettings::GetFloat(std::string_view owner, std::string_view key, float fallback) {
    Settings* settings = Require();
    if (settings == nullptr || !settings->HasKey(key)) return fallback;
    float value = settings->GetFloat(key, 0.0f);
    // Exact comparison works here because the defaults are expected back unchanged, not computed.
    if (value == 0.0f && settings->GetFloat(key, 1.0f) == 1.0f) {
        ReportWrongType(owner, key, "a floating-point number");
        return fallback;
    }
    return value;
}

std::optional<std::string> StoredSettings::GetString(std::string_view owner, std::string_view key) {
    Settings* settings = Require();
    if (settings == nullptr || !settings->HasKey(key)) return std::nullopt;
    std::string value = settings->GetString(key, "");
    // A stored empty string answers empty both times and is returned as such, distinct from
    // nothing. A stored "?" is not empty, so it never reaches the second read.
    if (value.empty() && settings->GetString(key, "?") == "?") {
        ReportWrongType(owner, key, "a string");
        return std::nullopt;
    }
    return value;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    if (Settings* settings = Require()) settings->SetInt(key, value);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    if (Settings* settings = Require()) settings->SetFloat(key, value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    if (Settings* settings = Require()) settings->SetString(key, value);
}

bool StoredSettings::UpdateInt(std::string_view key, const std::function<int(std::optional<int>)>& change) {
    Settings* settings = Require();
    // False with no store bound, and then `change` is not called.
    return settings != nullptr && settings->UpdateInt(key, change);
}

void StoredSettings::Save() {
    if (Settings* settings = Require()) settings->Save();
}

void StoredSettings::ReportBadValue(std::string_view owner, std::string_view key, std::string_view problem) {
    auto& reported = Reported();
    // Only the key counts: another owner or a different problem with the same key stays silent
    // until the next Bind.
    if (reported.contains(key)) return;
    reported.emplace(key);
    Log::Warning("[" + std::string(owner) + "] | stored '" + std::string(key) + "' " + std::string(problem));
}

}  // namespace bopper
