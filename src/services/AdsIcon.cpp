// AdsIcon: showing the mark.
#include "services/AdsIcon.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace bopper {

void AdsIcon::OnEnable() {
    if (_iconAds) _iconAds->GetSceneObject().SetActive(true);
}

}  // namespace bopper
