// Making the persistent services object, and the SDK layer beside it.
#include "scenes/ServicesObject.h"

#include "corelib/DiscordLogger.h"
#include "engine/core/SceneObject.h"
#include "sdk/Bootstrap.h"
#include "sdk/CorConfig.h"
#include "sdk/firebase/MessagingBackend.h"
#include "sdk/firebase/RemoteConfigBackend.h"

namespace bopper {
namespace {

ServicesObject MakeServices(SceneManager& scenes, const Resources& resources) {
    ServicesObject made;
    SceneObject& object = scenes.CreateObject("Services");
    made.object = &object;
    made.globalData = &object.AddComponent<GlobalDataManager>();
    made.ads = &object.AddComponent<AdsService>();
    made.analytics = &object.AddComponent<AnalyticManager>();
    made.firebase = &object.AddComponent<FirebaseManager>();
    made.firebase->resources = &resources;
    made.globalData->resources = &resources;
    scenes.DontDestroyOnLoad(object);
    return made;
}

}  // namespace

ServicesObject CreateServicesObject(SceneManager& scenes, const Resources& resources) {
    ServicesObject made = MakeServices(scenes, resources);
    // The remote-configuration document (the stored one, else the built-in one), then the song
    // and week lists built from it.
    made.firebase->Init();
    made.globalData->SetFirebaseConfig();
    return made;
}

ServicesObject CreateGameServices(SceneManager& scenes, const Resources& resources, Settings& settings,
                                  std::optional<ScreenType> firstScreen) {
    using namespace Corvane::QuorumSDK::Core;
    ServicesObject made = MakeServices(scenes, resources);
    auto& remoteConfig = made.object->AddComponent<RemoteConfigBackend>();
    remoteConfig.settings = &settings;
    remoteConfig.resources = &resources;
    made.object->AddComponent<MessagingBackend>().settings = &settings;
    made.startUp = &made.object->AddComponent<GlobalService>();
    made.startUp->firstScreen = firstScreen;
    // The error reporter: it sends nothing unless the settings give it an address (reports.url).
    made.object->AddComponent<com::vellum::DiscordLogger>();

    // The SDK layer's settings, then its container: it makes its services now and starts them in
    // the first frame.
    CorConfig::LoadFrom(settings);
    SceneObject& container = scenes.CreateObject("Bootstrap");
    made.bootstrap = &container.AddComponent<Bootstrap>(&resources);
    return made;
}

}  // namespace bopper
