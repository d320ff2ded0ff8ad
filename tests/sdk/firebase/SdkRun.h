// SdkRun: the SDK container of a run on the headless platform for the Firebase-shaped services'
// tests — its settings in a data folder, configuration assets from a folder of the test's own
// (then the game's), the remote-configuration and messaging back ends given those settings.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"
#include "sdk/Bootstrap.h"
#include "sdk/TypeRegistry.h"
#include "sdk/Utils.h"
#include "sdk/firebase/MessagingBackend.h"
#include "sdk/firebase/RemoteConfigBackend.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Corvane::QuorumSDK::Core::test {

struct SdkRun {
    std::unique_ptr<bopper::Settings> settings;
    bopper::Resources resources;
    bopper::Engine engine;
    RemoteConfigBackend* remoteConfig = nullptr;
    MessagingBackend* messaging = nullptr;
    Bootstrap* container = nullptr;

    // The registry holds the SDK's own table only (other tests register types of their own).
    SdkRun(const std::filesystem::path& data, const std::filesystem::path& assets) : settings(bopper::Settings::Open(data)) {
        TypeRegistry::Instance().Clear();
        Utils::ClearCache();
        resources.AddRoot(assets);
        resources.AddRoot(BOPPER_ASSETS);
        // The analytics back ends in the table keep their journal in the data folder.
        engine.GetApplication().persistentDataPath = data.string();
        bopper::SceneObject& backends = engine.GetSceneManager().CreateObject("Backends");
        remoteConfig = &backends.AddComponent<RemoteConfigBackend>();
        remoteConfig->settings = settings.get();
        remoteConfig->resources = &resources;
        messaging = &backends.AddComponent<MessagingBackend>();
        messaging->settings = settings.get();
    }
    ~SdkRun() {
        TypeRegistry::Instance().Clear();
        Utils::ClearCache();
    }
    // Starts the container; its services start in the next frame.
    void Start() { container = &engine.GetSceneManager().CreateObject("Bootstrap").AddComponent<Bootstrap>(&resources); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        return bopper::test::StepUntil(engine, done, maxFrames);
    }
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace Corvane::QuorumSDK::Core::test
