// TimingScreen: the offsets' rows and the calibration panel laid out in the reference canvas.
#include "scenes/TimingScreen.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/CalibrationMenu.h"
#include "menus/TimingMenu.h"
#include "scenes/PanelParts.h"

#include <string>

namespace bopper {
namespace {

constexpr Color kScreen{0.11f, 0.08f, 0.2f, 1.0f};
constexpr Color kHint{0.78f, 0.74f, 0.9f, 1.0f};
constexpr const char* kStepNames[] = {"Down10", "Down1", "Up1", "Up10"};  // in TimingMenu::kSteps order
constexpr const char* kStepCaptions[] = {"\u221210", "\u22121", "+1", "+10"};
// The rows are laid out from the middle in canvas units, so that they keep their gaps down to a
// 4:3 window (1440 units wide).
constexpr float kStepX[] = {-330.0f, -200.0f, 200.0f, 330.0f};

RectTransform& Rect(Component& element) { return *element.GetSceneObject().GetComponent<RectTransform>(); }

void OffsetRow(SceneObject& root, TimingMenu& menu, TimingMenu::Offset offset, float y) {
    const bool audio = offset == TimingMenu::Offset::Audio;
    const std::string kind = audio ? "Audio" : "Visual";
    Text& name = PanelParts::Label(root, kind + "OffsetName", {0.5f, y}, {300.0f, 80.0f}, kind + " offset", 36);
    name.alignment = Text::Alignment::Left;
    Rect(name).anchoredPosition = {-560.0f, 0.0f};
    TimingMenu::OffsetRow& row = menu.rows[static_cast<std::size_t>(offset)];
    for (std::size_t i = 0; i < TimingMenu::kSteps.size(); ++i) {
        row.steps[i] = &PanelParts::MakeButton(root, kind + "Offset" + kStepNames[i], {0.5f, y}, {110.0f, 84.0f},
                                               kStepCaptions[i]);
        Rect(*row.steps[i]).anchoredPosition = {kStepX[i], 0.0f};
    }
    row.value = &PanelParts::Label(root, kind + "OffsetValue", {0.5f, y}, {250.0f, 80.0f}, "", 44);
    row.calibrate = &PanelParts::MakeButton(root, "Calibrate" + kind, {0.5f, y}, {280.0f, 84.0f}, "Calibrate");
    Rect(*row.calibrate).anchoredPosition = {560.0f, 0.0f};
    PanelParts::Label(root, kind + "OffsetHint", {0.5f, y - 0.085f}, {1400.0f, 56.0f},
                      audio ? "Positive if you hear the music late (Bluetooth: 150 to 250 ms)"
                            : "Positive if the screen shows the picture late: the arrows are drawn ahead",
                      28, kHint);
}

CalibrationMenu& BuildCalibration(SceneObject& parent, TimingScreen& built) {
    SceneObject& root = PanelParts::Child(parent, "Calibration");
    root.SetActive(false);
    built.calibrationRoot = &root;
    PanelParts::Cover(root);
    root.AddComponent<Image>().color = kScreen;
    FocusScope& focus = PanelParts::Focus(root, root);
    auto& menu = root.AddComponent<CalibrationMenu>();
    // A press anywhere on the panel but on its buttons is a tap.
    menu.tapZone = &root.AddComponent<PointerHandler>();
    menu.focus = &focus;
    menu.heading = &PanelParts::Label(root, "Heading", {0.5f, 0.9f}, {1200.0f, 90.0f}, "", 64);
    menu.instructions = &PanelParts::Label(root, "Instructions", {0.5f, 0.8f}, {1400.0f, 60.0f}, "", 34);
    SceneObject& target = PanelParts::Child(root, "Target");
    PanelParts::Place(target, {0.5f, 0.55f}, {280.0f, 280.0f});
    menu.target = &target.AddComponent<Image>();
    menu.target->color = CalibrationMenu::kTargetDark;
    menu.progress = &PanelParts::Label(root, "Progress", {0.5f, 0.33f}, {1200.0f, 60.0f}, "", 36);
    menu.result = &PanelParts::Label(root, "Result", {0.5f, 0.24f}, {1400.0f, 70.0f}, "", 46, PanelParts::FocusRing);
    menu.accept = &PanelParts::MakeButton(root, "Accept", {0.5f, 0.1f}, {300.0f, 90.0f}, "Accept");
    Rect(*menu.accept).anchoredPosition = {-360.0f, 0.0f};
    menu.retry = &PanelParts::MakeButton(root, "Retry", {0.5f, 0.1f}, {300.0f, 90.0f}, "Try again");
    menu.cancel = &PanelParts::MakeButton(root, "Cancel", {0.5f, 0.1f}, {300.0f, 90.0f}, "Cancel");
    Rect(*menu.cancel).anchoredPosition = {360.0f, 0.0f};
    focus.cancelButton = menu.cancel;
    focus.firstSelected = menu.cancel;
    // While a run goes this focus, with nothing to select, takes every key.
    SceneObject& capture = PanelParts::Child(root, "Capture");
    capture.SetActive(false);
    PanelParts::Cover(capture);
    capture.AddComponent<FocusScope>();
    menu.capture = &capture;
    SceneObject& clicks = PanelParts::Child(root, "Clicks");
    auto& source = clicks.AddComponent<AudioSource>();
    source.bus = AudioBus::Effects;
    menu.clicks = &source;
    return menu;
}

}  // namespace

TimingScreen BuildTimingScreen(SceneObject& parent) {
    TimingScreen built;
    SceneObject& root = PanelParts::Child(parent, "Timing");
    // Hidden before anything is added: the menu binds its buttons when first shown.
    root.SetActive(false);
    built.root = &root;
    PanelParts::Cover(root);
    root.AddComponent<Image>().color = kScreen;
    built.focus = &PanelParts::Focus(root, root);
    auto& menu = root.AddComponent<TimingMenu>();
    built.menu = &menu;

    PanelParts::Label(root, "Title", {0.5f, 0.9f}, {800.0f, 90.0f}, "Timing", 64);
    OffsetRow(root, menu, TimingMenu::Offset::Audio, 0.7f);
    OffsetRow(root, menu, TimingMenu::Offset::Visual, 0.47f);
    menu.message = &PanelParts::Label(root, "Message", {0.5f, 0.26f}, {1400.0f, 70.0f}, "", 36, PanelParts::FocusRing);
    menu.back = &PanelParts::MakeButton(root, "Back", {0.5f, 0.1f}, {300.0f, 90.0f}, "Back");
    built.focus->cancelButton = menu.back;
    built.focus->firstSelected = menu.rows[0].steps[2];

    // Over the page: made after it.
    built.calibration = &BuildCalibration(parent, built);
    menu.calibration = built.calibration;
    return built;
}

}  // namespace bopper
