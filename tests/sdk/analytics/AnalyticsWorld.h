// AnalyticsWorld: the SDK container as a run of the game has it, for the analytics tests: the
// built-in assets (package switches, the "appsflyer" asset), a data folder and settings store of
// its own bound to the SDK layer, the engine on its headless platform, and the container started
// with the SDK's whole table; and the journal its back ends write, read back.
#pragma once

#include "JournalLines.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "sdk/Bootstrap.h"
#include "sdk/CorConfig.h"
#include "sdk/appsflyer/AppsflyerConfiguration.h"
#include "sdk/appsflyer/AppsflyerService.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/firebase/GoogleServiceChecker.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core::test {

struct AnalyticsWorldOptions {
    // The built-in assets as the container's resources; false: an empty folder.
    bool builtInAssets = true;
    bopper::RuntimePlatform platform = bopper::RuntimePlatform::LinuxDesktop;
};

struct AnalyticsWorld {
    using Options = AnalyticsWorldOptions;

    bopper::LogCapture log;
    bopper::TemporaryFolder data{"bopper-analytics"};
    bopper::TemporaryFolder emptyAssets{"bopper-analytics-assets"};
    std::unique_ptr<bopper::Settings> settings = bopper::Settings::Open(data.Path());
    bopper::Resources resources;
    bopper::Engine engine;
    Bootstrap* container = nullptr;

    explicit AnalyticsWorld(Options options = {}) {
        CorConfig::Bind(settings.get());
        resources.AddRoot(options.builtInAssets ? std::filesystem::path(BOPPER_ASSETS) : emptyAssets.Path());
        bopper::Application& application = engine.GetApplication();
        application.persistentDataPath = data.Path().string();
        application.internetReachability = bopper::NetworkReachability::ReachableViaLocalAreaNetwork;
        application.platform = options.platform;
    }
    ~AnalyticsWorld() {
        CorConfig::Bind(nullptr);
        AppsflyerConfiguration::ClearConfig();
        GoogleServiceChecker::check = nullptr;
    }
    AnalyticsWorld(const AnalyticsWorld&) = delete;
    AnalyticsWorld& operator=(const AnalyticsWorld&) = delete;

    // Makes the container and runs frames until its start-up services have settled.
    void Start() {
        container = &engine.GetSceneManager().CreateObject("Bootstrap").AddComponent<Bootstrap>(&resources);
        for (int i = 0; i < 10; ++i) engine.StepFrame();
    }

    FirebaseAnalyticsService* Firebase() const { return Bootstrap::GetService<FirebaseAnalyticsService>(); }
    AppsflyerService* Appsflyer() const { return Bootstrap::GetService<AppsflyerService>(); }

    std::filesystem::path JournalFile() const { return data.Path() / "analytics.jsonl"; }
    std::vector<nlohmann::ordered_json> Lines(const std::string& backEnd) const { return LinesOf(JournalFile(), backEnd); }
    nlohmann::ordered_json LastLine(const std::string& backEnd) const {
        const auto lines = Lines(backEnd);
        return lines.empty() ? nlohmann::ordered_json() : lines.back();
    }
};

}  // namespace Corvane::QuorumSDK::Core::test
