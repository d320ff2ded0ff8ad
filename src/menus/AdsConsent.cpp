// AdsConsent: the stored answer and its two buttons.
#include "menus/AdsConsent.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "services/StoredSettings.h"
#include "vendor/ads/AdNetwork.h"
#include "vendor/ads/AdNetworkSettings.h"

namespace bopper {

// Keeps the answer about personalised ads in the stored settings and runs the prompt that asks for
// it. Both buttons pass through Store, which saves the answer before handing it to the ad network.
std::optional<bool> AdsConsent::Answer() { return AdNetworkSettings::StoredConsent(StoredSettings::Get()); }

void AdsConsent::Store(Engine& engine, bool personalised) {
    // A refusal is written as 0 rather than left out, so it counts as an answer.
    StoredSettings::SetInt(AdNetworkSettings::kConsent, personalised ? 1 : 0);
    StoredSettings::Save();
    AdNetwork::For(engine).SetConsent(personalised);
}

void AdsConsent::Open() { GetSceneObject().SetActive(true); }

bool AdsConsent::IsOpen() const { return GetSceneObject().IsActiveInHierarchy(); }

void AdsConsent::Awake() {
    if (_btnYes) _btnYes->onClick.Add(Listener<&AdsConsent::OnYes>());
    if (_btnNo) _btnNo->onClick.Add(Listener<&AdsConsent::OnNo>());
}

void AdsConsent::OnYes() {
    Store(GetEngine(), true);
    // Hidden last: if Store throws, the prompt stays open.
    GetSceneObject().SetActive(false);
}

void AdsConsent::OnNo() {
    Store(GetEngine(), false);
    GetSceneObject().SetActive(false);
}

}  // namespace bopper
