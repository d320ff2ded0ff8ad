// ResultsPanel: the results card laid out in the reference canvas, a row per figure.
#include "scenes/ResultsPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/SessionResultsPanel.h"
#include "scenes/PanelParts.h"

#include <string>

namespace bopper {
namespace {

constexpr Vector2 kSize{600.0f, 800.0f};
constexpr float kRowHeight = 38.0f;

// A row of the card: its caption on the left, its figure on the right.
Text& Row(SceneObject& card, const char* name, const char* caption, float y, SceneObject** rowObject = nullptr) {
    SceneObject& row = PanelParts::Child(card, name);
    PanelParts::Place(row, {0.5f, y}, {kSize.x - 60.0f, kRowHeight});
    Text& label = PanelParts::Label(row, "Name", {0.3f, 0.5f}, {300.0f, kRowHeight}, caption, 28);
    label.alignment = Text::Alignment::Left;
    Text& value = PanelParts::Label(row, "Value", {0.775f, 0.5f}, {230.0f, kRowHeight}, "", 28);
    value.alignment = Text::Alignment::Right;
    if (rowObject) *rowObject = &row;
    return value;
}

}  // namespace

ResultsPanel BuildResultsPanel(SceneObject& parent) {
    ResultsPanel built;
    SceneObject& root = PanelParts::Child(parent, "ResultsPanel");
    // Inactive while wired, so the panel first wakes with every field set.
    root.SetActive(false);
    PanelParts::Cover(root);
    built.root = &root;

    // The card over the whole screen: a dim veil that a click anywhere puts away, the box of
    // figures in the middle, and its own focus (OK; Enter, Escape, A or B).
    SceneObject& card = PanelParts::Child(root, "Card");
    card.SetActive(false);
    PanelParts::Cover(card);
    card.AddComponent<Image>().color = PanelParts::Dim;
    card.AddComponent<Button>();
    built.card = &card;
    SceneObject& box = PanelParts::Child(card, "Box");
    PanelParts::Place(box, {0.5f, 0.5f}, kSize);
    box.AddComponent<Image>().color = PanelParts::Card;
    FocusScope& focus = PanelParts::Focus(card, box);

    auto& panel = root.AddComponent<SessionResultsPanel>();
    panel.card = &card;
    PanelParts::Label(box, "Heading", {0.5f, 0.945f}, {400.0f, 50.0f}, "Results", 40, PanelParts::FocusRing);
    panel.title = &PanelParts::Label(box, "Title", {0.5f, 0.885f}, {480.0f, 50.0f}, "", 36);
    float y = 0.815f;
    const float step = 0.048f;
    panel.score = &Row(box, "Score", "Score", y);
    panel.accuracy = &Row(box, "Accuracy", "Accuracy", y -= step);
    // The notes let pass and the presses with nothing to hit, each on its own row.
    const char* names[] = {"Sick", "Good", "Bad", "Shit", "Missed", "Stray"};
    const char* captions[] = {"Sick", "Good", "Bad", "Shit", "Missed", "Stray presses"};
    for (std::size_t i = 0; i < panel.counts.size(); ++i)
        panel.counts[i] = &Row(box, names[i], captions[i], y -= step);
    panel.combo = &Row(box, "Combo", "Longest combo", y -= step);
    panel.timing = &Row(box, "Timing", "Hit offset", y -= step);
    panel.best = &Row(box, "Best", "Best", y -= step, &panel.bestRow);
    // Offered only when the hits say the audio offset is off.
    panel.adjust = &PanelParts::MakeButton(box, "AdjustOffset", {0.5f, 0.235f}, {560.0f, 76.0f}, "");
    if (Text* caption = panel.adjust->GetSceneObject().GetComponent<Text>()) caption->fontSize = 28;
    panel.adjust->GetSceneObject().SetActive(false);
    Button& ok = PanelParts::MakeButton(box, "Close", {0.5f, 0.085f}, {220.0f, 76.0f}, "OK");
    ok.onClick.Add(panel.Listener<&SessionResultsPanel::Dismiss>());
    // A panel over the screens: the keys stay with it while a screen changes under it.
    focus.priority = 1;
    focus.firstSelected = &ok;
    focus.cancelButton = &ok;
    built.panel = &panel;
    root.SetActive(true);
    return built;
}

}  // namespace bopper
