// EnvSystem: a scene's stored environment — fog, ambient light and sky — copied into the engine's
// render settings when the component becomes active (unless told not to), or read back from them.
// What the 2D renderer does with each setting is told in RenderSettings: the Flat ambient colour
// tints the world and the sky picture fills the cameras' background; fog and the other ambient
// colours are kept but change nothing drawn.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace bopper {
class Sprite;
}

namespace com::vellum {

struct EnvFog {
    bool enable = bopper::RenderSettings{}.fog;
    bopper::Color fogColor = bopper::RenderSettings{}.fogColor;
    float fogDensity = bopper::RenderSettings{}.fogDensity;
    float fogEndDistance = bopper::RenderSettings{}.fogEndDistance;
    bopper::FogMode fogMode = bopper::RenderSettings{}.fogMode;
    float fogStartDistance = bopper::RenderSettings{}.fogStartDistance;
};

struct EnvLight {
    bopper::Color ambientEquatorColor = bopper::RenderSettings{}.ambientEquatorColor;
    bopper::Color ambientGroundColor = bopper::RenderSettings{}.ambientGroundColor;
    float ambientIntensity = bopper::RenderSettings{}.ambientIntensity;
    bopper::Color ambientLight = bopper::RenderSettings{}.ambientLight;
    bopper::AmbientMode ambientMode = bopper::RenderSettings{}.ambientMode;
    bopper::Color ambientSkyColor = bopper::RenderSettings{}.ambientSkyColor;
};

struct EnvSkybox {
    // The sky picture (not owned); none: the cameras' background colour.
    const bopper::Sprite* matSkybox = nullptr;
};

class EnvSystem : public bopper::Component {
public:
    bool applyOnEnable = true;
    EnvFog fogInfo;
    EnvLight lightInfo;
    EnvSkybox skyboxInfo;

    // The engine's current settings into the three records.
    void Read();
    // The three records into the engine's settings: fog, then light, then the sky.
    void Write();

protected:
    void OnEnable() override;
};

}  // namespace com::vellum
