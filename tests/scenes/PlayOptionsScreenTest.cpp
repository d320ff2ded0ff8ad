// The play options page as a player meets it on the headless platform: opened from the settings
// screen, each row storing its own key at once for the next match (and no other key), the steps
// clamped to their ranges, keys and the controller moving the focus with the row's hint, Escape
// coming back to the settings, and the page laid out inside the safe area at 16:9 and on a
// narrow window.
#include "EntryProcess.h"

#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "match/PlayerOptions.h"
#include "menus/PlayOptionsMenu.h"
#include "menus/StoredKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bopper {
namespace {

struct PlayOptionsScreenTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"play-options-screen"};
    EntryProcess run{folder.Path()};
    Settings& settings = *run.settings;

    void SetUp() override {
        settings.SetInt(std::string(StoredKeys::isFirstLaunch), 1);
        settings.SetInt("ads.consent", 0);
    }
    void OpenPage() {
        run.Launch();
        run.Click("Entry/Option");
        run.Click("Entry/OptionPanel/Settings");
        run.Click("Settings/PlayOptionsButton");
        ASSERT_TRUE(run.Shown("Settings/PlayOptions"));
    }
    std::string Text(const std::string& name) { return run.Get<bopper::Text>("Settings/PlayOptions/" + name).text; }
    std::string Focused() {
        const Component* focused = run.Get<FocusScope>("Settings/PlayOptions").Focused();
        return focused ? focused->GetSceneObject().Name() : "";
    }
};

TEST_F(PlayOptionsScreenTest, EveryRowStoresItsOwnKeyAtOnceForTheNextMatch) {
    OpenPage();
    EXPECT_EQ(Text("ScrollSpeedValue"), "1.00\u00d7");
    EXPECT_EQ(Text("ScrollTimeValue"), "600 ms");
    struct Case {
        const char* click;
        std::string_view key;
        float stored;
        const char* shown;  // the row's value, for the step rows
    };
    for (const Case& c : {
             Case{"ScrollSpeedUp", PlayerOptions::kScrollSpeed, 1.25f, "1.25\u00d7"},
             Case{"ScrollSpeedDown", PlayerOptions::kScrollSpeed, 1.0f, "1.00\u00d7"},
             Case{"ScrollSpeedDown", PlayerOptions::kScrollSpeed, 0.75f, "0.75\u00d7"},
             Case{"ScrollTimeUp", PlayerOptions::kScrollTimeMs, 650.0f, "650 ms"},
             Case{"ScrollTimeDown", PlayerOptions::kScrollTimeMs, 600.0f, "600 ms"},
             Case{"ScrollTimeDown", PlayerOptions::kScrollTimeMs, 550.0f, "550 ms"},
             Case{"ConstantScroll", PlayerOptions::kConstantScroll, 1, nullptr},
             Case{"Downscroll", PlayerOptions::kDownscroll, 1, nullptr},
             Case{"GhostTapping", PlayerOptions::kGhostTapping, 1, nullptr},
             Case{"JudgeAtEventTime", PlayerOptions::kJudgeAtEventTime, 1, nullptr},
             Case{"JudgementNearTargets", PlayerOptions::kJudgementNearTargets, 1, nullptr},
             Case{"OffsetMs", PlayerOptions::kOffsetMs, 1, nullptr},
             Case{"HitErrorBar", PlayerOptions::kHitErrorBar, 1, nullptr},
             Case{"JudgeAtEventTime", PlayerOptions::kJudgeAtEventTime, 0, nullptr},  // and off again
         }) {
        SCOPED_TRACE(c.click);
        run.Click(std::string("Settings/PlayOptions/") + c.click);
        if (c.shown) {
            EXPECT_FLOAT_EQ(settings.GetFloat(c.key, -1.0f), c.stored);
            EXPECT_EQ(Text(std::string(c.click).find("Speed") != std::string::npos ? "ScrollSpeedValue" : "ScrollTimeValue"),
                      c.shown);
        } else {
            EXPECT_EQ(settings.GetInt(c.key, -1), static_cast<int>(c.stored));
            EXPECT_EQ(run.Get<Toggle>(std::string("Settings/PlayOptions/") + c.click).IsOn(), c.stored == 1);
        }
    }
    // What the next match reads; the offsets, another page's, untouched.
    PlayerOptions expected;
    expected.scrollSpeed = 0.75f;
    expected.scrollTimeMs = 550.0f;
    expected.constantScroll = expected.downscroll = expected.ghostTapping = true;
    expected.judgementNearTargets = expected.offsetMs = expected.hitErrorBar = true;
    EXPECT_EQ(PlayerOptions::Stored(), expected);
    EXPECT_FALSE(settings.HasKey(PlayerOptions::kAudioOffsetMs));
    EXPECT_FALSE(settings.HasKey(PlayerOptions::kVisualOffsetMs));
    // With constant scroll the multiplier is not in use, and is drawn dimmed.
    EXPECT_LT(run.Get<bopper::Text>("Settings/PlayOptions/ScrollSpeedValue").color.a, 1.0f);
    EXPECT_FLOAT_EQ(run.Get<bopper::Text>("Settings/PlayOptions/ScrollTimeValue").color.a, 1.0f);
}

TEST_F(PlayOptionsScreenTest, TheStepsStopAtTheEndsOfTheirRanges) {
    struct Case {
        std::string_view key;
        float stored;
        const char* click;
        float after;
    };
    for (const Case& c : {
             Case{PlayerOptions::kScrollSpeed, 4.0f, "ScrollSpeedUp", 4.0f},
             Case{PlayerOptions::kScrollSpeed, 0.25f, "ScrollSpeedDown", 0.25f},
             Case{PlayerOptions::kScrollSpeed, 1.1f, "ScrollSpeedUp", 1.25f},  // between steps: to the step above
             Case{PlayerOptions::kScrollTimeMs, 3000.0f, "ScrollTimeUp", 3000.0f},
             Case{PlayerOptions::kScrollTimeMs, 200.0f, "ScrollTimeDown", 200.0f},
             Case{PlayerOptions::kScrollTimeMs, 9999.0f, "ScrollTimeDown", 550.0f},  // out of range: from the default
         }) {
        SCOPED_TRACE(c.click + std::string(" from ") + std::to_string(c.stored));
        settings.SetFloat(c.key, c.stored);
        if (!run.engine.GetSceneManager().Find("Canvas")) OpenPage();
        run.Get<PlayOptionsMenu>("Settings/PlayOptions").Open();
        run.Click(std::string("Settings/PlayOptions/") + c.click);
        EXPECT_FLOAT_EQ(settings.GetFloat(c.key, -1.0f), c.after);
    }
}

TEST_F(PlayOptionsScreenTest, KeysAndTheControllerMoveTheFocusShowItsHintAndComeBack) {
    run.Launch();
    run.Click("Entry/Option");
    run.Click("Entry/OptionPanel/Settings");
    // The settings screen's button, reached by keys, opens the page.
    auto& settingsFocus = run.Get<FocusScope>("Settings");
    ASSERT_TRUE(settingsFocus.Focus(run.Get<Button>("Settings/PlayOptionsButton")));
    run.Press(Key::Enter);
    ASSERT_TRUE(run.Shown("Settings/PlayOptions"));
    EXPECT_EQ(Focused(), "ScrollSpeedDown");
    EXPECT_NE(Text("Hint").find("multiplier"), std::string::npos) << Text("Hint");
    run.Press(Key::Right);
    EXPECT_EQ(Focused(), "ScrollSpeedUp");
    run.Press(Key::Enter);
    EXPECT_FLOAT_EQ(settings.GetFloat(PlayerOptions::kScrollSpeed, -1.0f), 1.25f);
    // Down goes row by row.
    run.Press(ControllerButton::DPadDown);
    EXPECT_EQ(Focused(), "ScrollTimeUp");
    run.Press(ControllerButton::DPadDown);
    EXPECT_EQ(Focused(), "ConstantScroll");
    run.Press(ControllerButton::A);
    EXPECT_EQ(settings.GetInt(PlayerOptions::kConstantScroll, -1), 1);
    run.Press(Key::Down);
    EXPECT_EQ(Focused(), "Downscroll");
    run.Press(Key::Right);
    EXPECT_EQ(Focused(), "OffsetMs");
    run.Press(Key::Up);
    run.Press(Key::Up);
    EXPECT_EQ(Focused(), "JudgeAtEventTime");
    EXPECT_NE(Text("Hint").find("moment its key went down"), std::string::npos) << Text("Hint");

    run.Press(Key::Escape);
    EXPECT_FALSE(run.Shown("Settings/PlayOptions"));
    EXPECT_TRUE(run.Shown("Settings")) << "back to the settings";
    EXPECT_TRUE(settingsFocus.TakesKeys());
    EXPECT_EQ(settingsFocus.Focused()->GetSceneObject().Name(), "PlayOptionsButton");
    run.Press(Key::Enter);
    EXPECT_TRUE(run.Shown("Settings/PlayOptions"));
    EXPECT_EQ(Focused(), "JudgeAtEventTime") << "the page remembers its focus";
    run.Press(ControllerButton::B);
    run.Press(Key::Escape);
    EXPECT_FALSE(run.Shown("Settings"));
}

TEST_F(PlayOptionsScreenTest, ThePageFitsTheSafeAreaOnWideAndNarrowWindows) {
    struct ResetSafeArea {
        ~ResetSafeArea() { SafeArea::ResetScreenSafeArea(); }
    } reset;
    OpenPage();
    auto* canvas = run.engine.GetSceneManager().Find("Canvas")->GetComponent<Canvas>();
    auto rectOf = [](const SceneObject& o) { return o.GetComponent<RectTransform>()->CanvasRect(); };
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto inside = [](const Rect& r, const Rect& safe) {
        return r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f &&
               r.y + r.height <= safe.y + safe.height + 0.5f;
    };
    for (Vector2 screen : {Vector2{1920.0f, 1080.0f}, Vector2{1280.0f, 720.0f}, Vector2{1000.0f, 700.0f}}) {
        SCOPED_TRACE(screen.x);
        canvas->screenSize = screen;
        SafeArea::SetScreenSafeArea({0.0f, 0.0f, screen.x, screen.y}, screen);
        run.engine.StepFrame();
        run.engine.StepFrame();
        const Rect safe = rectOf(run.SafeAreaObject());
        std::vector<const SceneObject*> selectable, labels;
        std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
            if (!o.IsActiveInHierarchy()) return;
            if (o.GetComponent<Button>() || o.GetComponent<Toggle>())
                selectable.push_back(&o);
            else if (o.GetComponent<bopper::Text>() && o.Parent() == &run.Find("Settings/PlayOptions"))
                labels.push_back(&o);
            for (const SceneObject* child : o.Children()) collect(*child);
        };
        collect(run.Find("Settings/PlayOptions"));
        EXPECT_EQ(selectable.size(), 12u);  // two steps of two, seven switches, back
        for (std::size_t i = 0; i < selectable.size(); ++i) {
            const Rect r = rectOf(*selectable[i]);
            EXPECT_TRUE(inside(r, safe)) << selectable[i]->Name();
            for (std::size_t j = i + 1; j < selectable.size(); ++j)
                EXPECT_FALSE(overlap(r, rectOf(*selectable[j]))) << selectable[i]->Name() << " / " << selectable[j]->Name();
            for (const SceneObject* label : labels)
                EXPECT_FALSE(overlap(r, rectOf(*label))) << selectable[i]->Name() << " / " << label->Name();
        }
        for (const SceneObject* label : labels) EXPECT_TRUE(inside(rectOf(*label), safe)) << label->Name();
    }
}

}  // namespace
}  // namespace bopper
