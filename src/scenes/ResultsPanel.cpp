// ResultsPanel: the results card laid out in the reference canvas, a row per figure.
#include "scenes/ResultsPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/SessionResultsPanel.h"
#include "scenes/PanelParts.h"

#include <string>

namespace bopper {
namespace {

constexpr Vector2 kSize{460.0f, 560.0f};
constexpr float kRowHeight = 38.0f;

// A row of the card: its caption on the left, its figure on the right.
Text& Row(SceneObject& card, const char* name, const char* caption, float y, SceneObject** rowObject = nullptr) {
    SceneObject& row = PanelParts::Child(card, name);
    PanelParts::Place(row, {0.5f, y}, {kSize.x - 60.0f, kRowHeight});
    Text& label = PanelParts::Label(row, "Name", {0.325f, 0.5f}, {260.0f, kRowHeight}, caption, 28);
    label.alignment = Text::Alignment::Left;
    Text& value = PanelParts::Label(row, "Value", {0.825f, 0.5f}, {140.0f, kRowHeight}, "", 28);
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
    PanelParts::Place(root, {0.86f, 0.5f}, kSize);
    built.root = &root;

    SceneObject& card = PanelParts::Child(root, "Card");
    card.SetActive(false);
    PanelParts::Cover(card);
    card.AddComponent<Image>().color = PanelParts::Card;
    card.AddComponent<Button>();
    built.card = &card;

    auto& panel = root.AddComponent<SessionResultsPanel>();
    panel.card = &card;
    PanelParts::Label(card, "Heading", {0.5f, 0.935f}, {400.0f, 50.0f}, "Results", 40, PanelParts::FocusRing);
    panel.title = &PanelParts::Label(card, "Title", {0.5f, 0.85f}, {400.0f, 50.0f}, "", 36);
    float y = 0.765f;
    const float step = 0.072f;
    panel.score = &Row(card, "Score", "Score", y);
    panel.accuracy = &Row(card, "Accuracy", "Accuracy", y -= step);
    const char* judgements[] = {"Sick", "Good", "Bad", "Shit", "Miss"};
    for (std::size_t i = 0; i < panel.counts.size(); ++i)
        panel.counts[i] = &Row(card, judgements[i], judgements[i], y -= step);
    panel.combo = &Row(card, "Combo", "Longest combo", y -= step);
    panel.best = &Row(card, "Best", "Best", y -= step, &panel.bestRow);
    PanelParts::Label(card, "Hint", {0.5f, 0.045f}, {400.0f, 36.0f}, "Click to close", 24,
                      {0.75f, 0.72f, 0.85f, 1.0f});
    built.panel = &panel;
    root.SetActive(true);
    return built;
}

}  // namespace bopper
