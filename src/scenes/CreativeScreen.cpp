// CreativeScreen: the creative screen laid out in the reference canvas, wired to its CreativeMenu.
#include "scenes/CreativeScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/CreativeMenu.h"
#include "menus/CreativeSelectionPlayer.h"
#include "menus/CreativeSelectionSong.h"
#include "menus/CreativeSelectionSongMode.h"
#include "menus/CreativeSelectionStage.h"
#include "menus/EntryScene.h"
#include "scenes/PanelParts.h"

namespace bopper {
namespace {

// Builds the creative screen, hidden, and wires its selectors to one CreativeMenu. Card faces come
// first, then the focus scope, then the selectors and buttons, because the order of making decides
// what shows on top. The two helpers build the repeated layouts, for a player card and for a
// previous/next selector, and return the component so that the builder can hand it to the menu.
// The card sizes are shared by a face and its content, so that the two line up.
constexpr Vector2 kPlayerCard{480.0f, 520.0f};
constexpr Vector2 kSelectorCard{560.0f, 150.0f};
constexpr Color kCardFace{0.16f, 0.12f, 0.28f, 0.92f};
constexpr Color kCaption{0.8f, 0.78f, 0.9f, 1.0f};

// The card's face, made before the focus ring so that the ring shows over it.
void Face(SceneObject& screen, const std::string& name, Vector2 anchor, Vector2 size) {
    // The suffix keeps the face apart from the selector object, which uses the plain name:
    // "StageCard" beside "Stage".
    SceneObject& face = PanelParts::Child(screen, name + "Card");
    PanelParts::Place(face, anchor, size);
    face.AddComponent<Image>().color = kCardFace;
}

// Works for any component type with _btnPrev and _btnNext members. The value label goes back
// through `text`, and the caller stores it in the selection.
template <class Selection>
Selection& MakeSelector(SceneObject& screen, const char* name, const char* caption, Vector2 anchor, Text*& text) {
    SceneObject& object = PanelParts::Child(screen, name);
    PanelParts::Place(object, anchor, kSelectorCard);
    PanelParts::Label(object, "Caption", {0.5f, 0.8f}, {520.0f, 44.0f}, caption, 32, kCaption);
    auto& selection = object.AddComponent<Selection>();
    selection._btnPrev = &PanelParts::MakeButton(object, "Prev", {0.1f, 0.36f}, {90.0f, 80.0f}, "<");
    // Starts blank, as the value is not known while building. The two 90 wide buttons and this 340
    // wide label take 520 of the card's 560, so a wider label soon runs into the buttons.
    text = &PanelParts::Label(object, "Text", {0.5f, 0.36f}, {340.0f, 80.0f}, "", 44);
    selection._btnNext = &PanelParts::MakeButton(object, "Next", {0.9f, 0.36f}, {90.0f, 80.0f}, ">");
    return selection;
}

CreativeSelectionPlayer& MakePlayer(SceneObject& screen, const char* name, const char* caption, Vector2 anchor,
                                    const EntrySceneContent& content) {
    SceneObject& object = PanelParts::Child(screen, name);
    PanelParts::Place(object, anchor, kPlayerCard);
    PanelParts::Label(object, "Caption", {0.5f, 0.92f}, {440.0f, 60.0f}, caption, 40, kCaption);
    auto& selection = object.AddComponent<CreativeSelectionPlayer>();
    // The same string names the object and the remembered choice, so the two player cards stay
    // apart as "Player1" and "Player2".
    selection.rememberAs = name;
    // Only addresses are kept, so the resources and the store behind `content` must outlive this
    // selection.
    selection.resources = &content.resources;
    selection.store = &content.store;
    SceneObject& avatar = PanelParts::Child(object, "Avatar");
    PanelParts::Place(avatar, {0.5f, 0.57f}, {260.0f, 260.0f});
    selection._avatar = &avatar.AddComponent<Image>();
    selection._name = &PanelParts::Label(object, "Name", {0.5f, 0.27f}, {440.0f, 60.0f}, "", 44);
    selection._btnPrev = &PanelParts::MakeButton(object, "Prev", {0.22f, 0.1f}, {130.0f, 80.0f}, "<");
    selection._btnNext = &PanelParts::MakeButton(object, "Next", {0.78f, 0.1f}, {130.0f, 80.0f}, ">");
    return selection;
}

}  // namespace

// Returns plain pointers to the screen, menu, focus and back button, all of which live in the tree
// under `safe`.
CreativeScreen BuildCreativeScreen(SceneObject& safe, EntryScene& entry, const EntrySceneContent& content) {
    CreativeScreen made;
    SceneObject& screen = PanelParts::Child(safe, "Creative");
    // Switched off before its contents are made, so the half-built screen is not shown.
    screen.SetActive(false);
    PanelParts::Cover(screen);
    made.screen = &screen;
    PanelParts::Label(screen, "Title", {0.5f, 0.93f}, {1000.0f, 100.0f}, "Creative mode", 72);

    // The player stands on the right in the match, the opponent on the left: so do their cards.
    const Vector2 opponentAt{0.17f, 0.55f}, playerAt{0.83f, 0.55f};
    // Each position is used twice, for the face and for the selector over it; naming it once keeps
    // the pair together when the layout changes.
    const Vector2 stageAt{0.5f, 0.72f}, songAt{0.5f, 0.52f}, modeAt{0.5f, 0.32f};
    Face(screen, "Player2", opponentAt, kPlayerCard);
    Face(screen, "Player1", playerAt, kPlayerCard);
    Face(screen, "Stage", stageAt, kSelectorCard);
    Face(screen, "Song", songAt, kSelectorCard);
    Face(screen, "SongMode", modeAt, kSelectorCard);
    // Keep this after the faces, which would otherwise cover the focus ring, and before the
    // controls.
    FocusScope& focus = PanelParts::Focus(screen, screen);
    made.focus = &focus;

    auto& menu = screen.AddComponent<CreativeMenu>();
    made.menu = &menu;
    menu._creativeSelectionPlayer2 = &MakePlayer(screen, "Player2", "Opponent", opponentAt, content);
    menu._creativeSelectionPlayer1 = &MakePlayer(screen, "Player1", "Player", playerAt, content);
    // One variable serves all three selectors: each MakeSelector call overwrites it, so it must be
    // stored in the selection before the next call.
    Text* text = nullptr;
    auto& stage = MakeSelector<CreativeSelectionStage>(screen, "Stage", "Stage", stageAt, text);
    stage._text = text;
    stage.rememberAs = "Stage";
    stage.resources = &content.resources;
    stage.store = &content.store;
    menu._creativeSelectionStage = &stage;
    // Unlike the stage and the players, the song and difficulty selectors are given no resources
    // or picture store.
    auto& song = MakeSelector<CreativeSelectionSong>(screen, "Song", "Song", songAt, text);
    song._text = text;
    song.rememberAs = "Song";
    menu._creativeSelectionSong = &song;
    auto& mode = MakeSelector<CreativeSelectionSongMode>(screen, "SongMode", "Difficulty", modeAt, text);
    mode._text = text;
    mode.rememberAs = "SongMode";
    menu._creativeSelectionSongMode = &mode;

    menu._message =
        &PanelParts::Label(screen, "Message", {0.5f, 0.2f}, {1200.0f, 60.0f}, "", 34, {1.0f, 0.62f, 0.5f, 1.0f});
    // Blank and hidden at first; the menu holds the label through _message.
    menu._message->GetSceneObject().SetActive(false);
    // No click listener is added here; the button is only handed to the menu.
    menu._btnPlay = &PanelParts::MakeButton(screen, "Play", {0.5f, 0.09f}, {420.0f, 110.0f}, "Play");
    Button& back = PanelParts::MakeButton(screen, "Back", {0.1f, 0.09f}, {260.0f, 100.0f}, "Back");
    // Back goes straight to the entry scene and does not pass through CreativeMenu.
    back.onClick.Add(entry.Listener<&EntryScene::OnClickBtnBack>());
    // The back key reaches it through the screen framework (MenuScreen), not the focus.
    made.back = &back;
    // Set last because the play button has to exist first; keyboard focus then begins on Play.
    focus.firstSelected = menu._btnPlay;
    return made;
}

}  // namespace bopper
