// PlayOptionsScreen: the play options page's objects, made hidden over the settings screen for its
// "Play options" button to open: on the left the scroll (speed, time on screen, constant scroll,
// downscroll), on the right the judging and the display by the targets (ghost tapping, judging
// presses when they happen, the judgement near the targets, the early/late offset in ms, the
// hit-error bar), a line describing the focused row, and a way back, with its own keyboard focus
// (Escape or B is the back button).
//
// Named elements, under the page ("PlayOptions"): "Title", "ScrollCaption", "JudgingCaption";
// "ScrollSpeedName", "ScrollSpeedDown", "ScrollSpeedValue", "ScrollSpeedUp";
// "ScrollTimeName", "ScrollTimeDown", "ScrollTimeValue", "ScrollTimeUp"; "ConstantScroll"; "Downscroll";
// "GhostTapping", "JudgeAtEventTime", "JudgementNearTargets", "OffsetMs", "HitErrorBar" (toggles);
// "Hint"; "Back".
#pragma once

namespace bopper {

class FocusScope;
class PlayOptionsMenu;
class SceneObject;

struct PlayOptionsScreen {
    SceneObject* root = nullptr;
    PlayOptionsMenu* menu = nullptr;
    FocusScope* focus = nullptr;
};

// Builds the page under `parent` (the settings screen), covering it.
PlayOptionsScreen BuildPlayOptionsScreen(SceneObject& parent);

}  // namespace bopper
