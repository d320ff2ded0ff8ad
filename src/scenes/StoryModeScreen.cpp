// StoryModeScreen: the story screen laid out in the reference canvas, wired to its StoryModeMenu.
#include "scenes/StoryModeScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menus/BackgroundFade.h"
#include "menus/EntryScene.h"
#include "menus/StoryModeMenu.h"
#include "menus/StorySongElement.h"
#include "menus/StorySongTrack.h"
#include "scenes/PanelParts.h"

#include <string>

namespace bopper {
namespace {

// Lays out the story screen in two places: a hidden screen under the safe area, and two fading
// colour layers under the background. A StorySongElement receives the parts that describe one
// week, and a StoryModeMenu receives that element, the layers and the buttons around it. Track
// rows are not built here; the element is given MakeTrackRow to create them. Only Back gets its
// click handler here, leading to the entry scene. Creation order matters, because later siblings
// are drawn in front.
constexpr Vector2 kCardSize{1400.0f, 600.0f};
// Used for both the card's face and the week's contents, which are separate siblings and must stay
// aligned.
constexpr Vector2 kCardAnchor{0.5f, 0.53f};
constexpr float kRowWidth = 760.0f;
constexpr float kRowHeight = 72.0f;
// Four rows with their gaps take 4 × 72 + 3 × 8 = 312 and fit at full height; five would need 392.
constexpr float kRowsHeight = 340.0f;
constexpr float kRowSpacing = 8.0f;
constexpr Color kRowFace{0.24f, 0.19f, 0.4f, 0.9f};
constexpr Color kLockFace{0.85f, 0.45f, 0.2f, 1.0f};
constexpr Color kReasonColor{1.0f, 0.62f, 0.5f, 1.0f};
constexpr Color kHintColor{1.0f, 0.9f, 0.6f, 1.0f};

// A layer over the whole canvas, hidden until the screen shows, fading to each week's colour.
BackgroundFade& MakeLayer(SceneObject& background, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                          Color start) {
    // Uses the menu's own constant, so the layers' fade time is set in one place.
    BackgroundFade& fade = PanelParts::FadingLayer(background, name, anchorMin, anchorMax, start,
                                                   StoryModeMenu::kBackgroundFadeSeconds);
    fade.GetSceneObject().SetActive(false);
    return fade;
}

// A label whose rectangle spans its row's height, pinned at `x` from the left (pivot at its left).
Text& RowLabel(SceneObject& row, const char* name, float x, float width, int fontSize, Color color) {
    SceneObject& object = PanelParts::Child(row, name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 0.5f};
    // With the anchors at the row's bottom and top, a zero height here means exactly the row's
    // height.
    rect.sizeDelta = {width, 0.0f};
    rect.anchoredPosition = {x, 0.0f};
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = Text::Alignment::Left;
    return text;
}

// The row template: the song's name at the left, the reason it cannot be played in the middle,
// the lock mark at the right.
StorySongTrack* MakeTrackRow(SceneObject& holder) {
    // The child count is read before the new row is added, so an empty holder gives "Track0", then
    // "Track1".
    SceneObject& row = PanelParts::Child(holder, "Track" + std::to_string(holder.Children().size()));
    auto& rect = row.AddComponent<RectTransform>();
    rect.sizeDelta = {kRowWidth, kRowHeight};
    row.AddComponent<Image>().color = kRowFace;
    auto& track = row.AddComponent<StorySongTrack>();
    track._trackName = &RowLabel(row, "Name", 20.0f, 300.0f, 38, Color::White());
    // The columns do not meet in a 760 wide row: the name spans 20 to 320, the reason 330 to 600,
    // and the lock 608 to 748.
    track._trackUnavailable = &RowLabel(row, "Reason", 330.0f, 270.0f, 26, kReasonColor);
    track._trackUnavailable->GetSceneObject().SetActive(false);

    SceneObject& lock = PanelParts::Child(row, "Lock");
    auto& lockRect = lock.AddComponent<RectTransform>();
    // The lock takes the middle 70 per cent of the row's height, about 50 of 72 units.
    lockRect.anchorMin = {1.0f, 0.15f};
    lockRect.anchorMax = {1.0f, 0.85f};
    lockRect.pivot = {1.0f, 0.5f};
    lockRect.sizeDelta = {140.0f, 0.0f};
    lockRect.anchoredPosition = {-12.0f, 0.0f};
    lock.AddComponent<Image>().color = kLockFace;
    auto& lockText = lock.AddComponent<Text>();
    lockText.text = "LOCKED";
    lockText.fontSize = 26;
    lockText.color = Color::White();
    track._trackIconLock = &lock;
    return &track;
}

}  // namespace

StoryModeScreen BuildStoryModeScreen(SceneObject& safe, SceneObject& background, EntryScene& entry,
                                     const EntrySceneContent& content) {
    StoryModeScreen made;
    // Layer 1 covers the screen; layer 2 is the lower band in front of it.
    BackgroundFade& layer1 =
        MakeLayer(background, "StoryLayer1", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.09f, 0.06f, 0.16f, 1.0f});
    BackgroundFade& layer2 =
        MakeLayer(background, "StoryLayer2", {0.0f, 0.0f}, {1.0f, 0.24f}, {0.09f, 0.06f, 0.16f, 1.0f});
    made.layer1 = &layer1.GetSceneObject();
    made.layer2 = &layer2.GetSceneObject();

    SceneObject& screen = PanelParts::Child(safe, "StoryMode");
    screen.SetActive(false);
    PanelParts::Cover(screen);
    made.screen = &screen;
    PanelParts::Label(screen, "Title", {0.5f, 0.93f}, {1000.0f, 100.0f}, "Story mode", 72);
    // The card is drawn first, then the focus ring, then what lies on the card: the ring shows
    // round the difficulty buttons instead of being hidden by the card.
    SceneObject& card = PanelParts::Child(screen, "WeekCard");
    PanelParts::Place(card, kCardAnchor, kCardSize);
    card.AddComponent<Image>().color = {0.1f, 0.07f, 0.2f, 0.82f};
    FocusScope& focus = PanelParts::Focus(screen, screen);
    made.focus = &focus;

    SceneObject& week = PanelParts::Child(screen, "Week");
    PanelParts::Place(week, kCardAnchor, kCardSize);
    SceneObject& panel = PanelParts::Child(week, "Element");
    PanelParts::Cover(panel);
    auto& element = panel.AddComponent<StorySongElement>();
    element.store = &content.store;
    element._title = &PanelParts::Label(panel, "Title", {0.5f, 0.91f}, {1100.0f, 80.0f}, "", 56);

    SceneObject& avatar = PanelParts::Child(panel, "Avatar");
    PanelParts::Place(avatar, {0.11f, 0.55f}, {220.0f, 220.0f});
    element._avatar = &avatar.AddComponent<Image>();

    SceneObject& tracks = PanelParts::Child(panel, "Tracks");
    PanelParts::Place(tracks, {0.47f, 0.55f}, {kRowWidth, kRowsHeight});
    auto& layout = tracks.AddComponent<VerticalLayoutGroup>();
    layout.spacing = kRowSpacing;
    layout.controlChildWidth = true;
    element._trackListHolder = &tracks;
    element._trackListPrefab = &MakeTrackRow;
    element.rowsHeight = kRowsHeight;
    element.rowHeight = kRowHeight;

    const Color caption{0.8f, 0.78f, 0.9f, 1.0f};
    PanelParts::Label(panel, "ScoreCaption", {0.87f, 0.74f}, {300.0f, 50.0f}, "Best week total", 32, caption);
    element._weekBest = &PanelParts::Label(panel, "WeekBest", {0.87f, 0.63f}, {300.0f, 80.0f},
                                           StorySongElement::kNoWeekPlayed, 56);
    PanelParts::Label(panel, "SessionCaption", {0.87f, 0.47f}, {300.0f, 50.0f}, "Best session total", 28, caption);
    element._highScore = &PanelParts::Label(panel, "HighScore", {0.87f, 0.37f}, {300.0f, 70.0f}, "0", 44);

    SceneObject& mode = PanelParts::Child(panel, "Mode");
    PanelParts::Place(mode, {0.5f, 0.1f}, {600.0f, 90.0f});
    element._selectModeComponent = &mode;
    element._btnPrev = &PanelParts::MakeButton(mode, "Prev", {0.1f, 0.5f}, {110.0f, 80.0f}, "<");
    element._curMode = &PanelParts::Label(mode, "Label", {0.5f, 0.5f}, {320.0f, 80.0f}, "EASY", 48);
    element._btnNext = &PanelParts::MakeButton(mode, "Next", {0.9f, 0.5f}, {110.0f, 80.0f}, ">");

    auto& menu = screen.AddComponent<StoryModeMenu>();
    made.menu = &menu;
    menu._curStorySongElement = &element;
    menu._backgroundLayer1 = &layer1;
    menu._backgroundLayer2 = &layer2;
    menu._btnPrev = &PanelParts::MakeButton(screen, "PrevWeek", {0.05f, 0.53f}, {130.0f, 160.0f}, "<");
    menu._btnNext = &PanelParts::MakeButton(screen, "NextWeek", {0.95f, 0.53f}, {130.0f, 160.0f}, ">");
    menu._btnPlay = &PanelParts::MakeButton(screen, "Play", {0.5f, 0.09f}, {420.0f, 110.0f}, "Play week");
    menu._textUnlockSongToPlay = &PanelParts::Label(screen, "UnlockHint", {0.56f, 0.09f}, {1300.0f, 100.0f},
                                                    StoryModeMenu::kUnlockHint, 32, kHintColor);
    // A dark plate under the words, so they read on every week's colours.
    menu._textUnlockSongToPlay->GetSceneObject().AddComponent<Image>().color = {0.06f, 0.04f, 0.12f, 0.8f};
    menu._textNoWeek = &PanelParts::Label(screen, "NoWeeks", {0.5f, 0.53f}, {1000.0f, 120.0f}, "No story weeks", 60);
    menu._textNoWeek->GetSceneObject().SetActive(false);

    Button& back = PanelParts::MakeButton(screen, "Back", {0.1f, 0.09f}, {260.0f, 100.0f}, "Back");
    back.onClick.Add(entry.Listener<&EntryScene::OnClickBtnBack>());
    // The back key reaches it through the screen framework (MenuScreen), not the focus.
    made.back = &back;
    focus.firstSelected = menu._btnPlay;
    return made;
}

}  // namespace bopper
