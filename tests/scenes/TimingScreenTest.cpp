// The Timing page and the calibration as a player meets them on the headless platform: the offsets
// stepped by the mouse and the keys, shown as "+40 ms", stored at once and clamped to their range;
// a calibration run tapped with lane keys, a controller's lane button and the screen at a known
// lag with jitter, found within 2 ms and stored by Accept; the visual run's flashing target and
// silent clicks; too few taps, Try again, Cancel and the back key.
//
// Taps are timed at the click track's position in the frame that handles them, so the runs go at
// 1000 frames per second: a tap lands within half a millisecond of its scripted time.
#include "EntryProcess.h"
#include "MenuScreenCheck.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Image.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Text.h"
#include "match/PlayerOptions.h"
#include "menus/CalibrationMenu.h"
#include "menus/StoredKeys.h"
#include "menus/TimingMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace bopper {
namespace {

constexpr int kFps = 1000;

struct TimingScreenTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"timing-screen"};
    EntryProcess run{folder.Path(), kFps};
    Settings& settings = *run.settings;

    void SetUp() override {
        settings.SetInt(std::string(StoredKeys::isFirstLaunch), 1);
        settings.SetInt("ads.consent", 0);
    }
    void OpenTiming() {
        run.Launch();
        run.Click("Entry/Option");
        run.Click("Entry/OptionPanel/Settings");
        run.Click("Settings/Timing");
        ASSERT_TRUE(run.Shown("Timing"));
    }
    std::string Focused(const std::string& screen) {
        const Component* focused = run.Get<FocusScope>(screen).Focused();
        return focused ? focused->GetSceneObject().Name() : "";
    }
    std::string Text_(const std::string& path) { return run.Get<Text>(path).text; }
    float Stored(std::string_view key) { return settings.GetFloat(std::string(key), -999.0f); }
    CalibrationMenu& Calibration() { return run.Get<CalibrationMenu>("Calibration"); }
    double ClickPosition() { return run.Get<AudioSource>("Calibration/Clicks").PlaybackPosition(); }

    // Runs frames until the next one's click position reaches `time`, then taps in it: a lane key
    // (cycling through D, F, J, K and Left), a controller's lane button or the mouse on the panel.
    void TapAt(double time, int kind) {
        while (ClickPosition() + 1.0 / kFps < time - 0.5 / kFps) run.engine.StepFrame();
        constexpr Key kKeys[] = {Key::D, Key::F, Key::J, Key::K, Key::Left};
        const Vector2 emptyPlace{150.0f, 540.0f};
        if (kind % 7 == 5) {
            run.platform.QueueControllerButton(0, ControllerButton::DPadUp, true);
            run.engine.StepFrame();
            run.platform.QueueControllerButton(0, ControllerButton::DPadUp, false);
        } else if (kind % 7 == 6) {
            run.platform.QueuePointer(kMousePointerId, PointerPhase::Down, emptyPlace);
            run.engine.StepFrame();
            run.platform.QueuePointer(kMousePointerId, PointerPhase::Up, emptyPlace);
        } else {
            const Key key = kKeys[kind % 5];
            run.platform.QueueKey(key, true);
            run.engine.StepFrame();
            run.platform.QueueKey(key, false);
        }
        run.engine.StepFrame();
    }
    // A whole run tapped `lag` seconds after every beat, with up to 8 ms of jitter either way
    // (uniform, seeded); the first four taps wildly off (finding the beat) and one double press.
    // Returns the median of the scripted offsets of the steady taps: what the run should find.
    double TapRun(double lag, unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> jitter(-0.008, 0.008);
        std::vector<double> steady;
        for (int beat = 0; beat < CalibrationMenu::kBeats; ++beat) {
            const double beatTime = CalibrationMenu::kFirstBeat + CalibrationMenu::Interval() * beat;
            const double warmUp = beat < 4 ? (beat % 2 == 0 ? -0.12 : 0.09) : 0.0;
            const double offset = lag + warmUp + jitter(random);
            if (beat >= 4) steady.push_back(offset);
            TapAt(beatTime + offset, beat);
            if (beat == 20) TapAt(beatTime + lag + 0.2, beat + 1);
        }
        // The run ends one beat after the last.
        for (int i = 0; i < 700 && Calibration().IsRunning(); ++i) run.engine.StepFrame();
        EXPECT_FALSE(Calibration().IsRunning());
        std::sort(steady.begin(), steady.end());
        return (steady[steady.size() / 2 - 1] + steady[steady.size() / 2]) / 2.0;
    }
};

TEST_F(TimingScreenTest, TheOffsetsStepByOneAndTenAreShownSignedStoredAtOnceAndClamped) {
    OpenTiming();
    EXPECT_EQ(Text_("Timing/AudioOffsetValue"), "0 ms");
    EXPECT_EQ(Text_("Timing/VisualOffsetValue"), "0 ms");
    for (int i = 0; i < 4; ++i) run.Click("Timing/AudioOffsetUp10");
    run.Click("Timing/AudioOffsetUp1");
    run.Click("Timing/AudioOffsetUp1");
    EXPECT_EQ(Text_("Timing/AudioOffsetValue"), "+42 ms");
    EXPECT_EQ(Stored(PlayerOptions::kAudioOffsetMs), 42.0f);
    run.Click("Timing/VisualOffsetDown10");
    run.Click("Timing/VisualOffsetDown1");
    EXPECT_EQ(Text_("Timing/VisualOffsetValue"), "\u221211 ms");
    EXPECT_EQ(Stored(PlayerOptions::kVisualOffsetMs), -11.0f);
    // The next match reads them.
    const PlayerOptions options = PlayerOptions::Stored();
    EXPECT_EQ(options.audioOffsetMs, 42.0f);
    EXPECT_EQ(options.visualOffsetMs, -11.0f);

    // The keys: the focus starts on the audio offset's +1; Enter presses it, the arrows move on.
    EXPECT_EQ(Focused("Timing"), "AudioOffsetUp1");
    run.Press(Key::Enter);
    EXPECT_EQ(Stored(PlayerOptions::kAudioOffsetMs), 43.0f);
    run.Press(Key::Down);
    run.Press(Key::Enter);
    EXPECT_EQ(Stored(PlayerOptions::kVisualOffsetMs), -10.0f);

    // The range's ends hold; a stored value out of range reads as 0 (with a warning) until stepped.
    settings.SetFloat(std::string(PlayerOptions::kAudioOffsetMs), 495.0f);
    settings.SetFloat(std::string(PlayerOptions::kVisualOffsetMs), -9000.0f);
    run.Press(Key::Escape);
    EXPECT_FALSE(run.Shown("Timing"));
    EXPECT_TRUE(run.Shown("Settings")) << "back to the settings";
    run.Click("Settings/Timing");
    EXPECT_EQ(Text_("Timing/VisualOffsetValue"), "0 ms");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, std::string(PlayerOptions::kVisualOffsetMs)));
    run.Click("Timing/AudioOffsetUp10");
    EXPECT_EQ(Text_("Timing/AudioOffsetValue"), "+500 ms");
    EXPECT_EQ(Stored(PlayerOptions::kAudioOffsetMs), 500.0f);
    for (int i = 0; i < 52; ++i) run.Click("Timing/VisualOffsetDown10");
    EXPECT_EQ(Stored(PlayerOptions::kVisualOffsetMs), -500.0f);
    run.Click("Timing/Back");
    EXPECT_FALSE(run.Shown("Timing"));

    // The keys reach the page from the settings: the arrow right from Back, then Enter.
    run.Get<FocusScope>("Settings").Focus(run.Get<Button>("Settings/Back"));
    run.Press(Key::Right);
    EXPECT_EQ(Focused("Settings"), "Timing");
    run.Press(Key::Enter);
    EXPECT_TRUE(run.Shown("Timing"));
}

TEST_F(TimingScreenTest, TappingTheClicksAtALagFindsItWithinTwoMsAndAcceptStoresIt) {
    OpenTiming();
    for (double lag : {0.0, 0.040, 0.150, 0.250}) {
        SCOPED_TRACE(lag);
        run.Click("Timing/CalibrateAudio");
        ASSERT_TRUE(run.Shown("Calibration"));
        EXPECT_TRUE(Calibration().IsRunning());
        EXPECT_FALSE(run.Get<AudioSource>("Calibration/Clicks").mute) << "the clicks are heard";
        EXPECT_EQ(run.Get<AudioSource>("Calibration/Clicks").bus, AudioBus::Effects);
        EXPECT_FALSE(run.Shown("Calibration/Accept"));
        // The jitter's own median lies within 2 ms of 0 for about 83 % of seeds (28 taps of ±8 ms);
        // seed 1 is one of them, so the lag itself must come out within 2 ms. Whatever the seed,
        // the run finds the scripted taps' median to within the frame's rounding.
        const double scripted = TapRun(lag, 1);
        ASSERT_TRUE(Calibration().Estimate().has_value());
        const TapCalibration::Estimate e = *Calibration().Estimate();
        ASSERT_TRUE(e.valid);
        EXPECT_NEAR(e.offset, scripted, 0.5 / kFps + 1e-9);
        EXPECT_NEAR(e.offset, lag, 0.002);
        RecordProperty("found_us_at_" + std::to_string(static_cast<int>(lag * 1000)) + "ms",
                       static_cast<int>(std::lround(e.offset * 1e6)));
        EXPECT_EQ(e.kept + e.dropped, CalibrationMenu::kBeats + 1 - TapCalibration::kWarmUpTaps);
        EXPECT_GE(e.dropped, 1) << "the double press";
        EXPECT_LT(e.spread, 0.0065);
        const int offered = CalibrationMenu::OfferedMs(e);
        EXPECT_NE(Text_("Calibration/Result").find("Audio offset " + CalibrationMenu::OffsetText(offered) + "  \u00b1"),
                  std::string::npos)
            << Text_("Calibration/Result");
        EXPECT_TRUE(run.Shown("Calibration/Accept"));
        EXPECT_TRUE(run.Shown("Calibration/Retry"));
        EXPECT_EQ(Focused("Calibration"), "Accept");
        run.Press(Key::Enter);
        EXPECT_FALSE(run.Shown("Calibration"));
        EXPECT_EQ(Stored(PlayerOptions::kAudioOffsetMs), static_cast<float>(offered));
        EXPECT_NEAR(offered, lag * 1000.0, 2.0);
        EXPECT_EQ(Text_("Timing/AudioOffsetValue"), CalibrationMenu::OffsetText(offered));
        EXPECT_EQ(Text_("Timing/Message"), "Audio offset set to " + CalibrationMenu::OffsetText(offered));
    }
}

TEST_F(TimingScreenTest, TheVisualRunFlashesTheTargetWithoutSoundAndGivesTheVisualOffset) {
    OpenTiming();
    run.Click("Timing/CalibrateVisual");
    ASSERT_TRUE(Calibration().IsRunning());
    EXPECT_EQ(Calibration().CurrentKind(), CalibrationMenu::Kind::Visual);
    EXPECT_TRUE(run.Get<AudioSource>("Calibration/Clicks").mute) << "no sound";
    EXPECT_TRUE(run.Get<AudioSource>("Calibration/Clicks").isPlaying()) << "the clock runs";
    const Image& target = run.Get<Image>("Calibration/Target");
    auto litAt = [&](double time) {
        while (ClickPosition() < time) run.engine.StepFrame();
        return target.color == CalibrationMenu::kTargetLit;
    };
    const double beat3 = CalibrationMenu::kFirstBeat + 3 * CalibrationMenu::Interval();
    EXPECT_FALSE(litAt(beat3 - 0.01));
    EXPECT_TRUE(litAt(beat3 + 0.001));
    EXPECT_TRUE(litAt(beat3 + 0.09));
    EXPECT_FALSE(litAt(beat3 + 0.11));
    EXPECT_FALSE(run.Shown("Calibration/Retry")) << "only Cancel while running";
    run.Press(Key::Escape);
    EXPECT_FALSE(run.Shown("Calibration")) << "the back key cancels";
    EXPECT_TRUE(run.Shown("Timing"));

    run.Click("Timing/CalibrateVisual");
    const double scripted = TapRun(0.070, 2);
    ASSERT_TRUE(Calibration().Estimate() && Calibration().Estimate()->valid);
    EXPECT_NEAR(Calibration().Estimate()->offset, scripted, 0.5 / kFps + 1e-9);
    EXPECT_NEAR(Calibration().Estimate()->offset, 0.070, 0.002);
    run.Click("Calibration/Accept");
    EXPECT_NEAR(Stored(PlayerOptions::kVisualOffsetMs), 70.0f, 2.0f);
    EXPECT_EQ(Stored(PlayerOptions::kAudioOffsetMs), -999.0f) << "the audio offset untouched";
}

TEST_F(TimingScreenTest, TooFewTapsOfferNothingTryAgainStartsAfreshAndCancelKeepsTheOffset) {
    settings.SetFloat(std::string(PlayerOptions::kAudioOffsetMs), 25.0f);
    OpenTiming();
    run.Click("Timing/CalibrateAudio");
    for (int beat = 0; beat < 6; ++beat)
        TapAt(CalibrationMenu::kFirstBeat + CalibrationMenu::Interval() * beat + 0.03, beat);
    while (Calibration().IsRunning()) run.engine.StepFrame();
    EXPECT_FALSE(Calibration().Estimate()->valid);
    EXPECT_EQ(Text_("Calibration/Result"), "Too few steady taps to tell; try again");
    EXPECT_FALSE(run.Shown("Calibration/Accept"));
    EXPECT_FALSE(run.Get<AudioSource>("Calibration/Clicks").isPlaying());

    run.Click("Calibration/Retry");
    EXPECT_TRUE(Calibration().IsRunning());
    EXPECT_EQ(Calibration().Taps().Taps(), 0);
    EXPECT_TRUE(run.Get<AudioSource>("Calibration/Clicks").isPlaying());
    TapAt(CalibrationMenu::kFirstBeat, 0);
    EXPECT_EQ(Calibration().Taps().Taps(), 1);
    EXPECT_EQ(Text_("Calibration/Progress"), "Beat 1 of 32  \u00b7  1 tap");
    run.Click("Calibration/Cancel");
    EXPECT_FALSE(run.Shown("Calibration"));
    EXPECT_FALSE(run.Get<AudioSource>("Calibration/Clicks").isPlaying());
    EXPECT_EQ(Stored(PlayerOptions::kAudioOffsetMs), 25.0f);
    EXPECT_EQ(Text_("Timing/AudioOffsetValue"), "+25 ms");
    EXPECT_EQ(Text_("Timing/Message"), "");

    // Losing the window's focus stops a run: its taps say nothing.
    run.Click("Timing/CalibrateAudio");
    TapAt(CalibrationMenu::kFirstBeat, 0);
    run.platform.QueueFocus(false);
    run.engine.StepFrame();
    EXPECT_FALSE(Calibration().IsRunning());
    EXPECT_EQ(Text_("Calibration/Progress"), "Stopped: the window lost the focus");
    run.platform.QueueFocus(true);
    run.engine.StepFrame();
    EXPECT_TRUE(run.Shown("Calibration/Retry"));
}

// The page and the panel inside the safe area at 16:9, at 19.5:9 with a notch and a home bar and at
// 4:3, no button over another; drawn offscreen, the focus ring is round the focused button.
TEST_F(TimingScreenTest, ThePageAndThePanelFitTheSafeAreaAndDrawTheirFocus) {
    struct ResetSafeArea {
        ~ResetSafeArea() { SafeArea::ResetScreenSafeArea(); }
    } reset;
    OpenTiming();
    CalibrationMenu& calibration = Calibration();
    auto* canvas = run.engine.GetSceneManager().Find("Canvas")->GetComponent<Canvas>();
    std::vector<menu_check::Shape> shapes = menu_check::Shapes();
    shapes.push_back({"4:3", 1440, 1080, {0.0f, 0.0f, 1440.0f, 1080.0f}});
    for (const menu_check::Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        OffscreenTarget target{shape.width, shape.height};
        ASSERT_TRUE(target.IsValid());
        SdlRenderBackend backend{target.Renderer(), run.resources};
        canvas->screenSize = {static_cast<float>(shape.width), static_cast<float>(shape.height)};
        SafeArea::SetScreenSafeArea(shape.safe, canvas->screenSize);
        run.engine.RunFrames(2);
        const Rect safe = menu_check::RectOf(run.SafeAreaObject());
        menu_check::ExpectLaidOut(run.Find("Timing"), safe,
                                  {"Title", "AudioOffsetName", "AudioOffsetValue", "AudioOffsetHint", "VisualOffsetHint",
                                   "CalibrateVisual", "Message", "Back"});
        EXPECT_TRUE(menu_check::RingAround(run.engine, target, backend, run.Find("Timing/AudioOffsetUp1"),
                                           run.Get<Image>("Timing/Focus")));

        // The panel with its result and every button showing (no taps: Try again is focused).
        calibration.Open(CalibrationMenu::Kind::Audio);
        while (calibration.IsRunning()) run.engine.StepFrame();
        run.Find("Calibration/Accept").SetActive(true);
        run.engine.RunFrames(2);
        menu_check::ExpectLaidOut(run.Find("Calibration"), safe,
                                  {"Heading", "Instructions", "Target", "Progress", "Result", "Accept", "Retry", "Cancel"});
        EXPECT_TRUE(menu_check::RingAround(run.engine, target, backend, run.Find("Calibration/Retry"),
                                           run.Get<Image>("Calibration/Focus")));
        calibration.Close();
    }
}

// While a run goes the lane keys and buttons only tap, even those that are also menu keys (a
// controller's A and B, Enter bound to a lane); Escape and a controller's Back cancel it.
TEST_F(TimingScreenTest, DuringARunMenuKeysThatAreLaneKeysTapAndOnlyTheBackKeysCancel) {
    settings.SetString(KeyBindings::StorageKey(0, 1), "Enter");
    OpenTiming();
    run.Click("Timing/CalibrateAudio");
    ASSERT_TRUE(Calibration().IsRunning());
    run.Press(ControllerButton::A);
    run.Press(ControllerButton::B);
    run.Press(Key::Enter);
    run.Press(Key::Down);
    EXPECT_TRUE(Calibration().IsRunning()) << "nothing was pressed on the panel";
    EXPECT_EQ(Calibration().Taps().Taps(), 4);
    run.Press(Key::Escape);
    EXPECT_FALSE(run.Shown("Calibration"));
    EXPECT_TRUE(run.Shown("Timing")) << "the Escape that cancelled did not also close the page";

    run.Click("Timing/CalibrateVisual");
    ASSERT_TRUE(Calibration().IsRunning());
    run.Press(ControllerButton::Back);
    EXPECT_FALSE(run.Shown("Calibration"));
    EXPECT_TRUE(run.Shown("Timing"));
}

TEST(TimingCalibration, ATapIsPutOnTheClicksWhenItsEventHappenedNotAtTheFrameThatHandlesIt) {
    // At 60 frames a second a tap is handled up to 17 ms after it was made; keys stamped with the
    // moment they were pressed (as a window stamps them) find a steady lag to the millisecond.
    LogCapture log;
    TemporaryFolder folder{"timing-event-taps"};
    EntryProcess run{folder.Path(), 60};
    run.settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
    run.settings->SetInt("ads.consent", 0);
    run.Launch();
    run.Click("Entry/Option");
    run.Click("Entry/OptionPanel/Settings");
    run.Click("Settings/Timing");
    run.Click("Timing/CalibrateAudio");
    auto& calibration = run.Get<CalibrationMenu>("Calibration");
    auto& clicks = run.Get<AudioSource>("Calibration/Clicks");
    ASSERT_TRUE(calibration.IsRunning());
    const double lag = 0.040;
    for (int beat = 0; beat < CalibrationMenu::kBeats; ++beat) {
        const double at = CalibrationMenu::kFirstBeat + CalibrationMenu::Interval() * beat + lag;
        // The last frame before the tap: the tap happens between it and the next one.
        while (clicks.PlaybackPosition() + 1.0 / 60 <= at) run.engine.StepFrame();
        const double when = run.engine.GetAudio().ReadingTime() + (at - clicks.PlaybackPosition());
        run.platform.QueueKeyAt(when, Key::D, true);
        run.engine.StepFrame();
        run.platform.QueueKey(Key::D, false);
        run.engine.StepFrame();
    }
    for (int i = 0; i < 120 && calibration.IsRunning(); ++i) run.engine.StepFrame();
    ASSERT_TRUE(calibration.Estimate().has_value());
    EXPECT_NEAR(calibration.Estimate()->offset, lag, 0.001);
}

}  // namespace
}  // namespace bopper
