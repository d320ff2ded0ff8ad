// RenderSettings: an engine's global settings of how the world is lit and what lies behind it —
// fog, ambient light and the sky. The 2D renderer applies what has a meaning for flat sprites:
// in Flat ambient mode the world's sprites are tinted by the ambient colour times its intensity,
// and a sky picture, when set, fills the background of every camera that clears. Fog and the
// sky, equator and ground colours of the other ambient modes are kept (read and written as set)
// for a renderer that shades by depth and direction, and change nothing drawn here.
#pragma once

#include "engine/core/Color.h"

namespace bopper {

class Sprite;

// Stored numbers as the scene author's tools write them.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    FogMode fogMode = FogMode::ExponentialSquared;

    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity = 1.0f;
    // The Flat mode's colour: white leaves sprites as drawn.
    Color ambientLight = Color::White();

    // The sky behind the world (not owned); none: cameras clear to their background colour.
    const Sprite* skybox = nullptr;

    // What every world sprite's colour is multiplied by: the ambient colour times the intensity
    // (each channel at most 1, alpha untouched) in Flat mode; white in the others.
    Color WorldTint() const;
};

}  // namespace bopper
