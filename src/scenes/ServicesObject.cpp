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
    scenes.DontDestroyOnLoad(object);
    made.globalData->SetFirebaseConfig();
    return made;
}

}  // namespace bopper
