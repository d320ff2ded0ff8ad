// EntrySceneBuilder: the menus laid out in the 1920 × 1080 reference canvas with plain colour
// rectangles and labels, wired to their EntryScene.
#include "scenes/EntrySceneBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "menus/EntryScene.h"
#include "menus/FreePlayMenu.h"
#include "menus/GlobalDataManager.h"
#include "menus/GlobalService.h"
#include "menus/MenuScreens.h"
#include "menus/SettingsMenu.h"
#include "scenes/CreativeScreen.h"
#include "scenes/DevToolPanel.h"
#include "scenes/FreePlayPanel.h"
#include "scenes/PanelParts.h"
#include "scenes/AdsConsentPrompt.h"
#include "scenes/RatingPrompt.h"
#include "scenes/ResultsPanel.h"
#include "scenes/SettingsScreen.h"
#include "scenes/SongSelectionScreen.h"
#include "scenes/SpriteContent.h"
#include "scenes/StoryModeScreen.h"

#include <string>

namespace bopper {
namespace {

constexpr Color kBackground{0.09f, 0.06f, 0.16f, 1.0f};

// A screen: a root over the whole safe area, hidden until the controller shows it, with its focus.
SceneObject& MakeScreen(SceneObject& parent, const char* name, FocusScope*& focus) {
    SceneObject& screen = PanelParts::Child(parent, name);
    screen.SetActive(false);
    PanelParts::Cover(screen);
    focus = &PanelParts::Focus(screen, screen);
    return screen;
}

}  // namespace

void RegisterEntryScene(SceneManager& scenes, EntrySceneContent content) {
    LoadSpriteContent(content.resources, content.store);
    scenes.RegisterScene("Entry", [content](Scene& scene) { BuildEntryScene(scene, content); });
}

void BuildEntryScene(Scene& scene, const EntrySceneContent& content) {
    // The controller is wired while inactive, so it first wakes with every field set.
    SceneObject& controller = scene.CreateObject("EntryScene");
    controller.SetActive(false);
    EntryScene& entry = controller.AddComponent<EntryScene>();

    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& background = PanelParts::Child(canvasObject, "Background");
    PanelParts::Cover(background);
    background.AddComponent<Image>().color = kBackground;
    SceneObject& safe = PanelParts::Child(canvasObject, "SafeArea");
    PanelParts::Cover(safe);
    safe.AddComponent<SafeArea>();

    FocusScope* loadingFocus = nullptr;
    SceneObject& loading = MakeScreen(safe, "Loading", loadingFocus);
    PanelParts::Label(loading, "Title", {0.5f, 0.5f}, {1200.0f, 120.0f}, "Loading…", 72);

    // The logo is the developer panel's hidden control: outside the Entry screen's focus, so the
    // arrows never land on it.
    SceneObject& logoObject = PanelParts::Child(safe, "Logo");
    logoObject.SetActive(false);
    PanelParts::Place(logoObject, {0.5f, 0.83f}, {900.0f, 180.0f});
    logoObject.AddComponent<Image>().color = PanelParts::Card;
    auto& logoText = logoObject.AddComponent<Text>();
    logoText.text = "BOPPER";
    logoText.fontSize = 120;
    logoText.color = PanelParts::FocusRing;
    Button& logo = logoObject.AddComponent<Button>();

    FocusScope* entryFocus = nullptr;
    SceneObject& entryScreen = MakeScreen(safe, "Entry", entryFocus);
    const Vector2 wide{640.0f, 110.0f};
    Button& tapToPlay = PanelParts::MakeButton(entryScreen, "TapToPlay", {0.5f, 0.62f}, wide, "Tap to play");
    Button& story = PanelParts::MakeButton(entryScreen, "StoryMode", {0.5f, 0.49f}, wide, "Story mode");
    Button& selection = PanelParts::MakeButton(entryScreen, "SongSelection", {0.5f, 0.36f}, wide, "Song selection");
    Button& creative = PanelParts::MakeButton(entryScreen, "CreativeMode", {0.5f, 0.23f}, wide, "Creative mode");
    // Narrow enough that the row keeps its gaps down to a square window.
    const Vector2 small{230.0f, 100.0f};
    Button& option = PanelParts::MakeButton(entryScreen, "Option", {0.1f, 0.09f}, small, "Options");
    Button& freePlay = PanelParts::MakeButton(entryScreen, "FreePlay", {0.3f, 0.09f}, small, "Free play");
    Button& rateUs = PanelParts::MakeButton(entryScreen, "RateUs", {0.7f, 0.09f}, small, "Rate us");
    Button& share = PanelParts::MakeButton(entryScreen, "ShareApp", {0.9f, 0.09f}, small, "Share");
    entryFocus->firstSelected = &tapToPlay;
    tapToPlay.onClick.Add(entry.Listener<&EntryScene::OnClickTapToPLay>());
    story.onClick.Add(entry.Listener<&EntryScene::OnBtnStoryModeClick>());
    selection.onClick.Add(entry.Listener<&EntryScene::OnBtnSelectionModeClicked>());
    creative.onClick.Add(entry.Listener<&EntryScene::OnBtnCreativeModeClicked>());
    option.onClick.Add(entry.Listener<&EntryScene::OnBtnOptionClick>());
    rateUs.onClick.Add(entry.Listener<&EntryScene::OnClickRateUs>());
    share.onClick.Add(entry.Listener<&EntryScene::OnClickShareApp>());

    // The option panel, above the Options button and clear of the mode buttons; while open its own focus takes the keys and
    // Escape closes it.
    SceneObject& panel = PanelParts::Child(entryScreen, "OptionPanel");
    // Held at a fixed distance from the left edge, so that narrower windows do not push it off.
    PanelParts::Place(panel, {0.0f, 0.46f}, {560.0f, 460.0f}, {320.0f, 0.0f});
    panel.AddComponent<Image>().color = PanelParts::Card;
    FocusScope& panelFocus = PanelParts::Focus(panel, panel);
    PanelParts::Label(panel, "Caption", {0.5f, 0.87f}, {560.0f, 70.0f}, "Vibration", 44);
    Button& toggle = PanelParts::MakeButton(panel, "ToggleVibrate", {0.33f, 0.64f}, {200.0f, 110.0f}, "");
    Text& status = PanelParts::Label(panel, "VibrateStatus", {0.72f, 0.64f}, {200.0f, 90.0f}, "OFF", 48);
    Button& settingsButton = PanelParts::MakeButton(panel, "Settings", {0.5f, 0.37f}, {300.0f, 90.0f}, "Settings");
    Button& close = PanelParts::MakeButton(panel, "Close", {0.5f, 0.13f}, {300.0f, 90.0f}, "Close");
    toggle.onClick.Add(entry.Listener<&EntryScene::OnClickToggleVibrate>());
    close.onClick.Add(entry.Listener<&EntryScene::OnBtnOptionClick>());
    panelFocus.cancelButton = &close;
    panelFocus.firstSelected = &toggle;

    // The free-play list, over the entry screen while open.
    const FreePlayPanel freePlayPanel = BuildFreePlayPanel(entryScreen, content);
    freePlay.onClick.Add(freePlayPanel.menu->Listener<&FreePlayMenu::Open>());

    const StoryModeScreen storyScreen = BuildStoryModeScreen(safe, background, entry, content);
    const SongSelectionScreen selectionScreen = BuildSongSelectionScreen(safe, background, entry, content.store);
    const CreativeScreen creativeScreen = BuildCreativeScreen(safe, entry, content);

    // Each menu screen carries its own Back (in its focus, pressed by the back key): no shared one
    // over them, which would give a screen two.

    // The last session's results, beside whichever screen it came back to.
    BuildResultsPanel(safe);
    // The settings, over the whole entry screen and the results; closing them comes back to the
    // option panel.
    const SettingsScreen settings = BuildSettingsScreen(safe);
    settingsButton.onClick.Add(settings.menu->Listener<&SettingsMenu::Open>());

    const RatingPrompt prompt = BuildRatingPrompt(safe);
    const AdsConsentPrompt consent = BuildAdsConsentPrompt(safe);
    BuildDevToolPanel(safe, &logo);

    // The screens on the screen framework: each one's root first, then the rest of its group. Under
    // the controller, so that they go with the scene.
    auto& screens = controller.CreateChild("MenuScreens").AddComponent<MenuScreens>();
    screens.AddScreen({ScreenType::Loading, {&loading}}, loadingFocus, nullptr);
    screens.AddScreen({ScreenType::Entry, {&entryScreen, &logoObject}}, entryFocus, nullptr);
    screens.AddScreen({ScreenType::StoryMode, {storyScreen.screen, storyScreen.layer1, storyScreen.layer2}},
                      storyScreen.focus, storyScreen.back);
    screens.AddScreen({ScreenType::SongSelectionMode, {selectionScreen.screen, selectionScreen.background}},
                      selectionScreen.focus, selectionScreen.back);
    screens.AddScreen({ScreenType::Creative, {creativeScreen.screen}}, creativeScreen.focus, creativeScreen.back);
    entry.screens = &screens;
    entry._rating = prompt.rating;
    entry._adsConsent = consent.consent;
    entry.vibrateStatusTxt = &status;
    entry.btnToggleVibrate = &toggle;
    entry.optionVibrationGoj = &panel;
    // A run's start-up (GlobalService) shows the first screen once the lists and the progress are
    // ready; when it has already, or there is none, the entry scene shows it now.
    entry.startUpSequence = [firstScreen = content.firstScreen](EntryScene& self) {
        if (const GlobalService* startUp = GlobalService::Instance(); startUp && !startUp->IsDone()) return;
        GlobalDataManager* data = GlobalDataManager::Instance();
        if (data && !data->HasFirebaseConfig()) data->SetFirebaseConfig();
        if (!firstScreen) return self.ShowFirstScreen();
        self.ShowScreen(*firstScreen);
        self.SetupVibrationView();
    };
    controller.SetActive(true);
}

}  // namespace bopper
