// The template registration of the match's heads-up display, camera and audio components.
#pragma once

namespace bopper {

// Registers HealthUpdate, ScoreUpdate, AccuracyUpdate, DeadAnimation, CameraController and
// AudioController with the component factory under their class names, with the fields the
// scene sets. Safe to call more than once.
void RegisterMatchPresentationComponents();

}  // namespace bopper
