// AdRig: the whole advertisement path of a run for the tests, on the headless platform: the SDK's
// service table with the ad units, a recording advertising analytics front and the ads context,
// one service container, and our ad network reading its behaviour from the given settings store
// (its shown ads complete by themselves unless a presenter is given). Events are recorded by name
// ("fullads_show_ready", ...) in the order the units report them: by the recorder as the
// advertising front when the table has none of its own, else as an analytics back end the
// table's front sends every event to.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "sdk/Bootstrap.h"
#include "sdk/CoreServices.h"
#include "sdk/InjectServiceAttribute.h"
#include "sdk/PlainService.h"
#include "sdk/TypeRegistry.h"
#include "sdk/Utils.h"
#include "sdk/analytics/AdsContext.h"
#include "sdk/analytics/IAnalytics.h"
#include "sdk/analytics/IAdsAnalytics.h"
#include "vendor/ads/AdNetwork.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace bopper::test {

// The advertising events as the units report them, by their event names.
class RecordingAdsAnalytics : public Corvane::QuorumSDK::Core::PlainService,
                              public Corvane::QuorumSDK::Core::IAdsAnalytics,
                              public Corvane::QuorumSDK::Core::IAnalytics {
public:
    // As a back end: the advertising events only, the others are not this rig's business.
    void LogEvent(std::string_view eventName) override { Back(eventName); }
    void LogEvent(std::string_view eventName, const Corvane::QuorumSDK::Core::AnalyticsParameters&) override {
        Back(eventName);
    }

    static std::vector<std::string>& Events() {
        static std::vector<std::string> events;
        return events;
    }
    Corvane::QuorumSDK::Core::AdsContext* Context() const override {
        return Corvane::QuorumSDK::Core::Bootstrap::GetService<Corvane::QuorumSDK::Core::AdsContext>();
    }
    void LogEventFullAdsRequest() override { Events().push_back("fullads_request"); }
    void LogEventFullAdsRequestFailed() override { Events().push_back("fullads_request_failed"); }
    void LogEventFullAdsRequestSuccess() override { Events().push_back("fullads_request_success"); }
    void LogEventFullAdsShowReady() override { Events().push_back("fullads_show_ready"); }
    void LogEventFullAdsShowNotReady() override { Events().push_back("fullads_show_notready"); }
    void LogEventFullAdsShow() override { Events().push_back("fullads_show"); }
    void LogEventFullAdsShowFailed() override { Events().push_back("fullads_show_failed"); }
    void LogEventFullAdsFinish() override { Events().push_back("fullads_finish"); }
    void LogEventFullAdsClick() override { Events().push_back("fullads_click"); }
    void LogEventVideoAdsShowReady() override { Events().push_back("videoads_show_ready"); }
    void LogEventVideoAdsShowNotReady() override { Events().push_back("videoads_show_notready"); }
    void LogEventVideoAdsShow() override { Events().push_back("videoads_show"); }
    void LogEventVideoAdsShowFailed() override { Events().push_back("videoads_show_failed"); }
    void LogEventVideoAdsFinish() override { Events().push_back("videoads_finish"); }
    void LogEventVideoAdsClick() override { Events().push_back("videoads_click"); }
    void LogEventBannerClick() override { Events().push_back("bannerads_click"); }

private:
    static void Back(std::string_view eventName) {
        for (std::string_view prefix : {"fullads_", "videoads_", "bannerads_"})
            if (eventName.starts_with(prefix)) Events().emplace_back(eventName);
    }
};

struct AdRig {
    // The table once per process; the types found again by the next container.
    static void Register() {
        using namespace Corvane::QuorumSDK::Core;
        CoreServices::Register();
        TypeRegistry& registry = TypeRegistry::Instance();
        if (!registry.Find<AdsContext>())
            registry.Register<AdsContext>(std::string(Utils::kGameModule), "Test::AdsContext", {InjectServiceAttribute::Make()});
        registry.Register<RecordingAdsAnalytics>(std::string(Utils::kGameModule), "Test::RecordingAdsAnalytics",
                                                 {InjectServiceAttribute::Make()});
        Utils::ClearCache();
    }

    // `resources` holds "ironsource" and "ServiceConfigurations" (or not); it and `settings` (may
    // be null) outlive the rig.
    AdRig(Engine& engine, const Resources& resources, const Settings* settings, IAdPresenter* presenter = nullptr)
        : network(AdNetwork::For(engine)) {
        RecordingAdsAnalytics::Events().clear();
        network.UseSettings(settings);
        network.SetPresenter(presenter);
        Register();
        container = &engine.GetSceneManager().CreateObject("Bootstrap").AddComponent<Corvane::QuorumSDK::Core::Bootstrap>(
            &resources);
    }

    static const std::vector<std::string>& Events() { return RecordingAdsAnalytics::Events(); }
    static int Count(const std::string& event) {
        return static_cast<int>(std::count(Events().begin(), Events().end(), event));
    }

    AdNetwork& network;
    Corvane::QuorumSDK::Core::Bootstrap* container = nullptr;
};

}  // namespace bopper::test
