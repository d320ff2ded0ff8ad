// Button and Toggle: when a click is delivered, and what a failing listener does.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;

// Puts a Button and a Toggle on one object under a panel, so a test can switch off the controls or
// their parent and see what a click does. The constructor's listeners feed two records: a count of
// button clicks and the list of values the toggle published. Tests then drive the controls
// directly, without input events or frames, and compare those records with the return values and
// the toggle's state.
class ButtonTest : public ::testing::Test {
protected:
    // Declared ahead of the engine, so it is constructed first and destroyed last.
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneObject& panel = engine.GetSceneManager().CreateObject("Panel");
    SceneObject& object = engine.GetSceneManager().CreateObject("Pause", &panel);
    Button& button = object.AddComponent<Button>();
    Toggle& toggle = object.AddComponent<Toggle>();
    int clicks = 0;
    std::vector<bool> changes;

    ButtonTest() {
        button.onClick.Add(Delegate<void()>::FromCallable(this, "click", [this] { ++clicks; }));
        toggle.onValueChanged.Add(Delegate<void(bool)>::FromCallable(this, "change", [this](bool on) { changes.push_back(on); }));
    }
};

struct ClickCase {
    bool interactable;
    bool enabled;
    bool parentActive;
    bool delivered;
};

class ButtonClickTest : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, OnlyAnInteractableEnabledActiveControlTakesClicks) {
    const ClickCase& c = GetParam();
    button.interactable = toggle.interactable = c.interactable;
    button.SetEnabled(c.enabled);
    toggle.SetEnabled(c.enabled);
    // Deactivates the parent only; the object's own active flag is untouched, so this case depends
    // on the state inherited from the panel.
    panel.SetActive(c.parentActive);

    EXPECT_EQ(button.Click(), c.delivered);
    EXPECT_EQ(clicks, c.delivered ? 1 : 0);
    EXPECT_EQ(toggle.Click(), c.delivered);
    EXPECT_EQ(toggle.IsOn(), c.delivered);
}

// One case with every condition met, then one for each condition switched off alone, so each is
// shown to block a click by itself.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonClickTest,
                         ::testing::Values(ClickCase{true, true, true, true}, ClickCase{false, true, true, false},
                                           ClickCase{true, false, true, false}, ClickCase{true, true, false, false}));

TEST_F(ButtonTest, ThrowingListenerIsLoggedAndTheClickStillCounts) {
    // Joins the counting listener from the constructor; the second click below shows that the
    // exception left that one subscribed.
    button.onClick.Add(Delegate<void()>::FromCallable(this, "boom", [] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "[Button] | onClick | Pause | boom"));
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ToggleNotifiesOnlyChanges) {
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    // Turns the toggle off without an entry in changes, so the next click publishes true again.
    // The full run is true, nothing for the repeat, nothing here, then true and false from the
    // clicks.
    toggle.SetIsOnWithoutNotify(false);
    toggle.Click();
    toggle.Click();
    EXPECT_THAT(changes, ElementsAre(true, true, false));
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(ButtonTest, ToggleShowsItsValueWithItsGraphicHoweverItIsSet) {
    Image& tick = toggle.GetSceneObject().CreateChild("Tick").AddComponent<Image>();
    toggle.graphic = &tick;
    // Skipping the notification must not skip the graphic, or the tick would show a stale value.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(tick.IsEnabled());
    toggle.Click();
    EXPECT_FALSE(tick.IsEnabled());
    toggle.SetIsOn(true);
    EXPECT_TRUE(tick.IsEnabled());
}

}  // namespace
}  // namespace bopper
