// The scene-persistent services as the entry scene leaves them for a match: one object
// "Services", kept across scene loads, carrying the GlobalDataManager (with the remote
// configuration parsed and the song and week lists built from it), the AdsService, the
// AnalyticManager and the FirebaseManager. The menus' start-up makes it in the game; headless
// runs, tests and benchmarks make it here.
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "menus/GlobalDataManager.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/FirebaseManager.h"

namespace bopper {

struct ServicesObject {
    SceneObject* object = nullptr;
    GlobalDataManager* globalData = nullptr;
    AdsService* ads = nullptr;
    AnalyticManager* analytics = nullptr;
    FirebaseManager* firebase = nullptr;
};

// `resources` (where the built-in configuration document and catalogues are read) must outlive
// the object.
ServicesObject CreateServicesObject(SceneManager& scenes, const Resources& resources);

}  // namespace bopper
