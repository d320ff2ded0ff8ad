// Image: the fill fraction's bounds.
#include "engine/ui/Image.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace bopper {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Warning("[Image] | SetFillAmount | " + GetSceneObject().Name() + " | not a number, fill unchanged");
        return;
    }
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace bopper
