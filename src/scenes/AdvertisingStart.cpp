// AdvertisingStart: the network, the container, the service.
#include "scenes/AdvertisingStart.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "sdk/Bootstrap.h"
#include "sdk/CoreServices.h"
#include "services/AdsService.h"
#include "services/StoredSettings.h"
#include "vendor/ads/AdNetwork.h"

namespace bopper {

void PrepareAdNetwork(Engine& engine, const Settings* settings, IAdPresenter* presenter) {
    AdNetwork& network = AdNetwork::For(engine);
    network.UseSettings(settings);
    network.SetPresenter(presenter);
}

void StartAdvertising(Engine& engine, AdsService& ads, const Resources& resources, IAdPresenter* presenter) {
    PrepareAdNetwork(engine, StoredSettings::Get(), presenter);
    using Corvane::QuorumSDK::Core::Bootstrap;
    if (!Bootstrap::Instance) {
        Corvane::QuorumSDK::Core::CoreServices::Register();
        engine.GetSceneManager().CreateObject("Bootstrap").AddComponent<Bootstrap>(&resources);
    }
    ads.Init();
}

}  // namespace bopper
