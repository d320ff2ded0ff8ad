// RenderSettings: the tint the Flat ambient mode gives world sprites.
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace bopper {

Color RenderSettings::WorldTint() const {
    if (ambientMode != AmbientMode::Flat) return Color::White();
    const float k = std::max(0.0f, ambientIntensity);
    auto channel = [k](float c) { return std::clamp(c * k, 0.0f, 1.0f); };
    return {channel(ambientLight.r), channel(ambientLight.g), channel(ambientLight.b), 1.0f};
}

}  // namespace bopper
