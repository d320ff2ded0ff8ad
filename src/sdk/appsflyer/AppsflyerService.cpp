// AppsflyerService: choosing the configuration, sending events, the conversion callbacks.
#include "sdk/appsflyer/AppsflyerService.h"

#include "engine/storage/Settings.h"
#include "engine/storage/StoredRandomId.h"
#include "sdk/Bootstrap.h"
#include "sdk/ConfigurationService.h"
#include "sdk/CorConfig.h"
#include "sdk/Development.h"
#include "sdk/appsflyer/AppsflyerConfiguration.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

namespace Corvane::QuorumSDK::Core {

namespace {

// Picks the keys at start-up, hands them to the platform's Init, and from then on turns each event
// into text parameters for the shared journal. StartBackEnd, which the variants' Init calls, must
// run before events count, because Send drops them until the journal and the initialized flag are
// both set. The two LogEvent overloads meet in Send, the one place that writes. The conversion
// callbacks log their own line and keep nothing.
constexpr std::string_view kBackEnd = "appsflyer";

void Plain(std::string_view line) { Development::Log(line, bopper::LogLevel::Log); }

}  // namespace

void AppsflyerService::Startup() {
    // Stored settings are read only when nothing is installed yet, so a SetConfig call made before
    // start-up wins over them.
    if (!AppsflyerConfiguration::CustomConfig())
        if (const bopper::Settings* settings = CorConfig::GetSettings()) AppsflyerConfiguration::LoadFrom(*settings);
    if (const auto& custom = AppsflyerConfiguration::CustomConfig()) {
        Plain("Use custom Appsflyer config: " + custom->appId);
        Init(custom->devKey, custom->appId);
        _status = ServiceStatus::Available;
    } else {
        const ConfigurationService* configurations = Bootstrap::GetService<ConfigurationService>();
        const std::optional<AppsflyerConfiguration> asset =
            configurations ? configurations->GetConfiguration<AppsflyerService, AppsflyerConfiguration>() : std::nullopt;
        if (asset) {
            Init(asset->devKey, asset->appId);
            _status = ServiceStatus::Available;
        } else {
            _status = ServiceStatus::Unvailable;
            Development::Log("Appsflyer initializing is failed. Configuration not found.", bopper::LogLevel::Error);
        }
    }
    // Reported last, once the status is settled, so observers hear the final outcome of either
    // path.
    ReportStatus();
}

void AppsflyerService::ReportStatus() {
    if (Bootstrap::Instance) Bootstrap::Instance->OnServiceUpdate(ServiceInstance(*this));
}

void AppsflyerService::StartBackEnd() {
    // The journal, the id and the flag all come before the first event: Send would drop
    // "af_open_session" without the journal or the flag, and would write it under an empty id
    // without the id.
    if (!_journal) _journal = AnalyticsJournal::Shared();
    GetAppsFlyerId();
    _isInitialized = true;
    LogEvent("af_open_session");
}

std::string AppsflyerService::GetAppsFlyerId() {
    // An empty id is tried again on each call, so a call made before settings are bound does not
    // fix it as empty.
    if (_attributionId.empty())
        if (bopper::Settings* settings = CorConfig::GetSettings())
            _attributionId = bopper::StoredRandomId(*settings, kAttributionIdKey);
    return _attributionId;
}

void AppsflyerService::LogEvent(std::string_view eventName) {
    const AnalyticsJournal::Parameter count{"af_count", std::string_view("1")};
    Send(eventName, std::span(&count, 1));
}

void AppsflyerService::LogEvent(std::string_view eventName, const AnalyticsParameters& param) {
    // Grown before the loop because _written holds views into these strings: a resize halfway
    // could move them and leave earlier views dangling. It never shrinks, so later events reuse
    // the buffers.
    if (_texts.size() < param.size()) _texts.resize(param.size());
    _written.clear();
    std::size_t i = 0;
    for (const auto& [key, value] : param) {
        if (std::holds_alternative<std::monostate>(value)) continue;
        // The index moves only for parameters that have a value: with a, unset, c, the texts land
        // in slots 0 and 1.
        std::string& text = _texts[i++];
        std::visit(
            [&text](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) text.assign(v);
                else if constexpr (std::is_same_v<V, bool>) text.assign(v ? "true" : "false");
                else if constexpr (!std::is_same_v<V, std::monostate>) {
                    // 32 characters are enough for each number type here: the longest 64-bit
                    // integer takes 20, the longest shortest-form double 24.
                    char buffer[32];
                    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
                    text.assign(buffer, end);
                }
            },
            value);
        _written.push_back({key, std::string_view(text)});
    }
    Send(eventName, _written);
}

void AppsflyerService::Send(std::string_view eventName, std::span<const AnalyticsJournal::Parameter> parameters) {
    if (!_isInitialized || !_journal) return;
    _journal->Append(kBackEnd, eventName, parameters, _attributionId);
}

// Parsing runs with exceptions turned off, so malformed text gives a discarded value instead of
// throwing into the callback's caller.
void AppsflyerService::ReadConversionData(std::string_view text) {
    // The dictionary is made as the vendor's SDK makes it; nothing reads it.
    const nlohmann::json dictionary = nlohmann::json::parse(text, nullptr, false);
    (void)dictionary;
}

void AppsflyerService::onConversionDataSuccess(std::string_view conversionData) {
    Plain("onConversionDataSuccess");
    ReadConversionData(conversionData);
}

void AppsflyerService::onConversionDataFail(std::string_view /*error*/) { Plain("onConversionDataFail"); }

void AppsflyerService::onAppOpenAttribution(std::string_view attributionData) {
    Plain("onConversionDataSuccess");
    ReadConversionData(attributionData);
}

void AppsflyerService::onAppOpenAttributionFailure(std::string_view /*error*/) { Plain("onAppOpenAttributionFailure"); }

}  // namespace Corvane::QuorumSDK::Core
