// The scene-persistent services: one object "Services", kept across scene loads, carrying the
// GlobalDataManager, the AdsService, the AnalyticManager and the FirebaseManager.
//
// CreateServicesObject leaves them as the start-up would, at once and without the SDK layer: the
// remote configuration read (the stored document, else the built-in one) and the song and week
// lists built from it — for tests and benchmarks. CreateGameServices makes what a run of the game
// starts from: the same components, the remote-configuration and messaging back ends, the SDK
// container (Bootstrap, on an object of its own, with the game's resources), the error reporter
// (DiscordLogger, silent until reports.url is set) and the start-up
// (GlobalService), which brings them all up over the frames that follow; the lists are there once
// `startUp->IsDone()`.
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "menus/GlobalDataManager.h"
#include "menus/GlobalService.h"
#include "menus/ScreenType.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/FirebaseManager.h"

#include <optional>

namespace Corvane::QuorumSDK::Core {
class Bootstrap;
}

namespace bopper {

class Settings;

struct ServicesObject {
    SceneObject* object = nullptr;
    GlobalDataManager* globalData = nullptr;
    AdsService* ads = nullptr;
    AnalyticManager* analytics = nullptr;
    FirebaseManager* firebase = nullptr;
    // Made by CreateGameServices only.
    GlobalService* startUp = nullptr;
    Corvane::QuorumSDK::Core::Bootstrap* bootstrap = nullptr;
};

// `resources` (where the built-in configuration document and catalogues are read) must outlive
// the object.
ServicesObject CreateServicesObject(SceneManager& scenes, const Resources& resources);

// `resources` and `settings` (the run's stored settings, which the SDK layer and the back ends
// read) must outlive the objects. `firstScreen`: the screen the start-up opens in place of the
// first one (a screenshot of it).
ServicesObject CreateGameServices(SceneManager& scenes, const Resources& resources, Settings& settings,
                                  std::optional<ScreenType> firstScreen = std::nullopt);

}  // namespace bopper
