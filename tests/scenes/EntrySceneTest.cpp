// The entry scene as a player meets it on the headless platform: the first screen on a first and
// a later launch, every menu screen reached by clicking its named button and left by the back
// button or the back key, the play commands that fill the session and load the match, the rating
// prompt's turn after finished songs, and the vibration switch.
#include "scenes/EntrySceneBuilder.h"
#include "EntryProcess.h"
#include "ScreenInput.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Haptics.h"
#include "engine/events/Delegate.h"
#include "engine/events/Lifetime.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/AdsConsent.h"
#include "menus/EntryScene.h"
#include "menus/GlobalDataManager.h"
#include "menus/MenuScreens.h"
#include "menus/Rating.h"
#include "menus/StoredKeys.h"
#include "scenes/ServicesObject.h"
#include "services/StoredSettings.h"
#include "stage/ThemeModel.h"
#include "vendor/ads/AdNetwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;

// What the fixture's run needs before it starts: the log captured and a data folder of its own.
struct EntrySceneFolder {
    // Built before the engine and the services, so lines logged during their set-up are captured
    // too.
    LogCapture log;
    TemporaryFolder folder{"entry-scene"};
};

// The order of the bases matters: they are constructed from left to right, so the folder exists
// when its path is handed to EntryProcess, and it is destroyed after the settings opened in it. As
// a member of this struct it would be constructed too late.
struct EntrySceneTest : ::testing::Test, EntrySceneFolder, EntryProcess {
    // GoogleTest builds a new fixture for every test, so each one begins with a folder of its own.
    // A test that stores nothing therefore runs as a first launch.
    EntrySceneTest() : EntryProcess(folder.Path()) {}

    // Exactly one of the four screens shows, and one back control with the menu screens only.
    void ExpectScreen(ScreenType type, const char* path) {
        // Checks the entry scene's own idea of the screen as well as what is visible, as one could
        // change without the other.
        EXPECT_EQ(Entry().currentScreenType(), type);
        // Compares visibility with "is this the expected one", so a wrong group showing fails just
        // like the right one hidden.
        for (const char* screen : {"Loading", "Entry", "StoryMode", "SongSelectionMode", "Creative"})
            EXPECT_EQ(Shown(screen), std::string(screen) == path) << screen << " while on " << path;
        const bool menu = type == ScreenType::StoryMode || type == ScreenType::SongSelectionMode ||
                          type == ScreenType::Creative;
        // For example, Creative expects one back control, while Entry and Loading expect none.
        EXPECT_EQ(BackControlsShown(), menu ? 1 : 0) << path;
        EXPECT_EQ(Shown("Logo"), type == ScreenType::Entry) << path;
    }

    // Buttons showing whose caption says Back.
    int BackControlsShown() {
        int count = 0;
        // A std::function because the lambda calls itself, which one held in a plain auto variable
        // could not do by name.
        std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
            // Returning here skips the whole branch: nothing below an inactive object is active in
            // the hierarchy.
            if (!o.IsActiveInHierarchy()) return;
            const Text* caption = o.GetComponent<Text>();
            // The button and its caption must sit on the same object. The search is case-sensitive
            // and matches part of a caption, so a button reading "Back to songs" would count as
            // well.
            if (o.GetComponent<Button>() && caption && caption->text.find("Back") != std::string::npos) ++count;
            for (const SceneObject* child : o.Children()) visit(*child);
        };
        visit(SafeAreaObject());
        return count;
    }
};

TEST_F(EntrySceneTest, TheFirstLaunchPlaysTheTutorialAndLandsOnSongSelectionAfterIt) {
    Launch();
    EXPECT_THAT(matchLoads, ElementsAre("GamePlay"));
    // The mode is what the menus go by on their return. The tutorial was started from no menu
    // screen, so song selection is set as the place to land.
    EXPECT_EQ(Session().Mode, ScreenType::SongSelectionMode);
    // The title and the song differ in case, "TUTORIAL" and "Tutorial", and are not
    // interchangeable.
    EXPECT_EQ(Session().Title, "TUTORIAL");
    EXPECT_EQ(Session().songMode, SongSelectionMode::easy);
    EXPECT_THAT(Session().RemainingSongs, ElementsAre("Tutorial"));
    // The flag reads the other way round from its name: 1 means that the first launch is over. The
    // default of 0 makes a key that was not written fail here.
    EXPECT_EQ(settings->GetInt(std::string(StoredKeys::isFirstLaunch), 0), 1);

    // The match ends and goes back to the menus: the screen that built the session shows.
    Launch();
    // Still a single load after the second launch, so the stored flag has stopped the tutorial
    // from starting again.
    EXPECT_THAT(matchLoads, ElementsAre("GamePlay"));
    ExpectScreen(ScreenType::SongSelectionMode, "SongSelectionMode");
}

// Every frame drawn while the entry scene is there shows one of its screens: neither the load
// nor a change of screen draws a frame of bare background.
TEST_F(EntrySceneTest, NoFrameIsDrawnWithoutAScreen) {
    // These two answers open the menus on the entry screen with no question over it. Other tests
    // below begin the same way, and the answers have to be stored before Launch.
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    int drawn = 0, blank = 0;
    // The handler below is tied to this object's token. The engine outlives the test body while
    // the captured counters do not, and this goes before them because it is declared after them.
    Lifetime watching;
    engine.renderPhase.Add(Delegate<void()>::FromCallable(&watching, &drawn, [&] {
        SceneObject* canvas = engine.GetSceneManager().Find("Canvas");
        // A frame without a canvas has no entry scene to judge, so it is left out of both counts.
        if (!canvas) return;
        ++drawn;
        bool any = false;
        // Searches the canvas directly, because the fixture's Find would record a failure for a
        // missing group, and here a missing group just counts as not showing.
        for (const char* screen : {"Loading", "Entry", "StoryMode", "SongSelectionMode", "Creative"})
            if (SceneObject* object = canvas->FindChild(std::string("SafeArea/") + screen))
                any = any || object->IsActiveInHierarchy();
        blank += !any;
    }, watching.Token()));
    Launch();
    Click("Entry/StoryMode");
    Press(Key::Escape);
    Click("Entry/SongSelection");
    engine.GetSceneManager().LoadScene("Entry");  // as after a match
    for (int i = 0; i < 3; ++i) engine.StepFrame();
    // Keeps the next check honest: no blank frames would also be true had the handler not run. The
    // two loads step six frames, so the clicks and the key press have to bring the rest.
    EXPECT_GT(drawn, 8);
    EXPECT_EQ(blank, 0);
}

// The question comes with the first menu screen after the tutorial, over it, and only until it is
// answered; the answer is stored, told to the ad network, and changed in the settings.
TEST_F(EntrySceneTest, ThePersonalisedAdsQuestionIsAskedOnceAfterTheTutorialAndItsAnswerReachesTheNetwork) {
    Launch();
    ASSERT_THAT(matchLoads, ElementsAre("GamePlay"));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        settings->DeleteKey("ads.consent");
        AdNetwork::For(engine).SetConsent(!yes);
        Launch();  // back from the tutorial
        ExpectScreen(ScreenType::SongSelectionMode, "SongSelectionMode");
        ASSERT_TRUE(Shown("AdsConsent"));
        EXPECT_EQ(Find("AdsConsent/Card/Title").GetComponent<Text>()->text, "Personalised ads?");
        // Its buttons have the keys: the screen under it takes none.
        Click(yes ? "AdsConsent/Card/Yes" : "AdsConsent/Card/No");
        EXPECT_FALSE(Shown("AdsConsent"));
        EXPECT_EQ(settings->GetInt("ads.consent", -1), yes ? 1 : 0);
        EXPECT_EQ(AdsConsent::Answer(), yes);
        EXPECT_EQ(AdNetwork::For(engine).Consent(), yes);
        Launch();
        EXPECT_FALSE(Shown("AdsConsent"));
    }
    // The back key answers no.
    settings->DeleteKey("ads.consent");
    Launch();
    ASSERT_TRUE(Shown("AdsConsent"));
    // Consent is given, never defaulted: the focus starts on the refusal.
    EXPECT_EQ(Find("AdsConsent").GetComponent<FocusScope>()->Focused()->GetSceneObject().Name(), "No");
    Press(Key::Escape);
    EXPECT_FALSE(Shown("AdsConsent"));
    EXPECT_EQ(AdsConsent::Answer(), false);
    EXPECT_TRUE(Shown("SongSelectionMode"));

    // The settings' switch shows the answer and changes it.
    Click("SongSelectionMode/Back");
    Click("Entry/Option");
    Click("Entry/OptionPanel/Settings");
    Toggle& toggle = *Find("Settings/PersonalisedAds").GetComponent<Toggle>();
    EXPECT_FALSE(toggle.IsOn());
    Click("Settings/PersonalisedAds");
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(settings->GetInt("ads.consent", -1), 1);
    EXPECT_TRUE(AdNetwork::For(engine).Consent());
}

TEST_F(EntrySceneTest, ALaterLaunchShowsTheEntryScreen) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    // Nothing was loaded besides the menus, so the stored flag alone keeps the tutorial from
    // starting.
    EXPECT_TRUE(matchLoads.empty());
    ExpectScreen(ScreenType::Entry, "Entry");
    EXPECT_FALSE(Shown("Entry/OptionPanel"));
    EXPECT_FALSE(Shown("Rating"));
}

TEST_F(EntrySceneTest, EveryMenuScreenIsReachedByItsButtonAndLeftByItsBackButtonOrTheBackKey) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    struct Case {
        const char* button;
        ScreenType type;
        const char* screen;
    };
    // Tap to play and song selection are two ways to the same screen, hence four cases for three
    // screens.
    for (const Case& c : {Case{"Entry/TapToPlay", ScreenType::SongSelectionMode, "SongSelectionMode"},
                          Case{"Entry/StoryMode", ScreenType::StoryMode, "StoryMode"},
                          Case{"Entry/SongSelection", ScreenType::SongSelectionMode, "SongSelectionMode"},
                          Case{"Entry/CreativeMode", ScreenType::Creative, "Creative"}}) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        ExpectScreen(c.type, c.screen);
        // Each menu screen has a back button of its own, found under the screen's name.
        Click(std::string(c.screen) + "/Back");
        ExpectScreen(ScreenType::Entry, "Entry");
        // Opened a second time so that the back key is tried from the same state as the button
        // was.
        Click(c.button);
        Press(Key::Escape);
        ExpectScreen(ScreenType::Entry, "Entry");
    }
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Click Tap To Play"));
    EXPECT_TRUE(matchLoads.empty());
}

TEST_F(EntrySceneTest, KeysAndTheControllerMoveThroughTheScreens) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    // This pointer is kept while the entry screen is hidden and shown again. That holds because
    // the scene is not loaded anew during this test.
    auto* focus = Find("Entry").GetComponent<FocusScope>();
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->GetSceneObject().Name(), "TapToPlay");
    Press(Key::Down);
    EXPECT_EQ(focus->Focused()->GetSceneObject().Name(), "StoryMode");
    Press(Key::Enter);
    ExpectScreen(ScreenType::StoryMode, "StoryMode");
    Press(Key::Escape);
    ExpectScreen(ScreenType::Entry, "Entry");
    // The focus came back to where it was.
    EXPECT_EQ(focus->Focused()->GetSceneObject().Name(), "StoryMode");
    // One step down from story mode is song selection. The screen that opens after the A button
    // proves where the focus went.
    Press(ControllerButton::DPadDown);
    Press(ControllerButton::A);
    ExpectScreen(ScreenType::SongSelectionMode, "SongSelectionMode");
    Press(ControllerButton::B);
    ExpectScreen(ScreenType::Entry, "Entry");
}

// The bottom row is walked along by Left and Right; the wide buttons above are reached by Up.
TEST_F(EntrySceneTest, LeftAndRightStayInTheBottomRow) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    auto* focus = Find("Entry").GetComponent<FocusScope>();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(focus->Focus(*Find("Entry/FreePlay").GetComponent<Button>()));
    Press(Key::Right);
    EXPECT_EQ(focus->Focused()->GetSceneObject().Name(), "RateUs");
    Press(Key::Right);
    EXPECT_EQ(focus->Focused()->GetSceneObject().Name(), "ShareApp");
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_EQ(focus->Focused()->GetSceneObject().Name(), "FreePlay");
    Press(Key::Left);
    EXPECT_EQ(focus->Focused()->GetSceneObject().Name(), "Option");
    Press(Key::Right);
    Press(Key::Up);
    EXPECT_EQ(focus->Focused()->GetSceneObject().Name(), "CreativeMode");
}

// The screens of a scene loaded again (as after every match) are the ones the back key reaches:
// the screens' manager goes with its scene and the new one takes its place.
TEST_F(EntrySceneTest, TheBackKeyStillWorksInTheEntrySceneLoadedAgain) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        Launch();
        ASSERT_NE(Entry().screens, nullptr);
        // The back key works through this static instance, so it must be the manager of the scene
        // just loaded and not one from an earlier round.
        EXPECT_EQ(GFramework::GUI::GUIManagerBase::instance(), Entry().screens);
        // Exactly one, so the earlier loads have left no manager behind.
        EXPECT_EQ(engine.GetSceneManager().FindObjectsOfType<MenuScreens>(true).size(), 1u);
        Click("Entry/CreativeMode");
        ExpectScreen(ScreenType::Creative, "Creative");
        Press(Key::Escape);
        ExpectScreen(ScreenType::Entry, "Entry");
    }
}

TEST_F(EntrySceneTest, TheBackKeyClosesTheOptionPanelAndDoesNothingOnTheEntryScreen) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    Press(Key::Escape);
    ExpectScreen(ScreenType::Entry, "Entry");
    // On the entry screen the back key has nowhere to go, and it must not be taken as a wish to
    // quit.
    EXPECT_FALSE(engine.GetApplication().IsQuitRequested());

    Click("Entry/Option");
    EXPECT_TRUE(Shown("Entry/OptionPanel"));
    // With the panel open, the key is spent on closing it, and the entry screen under it stays as
    // it was.
    Press(Key::Escape);
    EXPECT_FALSE(Shown("Entry/OptionPanel"));
    ExpectScreen(ScreenType::Entry, "Entry");
    Click("Entry/Option");
    Click("Entry/OptionPanel/Close");
    EXPECT_FALSE(Shown("Entry/OptionPanel"));
    ExpectScreen(ScreenType::Entry, "Entry");
}

TEST_F(EntrySceneTest, ThePlayCommandsStartAFreshSessionAndLoadTheirMatch) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    // Leftovers from an earlier session: the play command must drop this song and set the score
    // back to 0, or they would leak into the new match.
    Session().AddSong(std::string("Leftover"));
    Session().SessionScore = 900;

    Entry().ClickPlaySong("Moonlit", "Moonlit", SongSelectionMode::hard, ScreenType::SongSelectionMode);
    engine.StepFrame();
    // The list of loads grows through the whole test, so every later check repeats the earlier
    // entries.
    EXPECT_THAT(matchLoads, ElementsAre("GamePlay"));
    EXPECT_EQ(Session().Mode, ScreenType::SongSelectionMode);
    EXPECT_EQ(Session().Title, "Moonlit");
    EXPECT_EQ(Session().songMode, SongSelectionMode::hard);
    EXPECT_THAT(Session().RemainingSongs, ElementsAre("Moonlit"));
    EXPECT_EQ(Session().SessionScore, 0);
    EXPECT_EQ(Session().themeModel(), nullptr);

    Launch();
    // This overload takes a list of songs and no screen. It is the story mode's way in, and the
    // mode it sets is checked below.
    Entry().ClickPlaySong("Week1", {"Moonlit", "Smoothtalk", "Encore"}, SongSelectionMode::normal);
    engine.StepFrame();
    EXPECT_THAT(matchLoads, ElementsAre("GamePlay", "GamePlay"));
    EXPECT_EQ(Session().Mode, ScreenType::StoryMode);
    EXPECT_EQ(Session().Title, "Week1");
    EXPECT_THAT(Session().RemainingSongs, ElementsAre("Moonlit", "Smoothtalk", "Encore"));

    Launch();
    ExpectScreen(ScreenType::StoryMode, "StoryMode");
    // The models can be empty because nothing is built from them here; the check further down
    // compares pointers, so it asks whether this very theme reached the session.
    auto theme = std::make_shared<const ThemeModel>(CharacterModel{}, CharacterModel{}, StageModel{});
    // The creative screen type leads to the "Creative" scene, where the two commands before it
    // loaded "GamePlay".
    Entry().ClickPlaySong("Sunday", "Sunday", SongSelectionMode::easy, ScreenType::Creative, theme);
    engine.StepFrame();
    EXPECT_THAT(matchLoads, ElementsAre("GamePlay", "GamePlay", "Creative"));
    EXPECT_EQ(Session().Mode, ScreenType::Creative);
    EXPECT_THAT(Session().RemainingSongs, ElementsAre("Sunday"));
    EXPECT_EQ(Session().themeModel(), theme);

    Launch();
    ExpectScreen(ScreenType::Creative, "Creative");
}

TEST_F(EntrySceneTest, TheRatingPromptOpensOnAMenuScreenAfterTwoFinishedSongs) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    // Belongs to the persistent services and not to the entry scene, so it can be held while
    // screens come and go.
    GlobalData& data = services.globalData->GlobalData();

    // One short of the two songs needed: no prompt, and the count is left alone so that the next
    // song can complete it.
    data.SetSongCompletedCountForShowRating(1);
    Click("Entry/SongSelection");
    EXPECT_FALSE(Shown("Rating"));
    EXPECT_EQ(data.SongCompletedCountForShowRating(), 1);
    Click("SongSelectionMode/Back");

    // Enough songs now, but the creative screen neither opens the prompt nor uses up the count. It
    // waits for the story or song selection screen.
    data.SetSongCompletedCountForShowRating(2);
    Click("Entry/CreativeMode");
    Click("Creative/Back");
    EXPECT_FALSE(Shown("Rating"));
    EXPECT_EQ(data.SongCompletedCountForShowRating(), 2);

    Click("Entry/StoryMode");
    EXPECT_TRUE(Shown("Rating"));
    // Opening the prompt sets the count back to 0, so two more songs have to be finished before
    // its next turn.
    EXPECT_EQ(data.SongCompletedCountForShowRating(), 0);
    EXPECT_EQ(Rating::ShowCount(), 1);
    // The prompt's own focus takes the back key: the screen stays.
    Press(Key::Escape);
    EXPECT_FALSE(Shown("Rating"));
    ExpectScreen(ScreenType::StoryMode, "StoryMode");

    // Answered once, the prompt is not offered any more, but the count still starts again.
    settings->SetInt(std::string(StoredKeys::RATING_IS_RATED), 1);
    Click("StoryMode/Back");
    data.SetSongCompletedCountForShowRating(3);
    Click("Entry/SongSelection");
    EXPECT_FALSE(Shown("Rating"));
    EXPECT_EQ(data.SongCompletedCountForShowRating(), 0);
}

TEST_F(EntrySceneTest, TheVibrationSwitchStoresEachPressAndPulsesWhenTurnedOn) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    // Set before the launch so that the panel first shows the stored state, OFF, and the first
    // press turns vibration on.
    services.globalData->GlobalData().SetIsVibration(false);
    Launch();
    Click("Entry/Option");
    auto* status = Find("Entry/OptionPanel/VibrateStatus").GetComponent<Text>();
    EXPECT_EQ(status->text, "OFF");
    // Taken as a baseline, so pulses counted before this point do not disturb the check. The later
    // checks look at the difference.
    const auto pulses = Haptics::Count(HapticImpact::Medium);

    Click("Entry/OptionPanel/ToggleVibrate");
    EXPECT_EQ(settings->GetInt(std::string(StoredKeys::IsVibration), -1), 1);
    EXPECT_EQ(status->text, "ON");
    EXPECT_EQ(Haptics::Count(HapticImpact::Medium), pulses + 1);

    Click("Entry/OptionPanel/ToggleVibrate");
    EXPECT_EQ(settings->GetInt(std::string(StoredKeys::IsVibration), -1), 0);
    EXPECT_EQ(status->text, "OFF");
    // Still one more than the baseline: turning the switch off stores the change without a pulse.
    EXPECT_EQ(Haptics::Count(HapticImpact::Medium), pulses + 1);
}

TEST_F(EntrySceneTest, AScreenWithoutAHandlerHidesEveryGroup) {
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    ASSERT_NE(Entry().screens, nullptr);
    // Destroyed at once and not at the end of a frame, so the handler is already gone when the
    // screen is asked for on the next line.
    engine.GetSceneManager().DestroyImmediate(Entry().screens->HandlerOf(ScreenType::Creative)->GetSceneObject());
    Entry().ShowScreen(ScreenType::Creative);
    engine.StepFrame();
    // The screen type changes even though there is no handler to show anything for it.
    EXPECT_EQ(Entry().currentScreenType(), ScreenType::Creative);
    // Shown also fails the test for an object it cannot find, so the creative group itself must
    // still exist, hidden, after its handler has gone.
    for (const char* screen : {"Loading", "Entry", "StoryMode", "SongSelectionMode", "Creative"})
        EXPECT_FALSE(Shown(screen)) << screen;
    EXPECT_FALSE(Shown("Logo"));
    EXPECT_EQ(BackControlsShown(), 0);
}

// Every screen's buttons (and the open option panel as one piece) inside the safe area and none
// over another, at 16:9 and at 19.5:9 with a notch and a home bar.
TEST_F(EntrySceneTest, EveryScreenFitsTheSafeAreaWithoutOverlappingButtons) {
    // The screen's safe area is static and shared with other tests, so it is put back on whichever
    // way this test is left.
    struct ResetSafeArea {
        ~ResetSafeArea() { SafeArea::ResetScreenSafeArea(); }
    } reset;
    settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    settings->SetInt("ads.consent", 0);
    Launch();
    SceneObject& panel = Find("Entry/OptionPanel");
    Click("Entry/Option");
    auto* canvas = engine.GetSceneManager().Find("Canvas")->GetComponent<Canvas>();
    auto rectOf = [](const SceneObject& o) { return o.GetComponent<RectTransform>()->CanvasRect(); };
    // Strict comparisons, so pieces that merely touch do not overlap: one spanning x from 0 to 10
    // and one starting at 10 pass, since 10 < 10 is false.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // Walks up from the object itself, so the panel counts as being under itself. The walk ends
    // with false when there is no parent left.
    auto under = [](const SceneObject* o, const SceneObject& parent) {
        for (; o; o = o->Parent())
            if (o == &parent) return true;
        return false;
    };
    struct Shape {
        Vector2 screen;
        Rect safe;
    };
    // The second shape's safe rectangle is 2340 - 132 - 100 = 2108 wide and 1080 - 63 = 1017 high,
    // so it spans x from 132 to 2240 and y from 63 to 1080.
    for (const Shape& shape : {Shape{{1920.0f, 1080.0f}, {0.0f, 0.0f, 1920.0f, 1080.0f}},
                               Shape{{2340.0f, 1080.0f}, {132.0f, 63.0f, 2340.0f - 132.0f - 100.0f, 1080.0f - 63.0f}}}) {
        SCOPED_TRACE(shape.screen.x);
        canvas->screenSize = shape.screen;
        SafeArea::SetScreenSafeArea(shape.safe, shape.screen);
        for (ScreenType type : {ScreenType::Loading, ScreenType::Entry, ScreenType::StoryMode,
                                ScreenType::SongSelectionMode, ScreenType::Creative}) {
            SCOPED_TRACE(static_cast<int>(type));
            // Switches directly instead of by clicks, so the loading screen can be examined too.
            Entry().ShowScreen(type);
            engine.StepFrame();
            engine.StepFrame();
            SceneObject& safeObject = *engine.GetSceneManager().Find("Canvas")->FindChild("SafeArea");
            const Rect safe = rectOf(safeObject);
            std::vector<const SceneObject*> pieces;
            // The panel was opened before the loops and is taken as one piece. Its own buttons are
            // left out below, or they would be reported as overlapping it.
            if (panel.IsActiveInHierarchy()) pieces.push_back(&panel);
            std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
                if (!o.IsActiveInHierarchy()) return;
                if (o.GetComponent<Button>() && !under(&o, panel)) pieces.push_back(&o);
                for (const SceneObject* child : o.Children()) collect(*child);
            };
            collect(safeObject);
            // Loading has no buttons, and any other screen must have at least one piece; otherwise
            // the checks below would pass with nothing to compare.
            EXPECT_EQ(pieces.empty(), type == ScreenType::Loading);
            // What a scrolling list's mask leaves of a button is what shows; one scrolled away is not there.
            std::vector<Rect> shown;
            // Does two things in one pass: drops the pieces that are scrolled out of sight and
            // adds the visible rectangle of each one kept. That keeps pieces[i] and shown[i]
            // paired for the loop below, so neither list may be changed alone.
            std::erase_if(pieces, [&](const SceneObject* o) {
                Rect r = rectOf(*o), clip;
                if (Mask::ClipRect(*o, clip)) {
                    // The overlap of button and clip: a button from x 100 to 300 under a clip from
                    // 0 to 250 keeps 100 to 250, a width of 150. When nothing is left, the piece
                    // is dropped and adds no rectangle.
                    const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
                    const float x1 = std::min(r.x + r.width, clip.x + clip.width), y1 = std::min(r.y + r.height, clip.y + clip.height);
                    if (x1 <= x0 || y1 <= y0) return true;
                    r = {x0, y0, x1 - x0, y1 - y0};
                }
                shown.push_back(r);
                return false;
            });
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const Rect r = shown[i];
                // Half a unit of tolerance takes up rounding in the layout: with the edge at 132,
                // a left side at 131.6 passes and one at 131.4 fails.
                EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f &&
                            r.y + r.height <= safe.y + safe.height + 0.5f)
                    << pieces[i]->Name();
                // Starts after i to compare a pair once. Visible parts are compared, so a button
                // that a list's mask cuts off does not clash with what lies beyond the mask.
                for (std::size_t j = i + 1; j < pieces.size(); ++j)
                    EXPECT_FALSE(overlap(r, shown[j])) << pieces[i]->Name() << " / " << pieces[j]->Name();
            }
        }
    }
}

}  // namespace
}  // namespace bopper
