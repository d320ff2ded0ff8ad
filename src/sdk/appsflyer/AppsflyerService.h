// AppsflyerService: the AppsFlyer-shaped attribution back end, one variant per platform (Init).
// Started by the container: a custom configuration (AppsflyerConfiguration::SetConfig, or the
// stored settings "appsflyer.devKey"/"appsflyer.appId") is used first, with the line
// "Use custom Appsflyer config: <app id>" (the dev key is never logged); otherwise the
// configuration asset "appsflyer"; with neither the service is Unvailable, with the error
// "Appsflyer initializing is failed. Configuration not found.". Either way the container's
// observers hear of the new status.
//
// Sending: an event by name alone carries "af_count" = "1"; with parameters, every parameter with
// a value is sent as its text and those never set are dropped. Before Init nothing is sent. Where
// the vendor would take the event, our own back end does: a line in the data folder's analytics
// journal (AnalyticsJournal, shared with the other back ends), under the installation's
// attribution id — random bytes kept in the settings ("analytics.attributionId"), never read from
// the machine. The conversion callbacks only log, and read their text as a dictionary nobody uses.
//
// Holds: the status, the attribution id, the journal, buffers reused from one event to the next.
#pragma once

#include "engine/core/Component.h"
#include "sdk/IStartup.h"
#include "sdk/IStatefulService.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/analytics/IAnalytics.h"
#include "sdk/appsflyer/IAppsFlyerConversionData.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::QuorumSDK::Core {

class AppsflyerService : public bopper::Component,
                         public IAnalytics,
                         public IStatefulService,
                         public IStartup,
                         public IAppsFlyerConversionData {
public:
    static constexpr const char* kAttributionIdKey = "analytics.attributionId";

    void Startup() override;
    // Starts the platform's back end with the keys.
    virtual void Init(std::string_view devKey, std::string_view appId) = 0;

    void LogEvent(std::string_view eventName) override;
    void LogEvent(std::string_view eventName, const AnalyticsParameters& param) override;
    ServiceStatus GetStatus() const override { return _status; }
    bool IsInitialized() const { return _isInitialized; }

    // The id the attribution back end knows this installation by (the start-up's "appsflyer_id"
    // user property): made once and stored; empty while no settings are bound (CorConfig).
    std::string GetAppsFlyerId();
    // The journal the events go to; null before Init.
    AnalyticsJournal* Journal() const { return _journal.get(); }

    void onConversionDataSuccess(std::string_view conversionData) override;
    void onConversionDataFail(std::string_view error) override;
    void onAppOpenAttribution(std::string_view attributionData) override;
    void onAppOpenAttributionFailure(std::string_view error) override;

protected:
    // What every variant's Init does on our own back end: the journal, IsInitialized, and the
    // event "af_open_session".
    void StartBackEnd();
    void ReportStatus();

    ServiceStatus _status = ServiceStatus::None;
    bool _isInitialized = false;

private:
    void Send(std::string_view eventName, std::span<const AnalyticsJournal::Parameter> parameters);
    static void ReadConversionData(std::string_view text);

    std::shared_ptr<AnalyticsJournal> _journal;
    std::string _attributionId;
    std::vector<std::string> _texts;
    std::vector<AnalyticsJournal::Parameter> _written;
};

}  // namespace Corvane::QuorumSDK::Core
