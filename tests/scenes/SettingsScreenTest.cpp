// The settings screen as a player meets it on the headless platform: opened from the option panel
// and closed by its back button or the back key; a lane key rebound by pressing the new key and
// then used by the match's lane input; a key bound elsewhere refused with its lane named; Escape
// cancelling a capture; the volumes stored, clamped and heard at once, a corrupt stored one read as
// full; fullscreen asked of the platform; vibration shared with the option panel; the sound card's
// buffer; keys and the controller; and the screen drawn inside the safe area with its focus ring.
#include "EntryProcess.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/log/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "match/KeyInputAsset.h"
#include "match/LaneKeyInput.h"
#include "menus/SettingsMenu.h"
#include "menus/StoredKeys.h"
#include "scenes/MatchAssets.h"
#include "stage/VolumeSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;

// Runs the settings screen inside a whole entry process that keeps its data in a temporary folder,
// so a test can act as a player and then look at the screen, the stored values, the audio buses
// and the platform's record. Tests put starting values into the settings first, call OpenSettings,
// then click or press and read the result by object path. The order of the members matters: the
// folder must exist before the process opens it, and the settings reference is bound through the
// process, so it is good only as long as that lives.
struct SettingsScreenTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"settings-screen"};
    EntryProcess run{folder.Path()};
    Settings& settings = *run.settings;

    // Stored before a test launches anything, so the first launch already finds both values.
    void SetUp() override {
        settings.SetInt(std::string(StoredKeys::isFirstLaunch), 1);
        settings.SetInt("ads.consent", 0);
    }

    // The entry screen, then the option panel's "Settings".
    void OpenSettings() {
        // The ASSERT at the end leaves only this helper when it fails; the calling test carries on
        // with its next line.
        run.Launch();
        run.Click("Entry/Option");
        run.Click("Entry/OptionPanel/Settings");
        ASSERT_TRUE(run.Shown("Settings"));
    }
    // Looked up anew on each call, so no reference is held across a launch or a reopening.
    SettingsMenu& Menu() { return run.Get<SettingsMenu>("Settings"); }
    std::string Caption(const std::string& path) { return run.Get<Text>("Settings/" + path).text; }
    std::string Message() { return run.Get<Text>("Settings/Message").text; }
    // Gives an empty name when nothing has the focus, so a comparison fails with a readable
    // message and no null pointer is followed.
    std::string Focused(const std::string& screen) {
        const Component* focused = run.Get<FocusScope>(screen).Focused();
        return focused ? focused->GetSceneObject().Name() : "";
    }
    // Lane and slot count from 0, while the screen counts lanes from 1: StoredKey(1, 0) is the
    // button Lane2Primary and StoredKey(2, 1) is Lane3Secondary. The fallback "(absent)" is no key
    // name, so a binding that was never written can't be mistaken for a stored default.
    std::string StoredKey(int lane, int slot) {
        return settings.GetString(KeyBindings::StorageKey(lane, slot), "(absent)");
    }
};

// Goes in three times and leaves by Escape, by the Back button and by the controller's B; after
// each the option panel has to be usable again.
TEST_F(SettingsScreenTest, TheOptionPanelOpensItAndBackOrTheBackKeyComesBackToThePanel) {
    OpenSettings();
    // Over the entry screen, which stays as it is beneath.
    EXPECT_EQ(run.Entry().currentScreenType(), ScreenType::Entry);
    // No key has been pressed yet: this is the focus the screen gives itself on opening.
    EXPECT_EQ(Focused("Settings"), "Lane1Primary");
    run.Press(Key::Escape);
    EXPECT_FALSE(run.Shown("Settings"));
    EXPECT_TRUE(run.Shown("Entry/OptionPanel")) << "back to where it was opened from";
    // Being visible is not enough: the panel must also get the keys back, or the keyboard would be
    // dead after the settings close.
    EXPECT_TRUE(run.Get<FocusScope>("Entry/OptionPanel").TakesKeys());

    run.Click("Entry/OptionPanel/Settings");
    run.Click("Settings/Back");
    EXPECT_FALSE(run.Shown("Settings"));
    run.Click("Entry/OptionPanel/Settings");
    run.Press(ControllerButton::B);
    EXPECT_FALSE(run.Shown("Settings"));
    EXPECT_TRUE(run.Shown("Entry/OptionPanel"));
    // The same key now acts one layer down: each press closes one screen, and the entry screen
    // itself stays.
    run.Press(Key::Escape);
    EXPECT_FALSE(run.Shown("Entry/OptionPanel"));
    EXPECT_EQ(run.Entry().currentScreenType(), ScreenType::Entry);
}

TEST_F(SettingsScreenTest, ARebindingIsStoredAtOnceAndTheMatchsLaneInputPlaysWithIt) {
    OpenSettings();
    EXPECT_EQ(Caption("Lane2Primary"), "F");
    EXPECT_EQ(Caption("Lane2Pad"), "DPadDown / A") << "the controller's buttons are shown";
    // A click on a key button starts a capture, and the prompt stands in the caption until a key
    // arrives.
    run.Click("Settings/Lane2Primary");
    EXPECT_TRUE(Menu().IsCapturing());
    EXPECT_EQ(Caption("Lane2Primary"), "Press a key…");
    run.Press(Key::G);
    EXPECT_FALSE(Menu().IsCapturing());
    EXPECT_EQ(Caption("Lane2Primary"), "G");
    EXPECT_EQ(Message(), "Lane 2: G");
    EXPECT_EQ(StoredKey(1, 0), "G");
    EXPECT_TRUE(run.Shown("Settings")) << "the key pressed neither closed nor pressed anything";

    // The next match reads the bindings when its lane input is made.
    AssetStore matchAssets;
    MatchDataAsset& match = CreateMatchAssets(matchAssets);
    // Made after the rebinding on purpose: a lane input made earlier would not show that the
    // stored G is picked up.
    auto& lanes = run.engine.GetSceneManager().CreateObject("LaneKeys").AddComponent<LaneKeyInput>();
    lanes.match = &match;
    // Queued by hand rather than with Press, because isDown has to be read while the key is still
    // held.
    run.platform.QueueKey(Key::G, true);
    run.engine.StepFrame();
    EXPECT_TRUE(match.keyInputs[1]->isDown());
    // G goes up and F goes down in one frame, so all four lanes must read as up: lane 2 has been
    // let go, and the old key has not landed on another lane.
    run.platform.QueueKey(Key::G, false);
    run.platform.QueueKey(Key::F, true);
    run.engine.StepFrame();
    for (int lane = 0; lane < 4; ++lane) EXPECT_FALSE(match.keyInputs[lane]->isDown()) << "F presses nothing now";
    run.platform.QueueKey(Key::F, false);
    run.engine.StepFrame();
    // The lane input points at match, which was made in a store local to this test, while the
    // engine belongs to the fixture and lives longer. So the object is destroyed, and a frame run,
    // while match still exists.
    run.engine.GetSceneManager().Destroy(lanes.GetSceneObject());
    run.engine.StepFrame();
}

TEST_F(SettingsScreenTest, AKeyBoundElsewhereIsRefusedWithItsLaneTheCaptureGoesOnAndNothingIsStored) {
    OpenSettings();
    struct Case {
        const char* button;
        Key key;
        const char* message;
    };
    for (const Case& c : {Case{"Lane1Primary", Key::F, "F is already lane 2"},
                          Case{"Lane4Secondary", Key::Up, "Up is already lane 3"},
                          Case{"Lane1Secondary", Key::D, "D is already lane 1"}}) {
        SCOPED_TRACE(c.button);
        run.Click(std::string("Settings/") + c.button);
        run.Press(c.key);
        EXPECT_EQ(Message(), c.message);
        // The key is still wanted: another may be pressed, and Escape gives up on this one
        // without leaving the screen.
        EXPECT_TRUE(Menu().IsCapturing());
        run.Press(Key::Escape);
        EXPECT_FALSE(Menu().IsCapturing());
        EXPECT_EQ(Message(), "Key unchanged");
        EXPECT_TRUE(run.Shown("Settings"));
    }
    EXPECT_EQ(Caption("Lane1Primary"), "D");
    EXPECT_EQ(Caption("Lane4Secondary"), "Right");
    EXPECT_EQ(Caption("Lane1Secondary"), "Left");
    for (int lane = 0; lane < 4; ++lane)
        for (int slot = 0; slot < 2; ++slot) EXPECT_FALSE(settings.HasKey(KeyBindings::StorageKey(lane, slot)));
}

TEST_F(SettingsScreenTest, EscapeOrBCancelsACaptureAndOnlyTheNextPressClosesTheScreen) {
    OpenSettings();
    // Escape first, then B. A cancelled capture changes nothing, so both rounds start from the
    // same state.
    for (bool controller : {false, true}) {
        SCOPED_TRACE(controller);
        run.Click("Settings/Lane3Primary");
        ASSERT_TRUE(Menu().IsCapturing());
        if (controller)
            run.Press(ControllerButton::B);
        else
            run.Press(Key::Escape);
        EXPECT_FALSE(Menu().IsCapturing());
        EXPECT_TRUE(run.Shown("Settings"));
        EXPECT_EQ(Caption("Lane3Primary"), "J");
        EXPECT_EQ(Message(), "Key unchanged");
    }
    // Has to come before the Enter binding below, which does write this entry.
    EXPECT_FALSE(settings.HasKey(KeyBindings::StorageKey(2, 0)));
    // Arrows and Enter while a key is awaited are keys like any other: taken, not navigated.
    run.Click("Settings/Lane3Primary");
    run.Press(Key::Enter);
    EXPECT_EQ(StoredKey(2, 0), "Enter");
    EXPECT_TRUE(run.Shown("Settings"));
    EXPECT_FALSE(Menu().IsCapturing()) << "the Enter that was bound pressed nothing";
    // With no capture running, Escape has its usual meaning again and closes the screen.
    run.Press(Key::Escape);
    EXPECT_FALSE(run.Shown("Settings"));
}

TEST_F(SettingsScreenTest, KeysAndTheControllerMoveTheFocusAndPressWhatItIsOn) {
    OpenSettings();
    // The focus starts on Lane1Primary; Right goes to the secondary column and Down stays in that
    // column.
    run.Press(Key::Right);
    EXPECT_EQ(Focused("Settings"), "Lane1Secondary");
    run.Press(Key::Down);
    EXPECT_EQ(Focused("Settings"), "Lane2Secondary");
    run.Press(Key::Enter);
    ASSERT_TRUE(Menu().IsCapturing());
    // A key no lane uses, so it is taken and not refused.
    run.Press(Key::Digit5);
    EXPECT_EQ(StoredKey(1, 1), "Digit5");
    // The focus stays on the button after a capture, which is why one DPadDown next reaches
    // Lane3Secondary.
    EXPECT_EQ(Focused("Settings"), "Lane2Secondary");

    run.Press(ControllerButton::DPadDown);
    EXPECT_EQ(Focused("Settings"), "Lane3Secondary");
    run.Press(ControllerButton::A);
    ASSERT_TRUE(Menu().IsCapturing());
    run.Press(Key::Space);
    EXPECT_EQ(StoredKey(2, 1), "Space");

    // Reset, reached by keys, puts every key back and stores it.
    run.Press(Key::Left);
    // From Lane3Secondary, one Left and two Downs lead to ResetKeys; a layout change that alters
    // this path shows up in the focus check.
    run.Press(Key::Down);
    run.Press(Key::Down);
    EXPECT_EQ(Focused("Settings"), "ResetKeys");
    run.Press(Key::Enter);
    // Reset writes the default keys out. Had it only deleted the entries, StoredKey would answer
    // "(absent)" here.
    EXPECT_EQ(StoredKey(1, 1), "Down");
    EXPECT_EQ(StoredKey(2, 1), "Up");
    EXPECT_EQ(Caption("Lane2Secondary"), "Down");
    EXPECT_EQ(Message(), "Keys reset");
}

TEST_F(SettingsScreenTest, VolumesMoveInTenthsAreClampedStoredAndHeardAtOnce) {
    OpenSettings();
    AudioSystem& audio = run.engine.GetAudio();
    EXPECT_EQ(Caption("MusicValue"), "100%");
    // Three steps of a tenth from full: 1.0 to 0.7. The comparisons are EXPECT_FLOAT_EQ because
    // repeated tenths are not exact in binary.
    for (int i = 0; i < 3; ++i) run.Click("Settings/MusicDown");
    EXPECT_EQ(Caption("MusicValue"), "70%");
    // The fallback -1 is no volume, so a value that was never stored can't pass.
    EXPECT_FLOAT_EQ(settings.GetFloat(std::string(StoredKeys::musicVolume), -1.0f), 0.7f);
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Music), 0.7f);
    // Five steps up from 0.7 would make 1.2; the volume stops at 1.0, and that is also what gets
    // stored.
    for (int i = 0; i < 5; ++i) run.Click("Settings/MusicUp");
    EXPECT_EQ(Caption("MusicValue"), "100%");
    EXPECT_FLOAT_EQ(settings.GetFloat(std::string(StoredKeys::musicVolume), -1.0f), 1.0f);

    // Twelve steps down from full would make -0.2; it stops at 0.
    for (int i = 0; i < 12; ++i) run.Click("Settings/EffectsDown");
    EXPECT_EQ(Caption("EffectsValue"), "0%");
    EXPECT_FLOAT_EQ(settings.GetFloat(std::string(StoredKeys::effectsVolume), -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Effects), 0.0f);
    run.Click("Settings/VoiceDown");
    EXPECT_EQ(Caption("VoiceValue"), "90%");
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Voice), 0.9f);

    // A later run starts with them: the match puts the stored volumes on the buses when it wakes.
    audio.SetBusVolume(AudioBus::Voice, 1.0f);
    // The voice bus was just set to 1.0 by hand, so reading 0.9 afterwards proves that Apply takes
    // the stored value. Effects stays at 0: a stored silence is a real volume, not a missing one.
    VolumeSettings::Apply(audio);
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Voice), 0.9f);
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Effects), 0.0f);
    // Both ends of the range, 0 and 1, were stored on the way, and neither may count as corrupt.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SettingsScreenTest, AStoredVolumeThatIsNoVolumeReadsAsFullWithAWarning) {
    // One value above the range, one that is text and one below it, all stored before the screen
    // opens and reads them.
    settings.SetFloat(std::string(StoredKeys::musicVolume), 7.0f);
    settings.SetString(std::string(StoredKeys::voiceVolume), "loud");
    settings.SetFloat(std::string(StoredKeys::effectsVolume), -0.25f);
    OpenSettings();
    for (const char* value : {"MusicValue", "VoiceValue", "EffectsValue"}) EXPECT_EQ(Caption(value), "100%") << value;
    // Each warning has to name its own key, so that a log tells which entry was bad.
    for (std::string_view key : {StoredKeys::musicVolume, StoredKeys::voiceVolume, StoredKeys::effectsVolume})
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, std::string(key))) << key;
    // The match's way of reading follows the same rule as the screen: 7.0 reaches the bus as 1.0.
    VolumeSettings::Apply(run.engine.GetAudio());
    EXPECT_FLOAT_EQ(run.engine.GetAudio().BusVolume(AudioBus::Music), 1.0f);
    // Nothing stored is lost until the player sets it: the next step starts from full.
    EXPECT_FLOAT_EQ(settings.GetFloat(std::string(StoredKeys::musicVolume), 0.0f), 7.0f);
    // The step starts from the full volume shown, giving 0.9; counted from the stored 7.0 it would
    // have been clamped to 1.0.
    run.Click("Settings/MusicDown");
    EXPECT_FLOAT_EQ(settings.GetFloat(std::string(StoredKeys::musicVolume), -1.0f), 0.9f);
}

TEST_F(SettingsScreenTest, FullscreenIsAskedOfThePlatformAndStoredForTheNextWindow) {
    OpenSettings();
    // Nothing is stored yet, so off is the default.
    EXPECT_FALSE(run.Get<Toggle>("Settings/Fullscreen").IsOn());
    run.Click("Settings/Fullscreen");
    EXPECT_THAT(run.platform.FullscreenRequests(), ElementsAre(true));
    EXPECT_EQ(settings.GetInt(std::string(StoredKeys::fullscreen), -1), 1);
    EXPECT_TRUE(SettingsMenu::StoredFullscreen());
    run.Click("Settings/Fullscreen");
    // The whole record is compared, so a click that asked the platform twice would fail as well.
    EXPECT_THAT(run.platform.FullscreenRequests(), ElementsAre(true, false));
    EXPECT_EQ(settings.GetInt(std::string(StoredKeys::fullscreen), -1), 0);

    // Shown as stored when opened again.
    settings.SetInt(std::string(StoredKeys::fullscreen), 1);
    // The value was changed behind the open screen; closing and opening again makes the toggle
    // read it afresh.
    run.Click("Settings/Back");
    run.Click("Entry/OptionPanel/Settings");
    EXPECT_TRUE(run.Get<Toggle>("Settings/Fullscreen").IsOn());
}

TEST_F(SettingsScreenTest, VibrationIsTheOptionPanelsOwnSwitch) {
    // Switched off in the shared data before the screen opens, so the click below has to turn it
    // on.
    run.services.globalData->GlobalData().SetIsVibration(false);
    OpenSettings();
    EXPECT_FALSE(run.Get<Toggle>("Settings/Vibration").IsOn());
    run.Click("Settings/Vibration");
    EXPECT_EQ(settings.GetInt(std::string(StoredKeys::IsVibration), -1), 1);
    run.Click("Settings/Back");
    // First direction: a change made on the settings screen shows on the panel. The two clicks
    // after it go the other way, from the panel's switch to the toggle.
    EXPECT_EQ(run.Get<Text>("Entry/OptionPanel/VibrateStatus").text, "ON");
    run.Click("Entry/OptionPanel/ToggleVibrate");
    run.Click("Entry/OptionPanel/Settings");
    EXPECT_FALSE(run.Get<Toggle>("Settings/Vibration").IsOn());
}

TEST_F(SettingsScreenTest, TheAudioBufferIsStoredForTheNextLaunch) {
    settings.SetInt(std::string(SdlAudioDevice::kBufferFramesKey), 100);  // no power of two
    OpenSettings();
    // The chosen buffer is recognised by its colour alone: its image has more than half green. New
    // button colours have to keep that difference or this helper must change with them.
    auto chosen = [&](const char* button) {
        return run.Get<Image>(std::string("Settings/") + button).color.g > 0.5f;
    };
    EXPECT_TRUE(chosen("Buffer512")) << "an unusable value is the default";
    EXPECT_FALSE(chosen("Buffer1024"));
    run.Click("Settings/Buffer1024");
    // Checked twice: the raw stored number, and the same entry through the audio device's own
    // reader, which turned 100 down but must accept 1024.
    EXPECT_EQ(settings.GetInt(std::string(SdlAudioDevice::kBufferFramesKey), 0), 1024);
    EXPECT_EQ(SdlAudioDevice::BufferFramesSetting(settings), 1024);
    EXPECT_TRUE(chosen("Buffer1024"));
    // The highlight moves, it does not add up: choosing one buffer clears the other.
    EXPECT_FALSE(chosen("Buffer512"));
    EXPECT_EQ(Message(), "Buffer 1024: at next launch");
}

// The settings screen, and the entry screen with its results card, inside the safe area at 16:9
// and at 19.5:9 with a notch and a home bar, no button over another; drawn offscreen, the focused
// key has the ring round it and the others do not.
TEST_F(SettingsScreenTest, TheScreenFitsTheSafeAreaAndDrawsItsFocus) {
    // The screen's safe area is static state shared by the whole process. The destructor puts it
    // back even when an ASSERT returns early, so later tests don't inherit the notch.
    struct ResetSafeArea {
        ~ResetSafeArea() { SafeArea::ResetScreenSafeArea(); }
    } reset;
    // A finished one-song session, so the results card shows beside the entry screen.
    run.Launch();
    // Starts a real session, then gives it results and completes its single song without playing
    // it; the second Launch brings back the entry screen with the card.
    run.Entry().ClickPlaySong("Moonlit", "Moonlit", SongSelectionMode::normal, ScreenType::Entry);
    run.engine.StepFrame();
    run.Session().AddSongResults(MatchResults{});
    run.Session().CompleteSong("Moonlit");
    run.Launch();
    ASSERT_TRUE(run.Shown("ResultsPanel/Card"));

    auto* canvas = run.engine.GetSceneManager().Find("Canvas")->GetComponent<Canvas>();
    auto rectOf = [](const SceneObject& o) { return o.GetComponent<RectTransform>()->CanvasRect(); };
    // Strict comparisons, so buttons that merely touch are fine: one ending at x = 100 and one
    // starting at 100 do not overlap.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    struct Shape {
        Vector2 screen;
        Rect safe;
    };
    // The second shape loses 132 on the left, 100 on the right and 63 at the low end of y, which
    // leaves a safe area of 2108 × 1017.
    for (const Shape& shape : {Shape{{1920.0f, 1080.0f}, {0.0f, 0.0f, 1920.0f, 1080.0f}},
                               Shape{{2340.0f, 1080.0f}, {132.0f, 63.0f, 2340.0f - 132.0f - 100.0f, 1080.0f - 63.0f}}}) {
        SCOPED_TRACE(shape.screen.x);
        // Canvas size and safe area change together, because the safe rectangle is given in pixels
        // of that very screen.
        canvas->screenSize = shape.screen;
        SafeArea::SetScreenSafeArea(shape.safe, shape.screen);
        // Closed first, then open; the Close at the end of the round leaves the next shape to
        // start from the entry screen again.
        for (bool settingsOpen : {false, true}) {
            SCOPED_TRACE(settingsOpen);
            if (settingsOpen) Menu().Open();
            run.engine.StepFrame();
            run.engine.StepFrame();
            // Read from the laid-out object and not from the shape, so that it is in the same
            // canvas units as the rectangles compared with it.
            const Rect safe = rectOf(run.SafeAreaObject());
            // The buttons showing, and every label of the settings (a label outside its screen is
            // as lost as a button).
            std::vector<const SceneObject*> buttons;
            std::vector<const SceneObject*> labels;
            // A std::function because the lambda calls itself. A hidden object ends the walk for
            // its whole branch; the children of a button are still visited, so captions count as
            // labels.
            std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
                if (!o.IsActiveInHierarchy()) return;
                if (o.GetComponent<Button>() || o.GetComponent<Toggle>()) buttons.push_back(&o);
                else if (o.GetComponent<Text>()) labels.push_back(&o);
                for (const SceneObject* child : o.Children()) collect(*child);
            };
            collect(settingsOpen ? run.Find("Settings") : run.SafeAreaObject());
            if (!settingsOpen) {
                // The option panel is laid out as one piece; the results card lies over the screen
                // on purpose (its veil takes a click anywhere): it only has to fit the safe area.
                const SceneObject& card = run.Find("ResultsPanel/Card");
                // Drops the panel's direct children, and the card with two levels beneath it.
                std::erase_if(buttons, [&](const SceneObject* o) {
                    return o->Parent() == &run.Find("Entry/OptionPanel") || o == &card || o->Parent() == &card ||
                           (o->Parent() && o->Parent()->Parent() == &card);
                });
                const Rect box = rectOf(run.Find("ResultsPanel/Card/Box"));
                EXPECT_TRUE(box.x >= safe.x && box.y >= safe.y && box.x + box.width <= safe.x + safe.width &&
                            box.y + box.height <= safe.y + safe.height);
            }
            // The loops below would pass on an empty list, so a minimum number of buttons must
            // have been found.
            EXPECT_GT(buttons.size(), settingsOpen ? 20u : 6u);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const Rect r = rectOf(*buttons[i]);
                // Half a unit of slack allows for rounding in the layout.
                EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f &&
                            r.y + r.height <= safe.y + safe.height + 0.5f)
                    << buttons[i]->Name();
                // Starts at i + 1 so that each pair is compared once and no button with itself.
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(overlap(r, rectOf(*buttons[j]))) << buttons[i]->Name() << " / " << buttons[j]->Name();
            }
            for (const SceneObject* label : labels) {
                const Rect r = rectOf(*label);
                // Labels are held to the safe area's left and right edges only.
                EXPECT_TRUE(r.x >= safe.x - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f) << label->Name();
            }
            if (settingsOpen) Menu().Close();
        }
    }

    // Drawn: the ring round the focused key only.
    SafeArea::ResetScreenSafeArea();
    // Back to 16:9 after the phone shape, the same ratio as the 1280 × 720 target.
    canvas->screenSize = {1920.0f, 1080.0f};
    constexpr int kWidth = 1280, kHeight = 720;
    OffscreenTarget target{kWidth, kHeight};
    ASSERT_TRUE(target.IsValid());
    SdlRenderBackend backend{target.Renderer(), run.resources};
    RenderList list;
    // The card's veil takes clicks anywhere, so it has to go before the Option button can be
    // reached.
    run.Click("ResultsPanel/Card/Box/Close");
    ASSERT_FALSE(run.Shown("ResultsPanel/Card"));
    run.Click("Entry/Option");
    run.Click("Entry/OptionPanel/Settings");
    run.engine.StepFrame();
    const Image& ring = run.Get<Image>("Settings/Focus");
    // Builds and draws the frame anew on each call, so it sees the focus as it is now. The ring
    // must reach past the button on all four sides, and the pixel 3 to the left of the button, at
    // half its height, must be golden: the first shows where the ring was placed, the second that
    // it was really painted.
    auto ringAround = [&](const char* button) {
        list.Build(run.engine, kWidth, kHeight);
        backend.Draw(list);
        const DrawCommand* drawnRing = list.Find(ring);
        const DrawCommand* drawn = list.Find(run.Get<Image>(std::string("Settings/") + button));
        // Something that is not in the draw list has no bounds to compare, and counts as no ring.
        if (!drawnRing || !drawn) return false;
        const Rect r = drawnRing->Bounds(), b = drawn->Bounds();
        const auto pixel = target.PixelAt(static_cast<int>(b.x - 3.0f), static_cast<int>(b.Center().y));
        return r.x < b.x && r.y < b.y && r.x + r.width > b.x + b.width && r.y + r.height > b.y + b.height &&
               pixel.r > 200 && pixel.g > 150 && pixel.b < 120;
    };
    EXPECT_TRUE(ringAround("Lane1Primary"));
    run.Press(Key::Down);
    EXPECT_TRUE(ringAround("Lane2Primary"));
    // The check before it found the ring drawn round lane 2, so false here means it moved away,
    // not that it is missing.
    EXPECT_FALSE(ringAround("Lane1Primary"));
    // Searches the list left by the last ringAround call.
    for (const char* label : {"Title", "Lane2Primary", "MusicValue", "BufferCaption"})
        EXPECT_NE(list.Find(run.Get<Text>(std::string("Settings/") + label)), nullptr) << label;
}

}  // namespace
}  // namespace bopper
