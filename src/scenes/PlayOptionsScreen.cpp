// PlayOptionsScreen: the play options laid out in the reference canvas (the scroll on the left,
// the judging and the display by the targets on the right), wired to their PlayOptionsMenu.
#include "scenes/PlayOptionsScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "match/PlayerOptions.h"
#include "menus/PlayOptionsMenu.h"
#include "scenes/PanelParts.h"

#include <string>

namespace bopper {
namespace {

constexpr Color kScreen{0.11f, 0.08f, 0.2f, 1.0f};
constexpr float kLeft = 0.3f, kRight = 0.74f;
constexpr float kFirstRow = 0.71f, kRowStep = 0.108f;
// The left column's switches are centred under the step rows' values, and both columns' switches
// narrower than the menus' usual ones, so that Down and Up move row by row and the two columns
// keep apart on a narrow window.
constexpr float kLeftSwitchWidth = 560.0f, kRightSwitchWidth = 700.0f;
// The left column's switches stand a little apart from the step rows above them.
constexpr float kSwitchDrop = 0.045f;

float RowY(int row) { return kFirstRow - kRowStep * static_cast<float>(row); }

// A row of a name and a value between its down and up buttons, the value centred on `x`.
PlayOptionsMenu::StepRow MakeStepRow(SceneObject& root, const std::string& name, const std::string& caption, float x,
                                     float y) {
    PanelParts::Label(root, name + "Name", {x - 0.2f, y}, {320.0f, 70.0f}, caption, 34);
    PlayOptionsMenu::StepRow row;
    row.down = &PanelParts::MakeButton(root, name + "Down", {x - 0.07f, y}, {90.0f, 80.0f}, "-");
    row.value = &PanelParts::Label(root, name + "Value", {x, y}, {145.0f, 70.0f}, "", 32);
    row.up = &PanelParts::MakeButton(root, name + "Up", {x + 0.07f, y}, {90.0f, 80.0f}, "+");
    return row;
}

Toggle& MakeSwitch(SceneObject& root, const std::string& name, float x, float y, const std::string& caption,
                   float width) {
    Toggle& toggle = PanelParts::MakeToggle(root, name, {x, y}, caption);
    if (auto* rect = toggle.GetSceneObject().GetComponent<RectTransform>()) rect->sizeDelta.x = width;
    return toggle;
}

}  // namespace

PlayOptionsScreen BuildPlayOptionsScreen(SceneObject& parent) {
    PlayOptionsScreen screen;
    SceneObject& root = PanelParts::Child(parent, "PlayOptions");
    // Hidden before anything is added: the menu binds its buttons when first shown.
    root.SetActive(false);
    screen.root = &root;
    PanelParts::Cover(root);
    root.AddComponent<Image>().color = kScreen;
    screen.focus = &PanelParts::Focus(root, root);
    auto& menu = root.AddComponent<PlayOptionsMenu>();
    screen.menu = &menu;
    menu.focus = screen.focus;

    PanelParts::Label(root, "Title", {0.5f, 0.93f}, {800.0f, 90.0f}, "Play options", 64);
    PanelParts::Label(root, "ScrollCaption", {kLeft, 0.82f}, {800.0f, 60.0f}, "Scroll", 44);
    PanelParts::Label(root, "JudgingCaption", {kRight, 0.82f}, {800.0f, 60.0f}, "Judging and display", 44);

    menu.scrollSpeed = MakeStepRow(root, "ScrollSpeed", "Scroll speed", kLeft, RowY(0));
    menu.scrollTime = MakeStepRow(root, "ScrollTime", "Time on screen", kLeft, RowY(1));
    Toggle& constant =
        MakeSwitch(root, "ConstantScroll", kLeft, RowY(2) - kSwitchDrop, "Constant scroll time", kLeftSwitchWidth);
    Toggle& downscroll = MakeSwitch(root, "Downscroll", kLeft, RowY(3) - kSwitchDrop, "Downscroll", kLeftSwitchWidth);

    Toggle& ghost = MakeSwitch(root, "GhostTapping", kRight, RowY(0), "Ghost tapping", kRightSwitchWidth);
    Toggle& atEvent =
        MakeSwitch(root, "JudgeAtEventTime", kRight, RowY(1), "Judge presses when they happen", kRightSwitchWidth);
    Toggle& near =
        MakeSwitch(root, "JudgementNearTargets", kRight, RowY(2), "Judgement near targets", kRightSwitchWidth);
    Toggle& offset = MakeSwitch(root, "OffsetMs", kRight, RowY(3), "Early / late in ms", kRightSwitchWidth);
    Toggle& bar = MakeSwitch(root, "HitErrorBar", kRight, RowY(4), "Hit-error bar", kRightSwitchWidth);
    menu.switches = {
        {&constant, PlayerOptions::kConstantScroll}, {&downscroll, PlayerOptions::kDownscroll},
        {&ghost, PlayerOptions::kGhostTapping},      {&atEvent, PlayerOptions::kJudgeAtEventTime},
        {&near, PlayerOptions::kJudgementNearTargets}, {&offset, PlayerOptions::kOffsetMs},
        {&bar, PlayerOptions::kHitErrorBar},
    };

    menu.hint = &PanelParts::Label(root, "Hint", {0.5f, 0.175f}, {1600.0f, 70.0f}, "", 30, PanelParts::FocusRing);
    menu.back = &PanelParts::MakeButton(root, "Back", {0.5f, 0.07f}, {300.0f, 90.0f}, "Back");
    screen.focus->cancelButton = menu.back;
    screen.focus->firstSelected = menu.scrollSpeed.down;

    const std::string speedHint = "How fast the arrows move: a multiplier of the song's own speed";
    const std::string timeHint = "With constant scroll: the time an arrow takes from the lane's edge to its target";
    menu.hints = {
        {menu.scrollSpeed.down, speedHint},
        {menu.scrollSpeed.up, speedHint},
        {&constant, "Every arrow takes the same time on screen, whatever the song's speed"},
        {menu.scrollTime.down, timeHint},
        {menu.scrollTime.up, timeHint},
        {&downscroll, "Arrows fall to targets near the bottom of the lanes (the opponent's too)"},
        {&ghost, "A press with no arrow to hit costs nothing: no miss, no lost health, combo kept"},
        {&atEvent, "Each press is judged at the moment its key went down, not at the frame that handles it"},
        {&near, "The judgement and your combo by your targets, instead of over the singers"},
        {&offset, "How early or late each hit was, in ms, by your targets"},
        {&bar, "A bar under your targets with your last 20 hits against the timing windows"},
        {menu.back, "Every change is kept at once and used from the next song"},
    };
    return screen;
}

}  // namespace bopper
