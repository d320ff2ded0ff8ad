// Keyboard and controller focus: the nearest element in a direction from the laid-out rectangles,
// and a screen's focus moved, drawn and pressed by keys and d-pad, remembered while it is hidden.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper {
namespace {

TEST(FocusNavigation, GoesToTheNearestRectangleLyingThatWay) {
    // A column of three wide buttons, a small one right of the middle one, and one far to the
    // lower right (canvas units, y up).
    const std::vector<Rect> rects = {
        Rect::FromCenter({500, 700}, {400, 100}),   // 0 top
        Rect::FromCenter({500, 550}, {400, 100}),   // 1 middle
        Rect::FromCenter({500, 400}, {400, 100}),   // 2 bottom
        Rect::FromCenter({850, 560}, {100, 100}),   // 3 right of the middle, a little higher
        Rect::FromCenter({1500, 100}, {100, 100}),  // 4 far down and right
    };
    const struct {
        int from;
        NavDirection direction;
        int expected;
    } cases[] = {
        {0, NavDirection::Down, 1},
        {1, NavDirection::Down, 2},
        {2, NavDirection::Up, 1},
        {1, NavDirection::Up, 0},
        {1, NavDirection::Right, 3},  // slightly off the line, and close
        {3, NavDirection::Left, 1},
        {0, NavDirection::Up, -1},    // nothing above the top
        {0, NavDirection::Left, -1},
        {2, NavDirection::Left, -1},
        {3, NavDirection::Right, 4},  // far off the line, but the only one that way
        {2, NavDirection::Down, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " dir " + std::to_string(static_cast<int>(c.direction)));
        // Every rectangle but the one the focus is on, as the screen asks.
        std::vector<Rect> others = rects;
        others.erase(others.begin() + c.from);
        const int found = FocusNavigation::Nearest(rects[static_cast<std::size_t>(c.from)], others, c.direction);
        EXPECT_EQ(found < 0 || found < c.from ? found : found + 1, c.expected);
    }
}

TEST(FocusNavigation, AnElementInTheSameRowOrColumnWinsOverANearerLookingOneOffIt) {
    // A row of small buttons under a wide one: from the second of the row, Right goes along the
    // row to the far third, not up to the wide button whose centre is nearer.
    const Rect from = Rect::FromCenter({576, 97}, {230, 100});
    const std::vector<Rect> others = {
        Rect::FromCenter({960, 248}, {640, 110}),   // 0 the wide button above, right of `from`
        Rect::FromCenter({1344, 97}, {230, 100}),   // 1 the same row, far right
        Rect::FromCenter({192, 97}, {230, 100}),    // 2 the same row, left
    };
    EXPECT_EQ(FocusNavigation::Nearest(from, others, NavDirection::Right), 1);
    EXPECT_EQ(FocusNavigation::Nearest(from, others, NavDirection::Left), 2);
    EXPECT_EQ(FocusNavigation::Nearest(from, others, NavDirection::Up), 0);
    // A column: Down goes to the button below in the column, not to a nearer one off to the side.
    const Rect top = Rect::FromCenter({500, 800}, {200, 100});
    const std::vector<Rect> column = {Rect::FromCenter({500, 300}, {200, 100}),
                                      Rect::FromCenter({800, 620}, {200, 100})};
    EXPECT_EQ(FocusNavigation::Nearest(top, column, NavDirection::Down), 0);
}

TEST(FocusNavigation, AnElementBesideIsNeverReachedUpOrDownAndOverlapsDoNotCount) {
    const Rect from = Rect::FromCenter({500, 500}, {400, 100});
    const std::vector<Rect> beside = {Rect::FromCenter({1000, 500}, {400, 100}),
                                      Rect::FromCenter({520, 520}, {100, 20})};  // inside `from`
    EXPECT_EQ(FocusNavigation::Nearest(from, beside, NavDirection::Up), -1);
    EXPECT_EQ(FocusNavigation::Nearest(from, beside, NavDirection::Down), -1);
    EXPECT_EQ(FocusNavigation::Nearest(from, beside, NavDirection::Right), 0);
    EXPECT_EQ(FocusNavigation::Nearest(from, {}, NavDirection::Right), -1);
}

// A pause-like screen on a canvas: Resume, Retry and Home in a column, Help right of Retry, a
// toggle under Home; Resume is the cancel button.
class FocusScopeTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();
    SceneObject& canvasObject = scenes.CreateObject("Canvas");
    SceneObject& screen = scenes.CreateObject("Screen", &canvasObject);
    RectTransform& frame = Place(scenes.CreateObject("Focus", &screen), {0, 0}, {0, 0});
    Button& resume = AddButton("Resume", {960, 700});
    Button& retry = AddButton("Retry", {960, 550});
    Button& home = AddButton("Home", {960, 400});
    Button& help = AddButton("Help", {1400, 560});
    Toggle& vibration = Place(scenes.CreateObject("Vibration", &screen), {960, 250}, {400, 100})
                            .GetSceneObject()
                            .AddComponent<Toggle>();
    FocusScope& scope = screen.AddComponent<FocusScope>();
    std::vector<std::string> clicks;

    FocusScopeTest() {
        canvasObject.AddComponent<Canvas>();
        Place(screen, {960, 540}, {1920, 1080});
        frame.GetSceneObject().AddComponent<Image>();
        scope.highlight = &frame;
        scope.highlightPadding = 8.0f;
        scope.cancelButton = &resume;
        engine.StepFrame();
    }

    static RectTransform& Place(SceneObject& object, Vector2 center, Vector2 size) {
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = center;
        rect.sizeDelta = size;
        return rect;
    }
    Button& AddButton(const char* name, Vector2 center) {
        SceneObject& object = scenes.CreateObject(name, &screen);
        Place(object, center, {400, 100});
        Button& button = object.AddComponent<Button>();
        button.onClick.Add(Delegate<void()>::FromCallable(this, name, [this, name] { clicks.push_back(name); }));
        return button;
    }
    void Key(bopper::Key key) {
        platform.QueueKey(key, true);
        platform.QueueKey(key, false);
        engine.StepFrame();
    }
    void Pad(ControllerButton button) {
        platform.QueueControllerButton(0, button, true);
        platform.QueueControllerButton(0, button, false);
        engine.StepFrame();
    }
    std::string FocusedName() const {
        return scope.Focused() ? scope.Focused()->GetSceneObject().Name() : std::string("none");
    }
};

TEST_F(FocusScopeTest, ArrowsMoveTheFocusByLayoutAndEnterPressesIt) {
    EXPECT_EQ(FocusedName(), "Resume");  // the first in hierarchy order
    Key(Key::Down);
    EXPECT_EQ(FocusedName(), "Retry");
    Key(Key::Right);
    EXPECT_EQ(FocusedName(), "Help");
    Key(Key::Right);  // nothing further right: it stays
    EXPECT_EQ(FocusedName(), "Help");
    Key(Key::Left);
    Key(Key::Down);
    Key(Key::Down);
    EXPECT_EQ(FocusedName(), "Vibration");
    Key(Key::Enter);
    EXPECT_TRUE(vibration.IsOn());
    Key(Key::Up);
    Key(Key::KeypadEnter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Home"}));
    Key(Key::Escape);  // the cancel button, wherever the focus is
    EXPECT_EQ(clicks, (std::vector<std::string>{"Home", "Resume"}));
    EXPECT_EQ(FocusedName(), "Home");
}

TEST_F(FocusScopeTest, AControllersDPadMovesAndAAndBPress) {
    Pad(ControllerButton::DPadDown);
    Pad(ControllerButton::DPadRight);
    EXPECT_EQ(FocusedName(), "Help");
    Pad(ControllerButton::A);
    Pad(ControllerButton::B);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Help", "Resume"}));
}

TEST_F(FocusScopeTest, APressActsWhenLetGoAndOnlyForAKeyThatWentDownWhileShowing) {
    platform.QueueKey(Key::Enter, true);
    engine.StepFrame();
    EXPECT_TRUE(clicks.empty());
    platform.QueueKey(Key::Enter, false);
    engine.StepFrame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Resume"}));

    // A key that went down before the screen showed presses nothing when it is let go.
    screen.SetActive(false);
    platform.QueueKey(Key::Escape, true);
    engine.StepFrame();
    screen.SetActive(true);
    platform.QueueKey(Key::Escape, false);
    engine.StepFrame();
    // Nor does the key whose press showed the screen in the same frame.
    screen.SetActive(false);
    Delegate<void(const KeyEvent&)> opener = Delegate<void(const KeyEvent&)>::FromCallable(
        this, "opener", [this](const KeyEvent& e) {
            if (e.key == Key::Escape && e.down) screen.SetActive(true);
        });
    engine.GetInput().onKey.Add(opener);
    Key(Key::Escape);
    EXPECT_TRUE(screen.IsActiveSelf());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Resume"}));
    engine.GetInput().onKey.Remove(opener);
    Key(Key::Escape);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Resume", "Resume"}));
}

TEST_F(FocusScopeTest, TheScreenRemembersItsFocusAndLeavesAnElementThatCannotBeClicked) {
    Key(Key::Down);
    Key(Key::Down);
    ASSERT_EQ(FocusedName(), "Home");
    screen.SetActive(false);
    Key(Key::Up);  // a hidden screen takes no keys
    screen.SetActive(true);
    engine.StepFrame();
    EXPECT_EQ(FocusedName(), "Home");

    home.interactable = false;
    engine.StepFrame();
    EXPECT_EQ(FocusedName(), "Resume");
    Key(Key::Down);
    Key(Key::Down);  // past the unclickable Home to the toggle below it
    EXPECT_EQ(FocusedName(), "Vibration");

    // The one chosen first, when the remembered one is gone.
    home.interactable = true;
    scope.firstSelected = &home;
    vibration.GetSceneObject().SetActive(false);
    engine.StepFrame();
    EXPECT_EQ(FocusedName(), "Home");
}

TEST_F(FocusScopeTest, TheHighlightFramesTheFocusedElementAndHidesWithNothingToFocus) {
    Key(Key::Down);
    engine.StepFrame();
    const Rect drawn = frame.CanvasRect();
    const Rect focused = retry.GetSceneObject().GetComponent<RectTransform>()->CanvasRect();
    EXPECT_EQ(drawn.x, focused.x - 8.0f);
    EXPECT_EQ(drawn.y, focused.y - 8.0f);
    EXPECT_EQ(drawn.width, focused.width + 16.0f);
    EXPECT_EQ(drawn.height, focused.height + 16.0f);
    EXPECT_TRUE(frame.GetSceneObject().IsActiveInHierarchy());

    for (Button* b : {&resume, &retry, &home, &help}) b->interactable = false;
    vibration.interactable = false;
    engine.StepFrame();
    EXPECT_EQ(scope.Focused(), nullptr);
    EXPECT_FALSE(frame.GetSceneObject().IsActiveSelf());
    Key(Key::Enter);
    EXPECT_TRUE(clicks.empty());
    // An element that becomes clickable again is focused by the next key.
    retry.interactable = true;
    Key(Key::Down);
    EXPECT_EQ(FocusedName(), "Retry");
    EXPECT_TRUE(frame.GetSceneObject().IsActiveSelf());
}

TEST_F(FocusScopeTest, OnlyTheScreenShownLastTakesKeys) {
    SceneObject& dialog = scenes.CreateObject("Dialog", &canvasObject);
    Place(dialog, {960, 540}, {600, 400});
    SceneObject& ok = scenes.CreateObject("Ok", &dialog);
    Place(ok, {300, 200}, {200, 80});
    ok.AddComponent<Button>().onClick.Add(Delegate<void()>::FromCallable(this, "ok", [this] { clicks.push_back("Ok"); }));
    FocusScope& dialogScope = dialog.AddComponent<FocusScope>();
    engine.StepFrame();
    EXPECT_TRUE(dialogScope.TakesKeys());
    EXPECT_FALSE(scope.TakesKeys());
    // Only the screen the keys reach shows a focus frame.
    EXPECT_FALSE(frame.GetSceneObject().IsActiveSelf());
    Key(Key::Down);
    Key(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(FocusedName(), "Resume");
    EXPECT_FALSE(frame.GetSceneObject().IsActiveSelf());

    dialog.SetActive(false);
    EXPECT_TRUE(scope.TakesKeys());
    engine.StepFrame();
    EXPECT_TRUE(frame.GetSceneObject().IsActiveSelf());
    Key(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Resume"}));
}

// An overlay of a higher priority keeps the keys while a screen opens under it.
TEST_F(FocusScopeTest, AScreenOfHigherPriorityKeepsTheKeysOverOneShownAfterIt) {
    scope.priority = 1;
    SceneObject& dialog = scenes.CreateObject("Dialog", &canvasObject);
    Place(dialog, {960, 540}, {600, 400});
    SceneObject& ok = scenes.CreateObject("Ok", &dialog);
    Place(ok, {300, 200}, {200, 80});
    ok.AddComponent<Button>().onClick.Add(Delegate<void()>::FromCallable(this, "ok", [this] { clicks.push_back("Ok"); }));
    FocusScope& dialogScope = dialog.AddComponent<FocusScope>();
    engine.StepFrame();
    EXPECT_TRUE(scope.TakesKeys());
    EXPECT_FALSE(dialogScope.TakesKeys());
    Key(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Resume"}));
    screen.SetActive(false);
    EXPECT_TRUE(dialogScope.TakesKeys());
    engine.StepFrame();
    Key(Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Resume", "Ok"}));
}

// A list that scrolls follows the focus: every landing on another element is published once,
// however it got there, and a focus that stays where it was publishes nothing.
TEST_F(FocusScopeTest, EveryNewFocusIsPublishedOnce) {
    std::vector<std::string> landed;
    scope.onFocusChanged.Add(Delegate<void(Component&)>::FromCallable(
        this, "landed", [&landed](Component& element) { landed.push_back(element.GetSceneObject().Name()); }));
    Key(Key::Down);
    Key(Key::Right);
    Key(Key::Right);  // nothing further right
    EXPECT_TRUE(scope.Focus(home));
    EXPECT_TRUE(scope.Focus(home));  // already there
    EXPECT_EQ(landed, (std::vector<std::string>{"Retry", "Help", "Home"}));

    // Picked by the screen: the remembered element cannot be clicked any more.
    home.interactable = false;
    engine.StepFrame();
    EXPECT_EQ(landed.back(), "Resume");
    // Shown again with its focus remembered: no new landing.
    const std::size_t before = landed.size();
    screen.SetActive(false);
    screen.SetActive(true);
    engine.StepFrame();
    EXPECT_EQ(landed.size(), before);
}

}  // namespace
}  // namespace bopper
