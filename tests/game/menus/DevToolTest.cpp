// Developer switches: each under its key and in its stored type, off unless exactly on. The
// panel: five presses open it, a pass phrase unlocks the switches, which show the stored values
// without reporting and store every change; a minute's lockout after five wrong phrases.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "menus/DevTool.h"
#include "menus/PassPhraseGuard.h"
#include "scenes/DevToolPanel.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bopper {
namespace {

// The members' order carries the setup: the store is opened in the folder and then bound for the
// static DevTool calls. Destruction runs the other way, so the binding ends before the store goes,
// and the store before its folder.
struct DevToolTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"devtool"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
};

struct Switch {
    const char* key;
    // Chooses the getter the test reads the raw value back with, since two switches are kept as
    // floats and two as integers.
    bool storedAsFloat;
    std::function<bool()> read;
    std::function<void(bool)> write;
};

const Switch kSwitches[] = {
    {"IS_AUTO_PLAY", true, DevTool::IsAutoPlay, DevTool::SetIsAutoPlay},
    {"IS_DEBUG", true, DevTool::IsDebug, DevTool::SetIsDebug},
    {"IS_DISABLE_ADS_ANDROID", false, DevTool::IsDisableAdsAndroid, DevTool::SetIsDisableAdsAndroid},
    {"IsOverloadFireBaseConfig", false, DevTool::IsOverloadFireBaseConfig, DevTool::SetIsOverloadFireBaseConfig},
};

TEST_F(DevToolTest, EverySwitchIsOffUntilWrittenAndIsStoredUnderItsKeyInItsType) {
    for (const Switch& s : kSwitches) {
        EXPECT_FALSE(s.read()) << s.key;
        s.write(true);
        EXPECT_TRUE(s.read()) << s.key;
        // The fallback of -1 is a value no switch writes. A match with 1 therefore proves that the
        // key exists and has this type, not merely that a default came back.
        if (s.storedAsFloat) EXPECT_EQ(settings->GetFloat(s.key, -1.0f), 1.0f) << s.key;
        else EXPECT_EQ(settings->GetInt(s.key, -1), 1) << s.key;
        s.write(false);
        EXPECT_FALSE(s.read()) << s.key;
        // Switching off writes a zero and keeps the key; it does not return the switch to the
        // unwritten state.
        EXPECT_TRUE(settings->HasKey(s.key)) << s.key;
    }
    EXPECT_FALSE(DevTool::IsSkipAds());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(DevToolTest, AutoPlayIsOnOnlyForAStoredOnePointZero) {
    // Each case writes the one key in its own way, over whatever the case before left there. A
    // value out of format must read as off and be reported, while a stored 0.0 is a plain off.
    struct Case {
        std::function<void()> store;
        bool on;
        bool warned;
    };
    const Case cases[] = {
        {[&] { settings->SetFloat("IS_AUTO_PLAY", 1.0f); }, true, false},
        {[&] { settings->SetFloat("IS_AUTO_PLAY", 0.5f); }, false, true},
        {[&] { settings->SetInt("IS_AUTO_PLAY", 1); }, false, true},  // the integer 1 is not the stored format
        {[&] { settings->SetFloat("IS_AUTO_PLAY", 0.0f); }, false, false},
    };
    for (const Case& c : cases) {
        StoredSettings::Bind(settings.get());  // forget what was reported
        log.Clear();
        c.store();
        EXPECT_EQ(DevTool::IsAutoPlay(), c.on);
        // One read gives at most one warning. The count relies on both the fresh binding and the
        // cleared log at the top of the loop.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1 : 0);
    }
}

// 1/64 s is exact in binary, so a minute is exactly 3840 frames.
constexpr int kFps = 64;

struct DevToolPanelTest : DevToolTest {
    HeadlessPlatform platform{kFps};
    Engine engine{platform};
    Button* hidden = nullptr;
    // Holds plain pointers to objects the scene owns, as hidden does. Build has to fill both again
    // after the entry screen is destroyed, before they are used.
    DevToolPanel built;
    // Every change a toggle reports, "name on" or "name off".
    std::vector<std::string> reported;
    // Its token goes to every toggle listener. Being declared last it is destroyed first, while
    // the list those listeners write to still exists.
    Lifetime watching;

    void SetUp() override {
        // Two accepted phrases, each hashed with its own salt, joined by a semicolon. They are
        // stored before the panel is built, so they are there whenever it first looks for them.
        settings->SetString("DEV_TOOL_PASS_HASHES", PassPhraseGuard::MakeEntry("tester", "salt-one") + ";" +
                                                        PassPhraseGuard::MakeEntry("424242", "salt-two"));
        Build();
    }
    // What the entry scene makes each time it is loaded.
    void Build() {
        // The button and the panel both hang under this screen. That is why the tests destroy the
        // parent of the panel's root to get rid of everything at once.
        SceneObject& screen = engine.GetSceneManager().CreateObject("Entry");
        hidden = &screen.CreateChild("Logo").AddComponent<Button>();
        built = BuildDevToolPanel(screen, hidden);
        // Must follow the order of built.toggles, as the names are matched by index. The tests
        // rely on the same order: 0 is auto play and 1 is debug.
        const char* names[] = {"AutoPlay", "Debug", "DisableAdsAndroid", "OverloadFireBaseConfig"};
        for (int i = 0; i < 4; ++i) {
            const std::string name = names[i];
            built.toggles[i]->onValueChanged.Add(Delegate<void(bool)>::FromCallable(
                this, names[i], [this, name](bool on) { reported.push_back(name + (on ? " on" : " off")); },
                watching.Token()));
        }
    }
    void Press(int times) {
        for (int i = 0; i < times; ++i) hidden->Click();
    }
    void Type(const char* phrase) {
        built.passInput->SetText(phrase);
        built.confirm->Click();
    }
    // Asks the panel's own state, while the next two ask the whole hierarchy. Either part
    // therefore counts as hidden whenever the panel round it is closed.
    bool PanelShown() const { return built.panel->IsActiveSelf(); }
    bool PassShown() const { return built.panelPass->IsActiveInHierarchy(); }
    bool SwitchesShown() const { return built.panelDev->IsActiveInHierarchy(); }
    const std::string& Message() const { return built.passMessage->text; }
    // Turns seconds into frames, so 20 s are 1280 frames. The cast drops any fraction of a frame.
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds * kFps)); }
};

TEST_F(DevToolPanelTest, FourPressesDoNothingTheFifthOpensAndTheCountStartsAgain) {
    Press(4);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(built.devTool->CountClick(), 4);
    // Leaves text in the closed panel, so that the empty field checked below shows that opening
    // clears it.
    built.passInput->SetTextWithoutNotify("left from before");
    Press(1);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(PassShown());
    EXPECT_FALSE(SwitchesShown());
    EXPECT_EQ(built.devTool->CountClick(), 0);
    EXPECT_EQ(built.passInput->Text(), "");
    EXPECT_TRUE(built.passInput->IsFocused());  // ready to type

    built.close->Click();
    EXPECT_FALSE(PanelShown());
    // Four more presses do nothing because opening set the count back to 0. Had it carried on, the
    // panel would open early here.
    Press(4);
    EXPECT_FALSE(PanelShown());
    Press(1);
    EXPECT_TRUE(PanelShown());
}

TEST_F(DevToolPanelTest, APhraseWithBlanksOrCapitalsUnlocksTheSwitchesShownAsStoredWithoutReporting) {
    // Blanks at either end, tabs and line breaks among them, and the case of letters make no
    // difference. The last entry uses the second stored phrase.
    for (const char* typed : {"  tester  ", "TESTER", "\tTeStEr ", " 424242\n"}) {
        SCOPED_TRACE(typed);
        // Each round needs a locked panel, so the old screen is destroyed and a frame is run
        // before another is made.
        engine.GetSceneManager().Destroy(*built.root->Parent());
        engine.StepFrame();
        // Covers three stored states: on for toggles 1 and 3, an explicit off for 0, and no key at
        // all for 2.
        settings->SetFloat("IS_DEBUG", 1.0f);
        settings->SetInt("IsOverloadFireBaseConfig", 1);
        settings->SetFloat("IS_AUTO_PLAY", 0.0f);
        reported.clear();
        Build();

        Press(5);
        Type(typed);
        EXPECT_TRUE(built.devTool->IsUnlocked());
        EXPECT_FALSE(PassShown());
        EXPECT_TRUE(SwitchesShown());
        EXPECT_FALSE(built.toggles[0]->IsOn());
        EXPECT_TRUE(built.toggles[1]->IsOn());
        EXPECT_FALSE(built.toggles[2]->IsOn());
        EXPECT_TRUE(built.toggles[3]->IsOn());
        // The toggles have to take their stored values silently. A report would reach the same
        // path as a user's click and write the value back, and the key that is still missing below
        // would appear.
        EXPECT_TRUE(reported.empty());
        EXPECT_EQ(settings->GetFloat("IS_DEBUG", -1.0f), 1.0f);  // showing stores nothing
        EXPECT_FALSE(settings->HasKey("IS_DISABLE_ADS_ANDROID"));
    }
}

TEST_F(DevToolPanelTest, AnyOtherPhraseOnlySaysHowManyTriesAreLeft) {
    Press(5);
    // Only blanks at the ends are dropped; one inside the phrase makes it wrong. This uses the
    // first of five tries.
    Type("tes ter");
    EXPECT_FALSE(built.devTool->IsUnlocked());
    EXPECT_TRUE(PassShown());
    EXPECT_FALSE(SwitchesShown());
    EXPECT_EQ(Message(), "Wrong pass phrase: 4 tries left");
    Type("   ");
    EXPECT_EQ(Message(), "Wrong pass phrase: 4 tries left");  // nothing typed, nothing counted
}

TEST_F(DevToolPanelTest, EachSwitchChangeIsStoredInItsFormat) {
    Press(5);
    Type("tester");
    // Nothing is stored yet, so every toggle starts off and a single click turns it on.
    for (Toggle* toggle : built.toggles) toggle->Click();
    EXPECT_EQ(settings->GetFloat("IS_AUTO_PLAY", -1.0f), 1.0f);
    EXPECT_EQ(settings->GetFloat("IS_DEBUG", -1.0f), 1.0f);
    EXPECT_EQ(settings->GetInt("IS_DISABLE_ADS_ANDROID", -1), 1);
    EXPECT_EQ(settings->GetInt("IsOverloadFireBaseConfig", -1), 1);
    EXPECT_TRUE(DevTool::IsAutoPlay() && DevTool::IsDebug() && DevTool::IsDisableAdsAndroid() &&
                DevTool::IsOverloadFireBaseConfig());
    // The second click goes back to off and is stored as 0.0 in the same format.
    built.toggles[1]->Click();
    EXPECT_EQ(settings->GetFloat("IS_DEBUG", -1.0f), 0.0f);
    EXPECT_FALSE(DevTool::IsDebug());
}

TEST_F(DevToolPanelTest, TheAcceptedPhraseHoldsUntilTheEntrySceneIsMadeAgain) {
    Press(5);
    Type("tester");
    // Closing only hides the panel. The unlocked state stays with the tool, so the next five
    // presses lead straight to the switches.
    built.close->Click();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(SwitchesShown());
    EXPECT_TRUE(built.devTool->IsUnlocked());
    Press(5);
    EXPECT_TRUE(SwitchesShown());
    EXPECT_FALSE(PassShown());

    engine.GetSceneManager().Destroy(*built.root->Parent());
    engine.StepFrame();
    // The new panel comes with a new tool, which knows nothing of the phrase accepted before.
    Build();
    Press(5);
    EXPECT_FALSE(built.devTool->IsUnlocked());
    EXPECT_TRUE(PassShown());
}

TEST_F(DevToolPanelTest, FiveWrongPhrasesLockThePanelForAMinuteAndItSaysSo) {
    Press(5);
    // The fifth wrong phrase uses up the last try and starts the lockout. From then on even the
    // right phrase is refused.
    for (int i = 0; i < 5; ++i) Type("wrong");
    EXPECT_EQ(Message(), "Too many wrong tries: try again in 60 s");
    Type("tester");
    EXPECT_FALSE(built.devTool->IsUnlocked());

    // The countdown on the panel follows the clock.
    RunSeconds(20.0);
    EXPECT_EQ(Message(), "Too many wrong tries: try again in 40 s");
    // Made again (the entry scene reloaded after a match), the panel is still locked.
    engine.GetSceneManager().Destroy(*built.root->Parent());
    engine.StepFrame();
    // The lockout outlives the panel and its tool, unlike the unlocked state, so reloading the
    // scene does not give fresh tries.
    Build();
    Press(5);
    // The frame run after the destruction leaves slightly less than 40 s, and the message still
    // says 40, so the remaining time is rounded up.
    EXPECT_EQ(Message(), "Too many wrong tries: try again in 40 s");
    Type("tester");
    EXPECT_FALSE(built.devTool->IsUnlocked());

    // Completes the minute: 1280 + 2560 = 3840 frames. The phrase refused meanwhile must not have
    // prolonged the lockout, and the message goes away by itself, before anything is typed.
    RunSeconds(40.0);
    EXPECT_EQ(Message(), "");
    Type("tester");
    EXPECT_TRUE(built.devTool->IsUnlocked());
}

}  // namespace
}  // namespace bopper
