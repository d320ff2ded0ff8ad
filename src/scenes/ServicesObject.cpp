// Making the persistent services object.
#include "scenes/ServicesObject.h"

namespace bopper {

ServicesObject CreateServicesObject(SceneManager& scenes, const Resources& resources) {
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
    // The remote-configuration document (the stored one, else the built-in one), then the song
    // and week lists built from it.
    made.firebase->Init();
    made.globalData->SetFirebaseConfig();
    return made;
}

}  // namespace bopper
