// EnvSystem: copying the records to and from the engine's render settings.
#include "corelib/EnvSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace com::vellum {

// Copies an environment between the component's three records and the engine-wide render settings,
// in either direction. OnEnable() overwrites the shared settings, so among several such components
// the last one enabled decides what applies.
void EnvSystem::Read() {
    const bopper::RenderSettings& s = GetEngine().GetRenderables().settings;
    // The braces fill EnvFog by position, in its declared order. Reordering the struct could
    // misplace values silently: density, end distance and start distance are all floats.
    fogInfo = {s.fog, s.fogColor, s.fogDensity, s.fogEndDistance, s.fogMode, s.fogStartDistance};
    lightInfo = {s.ambientEquatorColor, s.ambientGroundColor, s.ambientIntensity, s.ambientLight, s.ambientMode, s.ambientSkyColor};
    skyboxInfo = {s.skybox};
}

void EnvSystem::Write() {
    bopper::RenderSettings& s = GetEngine().GetRenderables().settings;
    s.fog = fogInfo.enable;
    s.fogDensity = fogInfo.fogDensity;
    s.fogColor = fogInfo.fogColor;
    s.fogMode = fogInfo.fogMode;
    s.fogEndDistance = fogInfo.fogEndDistance;
    s.fogStartDistance = fogInfo.fogStartDistance;
    s.ambientSkyColor = lightInfo.ambientSkyColor;
    s.ambientEquatorColor = lightInfo.ambientEquatorColor;
    s.ambientGroundColor = lightInfo.ambientGroundColor;
    s.ambientIntensity = lightInfo.ambientIntensity;
    s.ambientLight = lightInfo.ambientLight;
    s.ambientMode = lightInfo.ambientMode;
    s.skybox = skyboxInfo.matSkybox;
}

void EnvSystem::OnEnable() {
    if (applyOnEnable) Write();
}

}  // namespace com::vellum
