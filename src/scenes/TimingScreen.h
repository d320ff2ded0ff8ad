// TimingScreen: the settings' Timing page and its calibration panel, made hidden over the settings
// screen (the page opens from its "Timing" button, the panel from the page's Calibrate buttons),
// each with its own keyboard focus (Escape or B is its back button).
//
// Named elements, under the page ("Timing"): "Title"; for Audio and Visual "<Kind>OffsetName",
// "<Kind>OffsetDown10", "<Kind>OffsetDown1", "<Kind>OffsetValue", "<Kind>OffsetUp1",
// "<Kind>OffsetUp10", "<Kind>OffsetHint" and "Calibrate<Kind>"; "Message"; "Back".
// Under the panel ("Calibration", itself the tap zone): "Heading", "Instructions", "Target",
// "Progress", "Result", "Accept", "Retry", "Cancel", "Capture" (the focus held while a run goes) and
// "Clicks" (the click track's source, on the effects bus).
#pragma once

namespace bopper {

class CalibrationMenu;
class FocusScope;
class SceneObject;
class TimingMenu;

struct TimingScreen {
    SceneObject* root = nullptr;
    TimingMenu* menu = nullptr;
    FocusScope* focus = nullptr;
    SceneObject* calibrationRoot = nullptr;
    CalibrationMenu* calibration = nullptr;
};

// Builds the page and the panel under `parent` (the safe area), each covering it.
TimingScreen BuildTimingScreen(SceneObject& parent);

}  // namespace bopper
