// FreePlayPanel: the free-play panel laid out in the reference canvas, wired to its FreePlayMenu.
#include "scenes/FreePlayPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menus/FreePlayMenu.h"
#include "menus/FreePlaySongElement.h"
#include "scenes/PanelParts.h"

#include <string>

namespace bopper {
namespace {

// Builds the hidden free-play panel and hands its FreePlayMenu what it needs to fill the list: a
// function that makes one entry, the object to put entries under, and the scroll view and focus.
// No entries are made here; each call of that function adds one inactive row with its icon and
// labels wired to a FreePlaySongElement. The row, list and card sizes below depend on one another,
// so change them together.
constexpr Vector2 kCardSize{1160.0f, 820.0f};
constexpr Vector2 kListSize{1080.0f, 560.0f};
// With the layout's spacing of 10, n entries take 140n - 10 units: four need 550 and fit the
// list's 560, a fifth makes 690 and has to scroll.
constexpr float kEntryHeight = 130.0f;
constexpr Vector2 kIconMax{110.0f, 110.0f};
constexpr Color kEntryFace{0.24f, 0.19f, 0.4f, 1.0f};

// A label pinned at `x` from its entry's left edge, centred in height.
Text& EntryLabel(SceneObject& entry, const char* name, float x, Vector2 size, int fontSize, Text::Alignment align,
                 Color color = Color::White()) {
    SceneObject& object = PanelParts::Child(entry, name);
    auto& rect = PanelParts::Place(object, {0.0f, 0.5f}, size, {x, 0.0f});
    // The pivot at the left edge makes `x` the label's left end rather than its centre, so a row's
    // columns can be added up: Title runs from 170 to 730, ScoreCaption from 760 to 900, Score
    // from 910 to 1060, within a width of 1080.
    rect.pivot = {0.0f, 0.5f};
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = align;
    return text;
}

// The entry template: its face (the entry's own button), the icon at the left, the title, and the
// score at the right.
FreePlaySongElement* MakeEntry(SceneObject& parent, const AssetStore& store) {
    // The number is the count of children before this one is added, so the first entry in an empty
    // parent is "Entry0".
    SceneObject& entry = PanelParts::Child(parent, "Entry" + std::to_string(parent.Children().size()));
    entry.SetActive(false);
    auto& rect = entry.AddComponent<RectTransform>();
    rect.sizeDelta = {kListSize.x, kEntryHeight};
    entry.AddComponent<Image>().color = kEntryFace;
    entry.AddComponent<Button>();
    auto& element = entry.AddComponent<FreePlaySongElement>();
    element.store = &store;
    element.iconMaxSize = kIconMax;
    SceneObject& icon = PanelParts::Child(entry, "Icon");
    PanelParts::Place(icon, {0.0f, 0.5f}, kIconMax, {80.0f, 0.0f});
    element.charIcon = &icon.AddComponent<Image>();
    element.title = &EntryLabel(entry, "Title", 170.0f, {560.0f, 80.0f}, 48, Text::Alignment::Left);
    EntryLabel(entry, "ScoreCaption", 760.0f, {140.0f, 60.0f}, 28, Text::Alignment::Right, {0.8f, 0.78f, 0.9f, 1.0f})
        .text = "Best";
    element.personalScore = &EntryLabel(entry, "Score", 910.0f, {150.0f, 80.0f}, 44, Text::Alignment::Right);
    // Still inactive here: the caller fills the element in and has to activate its object for the
    // row to show.
    return &element;
}

}  // namespace

FreePlayPanel BuildFreePlayPanel(SceneObject& parent, const EntrySceneContent& content) {
    FreePlayPanel made;
    SceneObject& root = PanelParts::Child(parent, "FreePlayPanel");
    // Hidden before anything is added: the list is read when the panel first opens.
    root.SetActive(false);
    made.root = &root;
    PanelParts::Cover(root);
    root.AddComponent<Image>().color = PanelParts::Dim;

    SceneObject& card = PanelParts::Child(root, "Card");
    PanelParts::Place(card, {0.5f, 0.5f}, kCardSize);
    card.AddComponent<Image>().color = PanelParts::Card;
    // The list's face is drawn before the focus frame, which lies behind the entries: were the
    // list's own picture the face, it would cover the frame between the rows (the first row's
    // bottom edge, every other row's top and bottom).
    SceneObject& face = PanelParts::Child(card, "ListFace");
    PanelParts::Place(face, {0.5f, 0.52f}, kListSize);
    face.AddComponent<Image>().color = {0.1f, 0.07f, 0.2f, 1.0f};
    FocusScope& focus = PanelParts::Focus(root, card);
    made.focus = &focus;
    PanelParts::Label(card, "Title", {0.5f, 0.93f}, {900.0f, 90.0f}, "Free play", 60);

    SceneObject& list = PanelParts::Child(card, "List");
    PanelParts::Place(list, {0.5f, 0.52f}, kListSize);
    // The list's own area: it takes the wheel and drags, and clips the entries that lie outside
    // it; its picture is not drawn (the face above shows instead).
    list.AddComponent<Image>().color = {0.1f, 0.07f, 0.2f, 1.0f};
    list.AddComponent<Mask>().showMaskGraphic = false;
    SceneObject& content_ = PanelParts::Child(list, "Content");
    auto& contentRect = content_.AddComponent<RectTransform>();
    contentRect.anchorMin = {0.0f, 1.0f};
    contentRect.anchorMax = {1.0f, 1.0f};
    contentRect.pivot = {0.5f, 1.0f};
    contentRect.sizeDelta = {0.0f, 0.0f};
    auto& layout = content_.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10.0f;
    layout.padding = {0.0f, 0.0f, 0.0f, 0.0f};
    layout.controlChildWidth = true;
    layout.fitHeight = true;
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.content = &contentRect;

    made.close = &PanelParts::MakeButton(card, "Close", {0.5f, 0.08f}, {300.0f, 90.0f}, "Close");
    focus.cancelButton = made.close;

    auto& menu = root.AddComponent<FreePlayMenu>();
    const AssetStore* store = &content.store;
    menu.elementBlock = [store](SceneObject& into) { return MakeEntry(into, *store); };
    menu.elementsParent = &content_;
    menu.resources = &content.resources;
    menu.scrollRect = &scroll;
    menu.focus = &focus;
    menu.focusRing = focus.highlight ? focus.highlight->GetSceneObject().GetComponent<Image>() : nullptr;
    made.close->onClick.Add(menu.Listener<&FreePlayMenu::Close>());
    made.menu = &menu;
    return made;
}

}  // namespace bopper
