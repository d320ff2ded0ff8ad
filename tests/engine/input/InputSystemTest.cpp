// InputSystem: pointers finding the topmost element across canvases and at another screen size,
// fingers on lanes, clicks only when released over the pressed element, scroll views dragged and
// wheeled through their masks, text fields focused and typed into, keyboard state, and everything
// held let go when the focus goes — all delivered by the headless platform in a frame.
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives pointer, key, wheel, text and controller input through a headless platform and checks
// what the UI and the input system report. Events are queued on the platform and take effect when
// StepFrame runs, in the order they were queued. Listeners append short strings to the shared
// events list, so a test compares both what happened and in which order. The helpers build
// canvases and elements from sizes in canvas units, with y up, while pointer positions are screen
// pixels with y down. On a 1920 × 1080 screen one unit is one pixel, and the screen's middle is
// (960, 540).
struct InputSystemTest : ::testing::Test {
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    InputSystem& input = engine.GetInput();
    std::vector<std::string> events;

    Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
        Canvas& canvas = engine.GetSceneManager().CreateObject(name).AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    // A rectangle of `size` centred at `anchor` (a fraction of the parent) moved by `offset`.
    static SceneObject& Element(SceneObject& parent, const std::string& name, Vector2 size, Vector2 offset = {},
                                Vector2 anchor = {0.5f, 0.5f}) {
        SceneObject& o = parent.CreateChild(name);
        auto& rect = o.AddComponent<RectTransform>();
        // Equal anchors pin the element to one point, so sizeDelta is its whole size and doesn't
        // stretch with the parent.
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = size;
        rect.anchoredPosition = offset;
        return o;
    }
    Button& MakeButton(SceneObject& parent, const std::string& name, Vector2 size, Vector2 offset = {}) {
        Button& b = Element(parent, name, size, offset).AddComponent<Button>();
        // The name is captured by value because the parameter is gone by the time a click arrives.
        b.onClick.Add(Delegate<void()>::FromCallable(&b, this, [this, name] { events.push_back("click " + name); }));
        return b;
    }
    PointerHandler& MakeHandler(SceneObject& parent, const std::string& name, Vector2 size, Vector2 offset = {}) {
        auto& h = Element(parent, name, size, offset).AddComponent<PointerHandler>();
        // The pointer id is part of the recorded text, so tests can tell which finger was
        // reported.
        h.onPointerDown.Add(Delegate<void(int)>::FromCallable(
            &h, this, [this, name](int id) { events.push_back("down " + name + " " + std::to_string(id)); }));
        h.onPointerUp.Add(Delegate<void(int)>::FromCallable(
            &h, this, [this, name](int id) { events.push_back("up " + name + " " + std::to_string(id)); }));
        return h;
    }
    // Lets a miss be compared as text, where a null object has no name to read.
    static std::string NameOf(const SceneObject* o) { return o ? o->Name() : "nothing"; }

    // Press and release fall into the same frame, so even the shortest tap has to be noticed.
    void Tap(int pointer, Vector2 down, Vector2 up) {
        platform.QueuePointer(pointer, PointerPhase::Down, down);
        platform.QueuePointer(pointer, PointerPhase::Up, up);
        engine.StepFrame();
    }
};

TEST_F(InputSystemTest, APointerLandsOnTheTopmostElement) {
    // Made first, yet over the other canvas by its sorting order.
    Canvas& top = MakeCanvas("Top", 1);
    Canvas& main = MakeCanvas("Main", 0);
    Canvas& off = MakeCanvas("Disabled", 5);
    // Covers the whole screen on the highest sorting order, so it would win each case if a
    // disabled canvas were still searched.
    MakeButton(off.GetSceneObject(), "Everywhere", {1920.0f, 1080.0f});
    off.SetEnabled(false);
    SceneObject& mainRoot = main.GetSceneObject();
    // Spans x 560 to 1360 and y 340 to 740 on the screen; the cases near 735 and 745 sit on either
    // side of its lower edge.
    Button& wide = MakeButton(mainRoot, "Wide", {800.0f, 400.0f});
    // Centred at x 660, inside Wide, spanning 610 to 710.
    MakeHandler(wide.GetSceneObject(), "Child", {100.0f, 100.0f}, {-300.0f, 0.0f});
    MakeButton(mainRoot, "Over", {200.0f, 200.0f});  // a later sibling draws over Wide
    Element(mainRoot, "Shade", {100.0f, 100.0f}, {300.0f, 0.0f}).AddComponent<Image>();  // hides what is below
    Element(mainRoot, "Frame", {1920.0f, 1080.0f});  // a bare rectangle stops nothing
    // The last sibling, drawn over the rest if it were active, so it shows that inactive objects
    // are passed over.
    Element(mainRoot, "Hidden", {1920.0f, 1080.0f}).AddComponent<Button>().GetSceneObject().SetActive(false);
    MakeButton(top.GetSceneObject(), "Popup", {100.0f, 100.0f});

    struct Case {
        Vector2 screen;  // pixels, y down
        const char* hit;
    };
    const Case cases[] = {
        {{960.0f, 540.0f}, "Popup"},         // the higher canvas
        {{1040.0f, 540.0f}, "Over"},         // outside the popup, inside the later sibling
        {{660.0f, 540.0f}, "Child"},         // a child draws over its parent
        {{1160.0f, 540.0f}, "Wide"},
        {{1260.0f, 540.0f}, "Shade"},        // an image over the button takes the pointer
        {{1260.0f, 300.0f}, "nothing"},      // above Wide: nothing can be hit there
        {{960.0f, 745.0f}, "nothing"},       // y grows downwards on the screen: below Wide
        {{960.0f, 735.0f}, "Wide"},
    };
    // Hit tests need no queued event, so the geometry is checked before any press is made.
    for (const Case& c : cases) EXPECT_EQ(NameOf(input.HitTest(c.screen)), c.hit) << c.screen.x << ", " << c.screen.y;

    // The child takes the press itself; the shade swallows it; nothing is pressed over nothing.
    Tap(0, {660.0f, 540.0f}, {660.0f, 540.0f});
    Tap(0, {1260.0f, 540.0f}, {1260.0f, 540.0f});
    Tap(0, {1260.0f, 300.0f}, {1260.0f, 300.0f});
    Tap(0, {1160.0f, 540.0f}, {1160.0f, 540.0f});
    // Four taps leave three entries: Child takes its press without clicking Wide beneath it, and
    // the taps on the shade and on empty space record nothing.
    EXPECT_THAT(events, ElementsAre("down Child 0", "up Child 0", "click Wide"));
}

TEST_F(InputSystemTest, ScreenPixelsBecomeCanvasUnitsAtAnyScreenSize) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    SceneObject& corner = Element(canvas.GetSceneObject(), "Corner", {200.0f, 100.0f}, {}, {1.0f, 1.0f});
    // With anchor and pivot both at the top right, the rectangle grows left and down from the
    // corner: x 1720 to 1920 and y 0 to 100 at full size.
    corner.GetComponent<RectTransform>()->pivot = {1.0f, 1.0f};  // 200 × 100 units in the top-right corner
    corner.AddComponent<Button>();

    struct Case {
        Vector2 screen;
        Vector2 point;
        bool hit;
    };
    // At 1280 × 1024 the canvas scale is 2^((log2(1280/1920) + log2(1024/1080)) / 2) ≈ 0.795, so
    // the corner spans about 159 × 79.5 pixels.
    const Case cases[] = {
        {{1920.0f, 1080.0f}, {1725.0f, 95.0f}, true},
        {{1920.0f, 1080.0f}, {1715.0f, 95.0f}, false},
        {{1280.0f, 1024.0f}, {1125.0f, 75.0f}, true},
        {{1280.0f, 1024.0f}, {1118.0f, 75.0f}, false},
        {{1280.0f, 1024.0f}, {1125.0f, 84.0f}, false},
        {{1280.0f, 1024.0f}, {1725.0f, 95.0f}, false},  // off this screen
    };
    // At the smaller size the left edge lies near 1280 - 159 = 1121, so 1125 hits and 1118 misses.
    // The lower edge is near 79.5, so 75 hits and 84 misses.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " at " + std::to_string(c.point.x) + ", " +
                     std::to_string(c.point.y));
        platform.QueueScreenSize(c.screen);  // the platform reports the window's size
        // The queued size reaches the input system only when a frame runs, so this must come
        // before the checks.
        engine.StepFrame();
        // No renderer runs in this test, so the canvas has to be told its screen size by hand, or
        // it would be laid out for another size than the pointer's.
        canvas.screenSize = c.screen;  // as the renderer would
        EXPECT_EQ(input.ScreenSize(), c.screen);
        EXPECT_EQ(input.HitTest(c.point) == &corner, c.hit);
    }
    // The loop leaves the screen at 1280 × 1024, so this point is its middle. Divided by the scale
    // of about 0.795, the canvas is roughly 1610 × 1288 units, with its middle near (805, 644).
    const Vector2 centre = input.ScreenToCanvas(canvas, {640.0f, 512.0f});
    EXPECT_NEAR(centre.x, canvas.Size().x / 2, 1e-3);
    EXPECT_NEAR(centre.y, canvas.Size().y / 2, 1e-3);
    EXPECT_NEAR(input.ScreenToCanvas(canvas, {0.0f, 1024.0f}).y, 0.0f, 1e-3) << "the bottom of the screen is y 0";

    // A size with a zero side is refused with a warning, and the last good size stays in force.
    input.SetScreenSize({0.0f, 720.0f});
    EXPECT_EQ(input.ScreenSize(), (Vector2{1280.0f, 1024.0f}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(InputSystemTest, EveryFingerHoldsItsOwnLane) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    // Four lanes of 480 units fill the width of 1920, with centres at -720, -240, 240 and 720 from
    // the middle.
    for (int lane = 0; lane < 4; ++lane)
        MakeHandler(canvas.GetSceneObject(), "Lane" + std::to_string(lane), {480.0f, 1080.0f},
                    {-720.0f + 480.0f * static_cast<float>(lane), 0.0f});
    // The same centres in screen pixels: 240, 720, 1200 and 1680.
    auto x = [](int lane) { return 240.0f + 480.0f * static_cast<float>(lane); };

    platform.QueuePointer(1, PointerPhase::Down, {x(0), 500.0f});
    platform.QueuePointer(2, PointerPhase::Down, {x(2), 500.0f});
    engine.StepFrame();
    EXPECT_THAT(events, ElementsAre("down Lane0 1", "down Lane2 2"));
    events.clear();

    // The lane is already held by finger 1, so this press adds a holder and reports no second
    // down.
    platform.QueuePointer(3, PointerPhase::Down, {x(0), 900.0f});  // a second finger on lane 0
    platform.QueuePointer(1, PointerPhase::Move, {x(3), 500.0f});
    platform.QueuePointer(1, PointerPhase::Up, {x(3), 500.0f});    // lifted over another lane
    engine.StepFrame();
    EXPECT_THAT(events, IsEmpty()) << "lane 0 is still held by finger 3";
    EXPECT_TRUE(input.IsPointerDown(3));
    // Finger 1 is up for the input system even though its lane still counts as pressed.
    EXPECT_FALSE(input.IsPointerDown(1));

    // Finger 3 lifts over lane 1, yet the up goes to lane 0, where its press began. It carries id
    // 3 because that finger is the last to leave the lane.
    platform.QueuePointer(3, PointerPhase::Up, {x(1), 100.0f});
    platform.QueuePointer(2, PointerPhase::Up, {x(2), 500.0f});
    engine.StepFrame();
    EXPECT_THAT(events, ElementsAre("up Lane0 3", "up Lane2 2"));
}

TEST_F(InputSystemTest, EveryEventKeepsTheTimeItHappenedOnItsWayToTheListeners) {
    // The headless platform stamps a scripted event with its own time, or else with the clock of
    // the frame that delivers it; a press's time reaches the element it pressed.
    Canvas& canvas = MakeCanvas("Canvas", 0);
    PointerHandler& lane = MakeHandler(canvas.GetSceneObject(), "Lane", {1920.0f, 1080.0f});
    std::vector<double> keyTimes, buttonTimes;
    input.onKey.Add(Delegate<void(const KeyEvent&)>::FromCallable(
        &keyTimes, nullptr, [&](const KeyEvent& e) { keyTimes.push_back(e.time); }));
    input.onControllerButton.Add(Delegate<void(const ControllerButtonEvent&)>::FromCallable(
        &buttonTimes, nullptr, [&](const ControllerButtonEvent& e) { buttonTimes.push_back(e.time); }));
    engine.RunFrames(59);
    platform.QueueKeyAt(0.99, Key::D, true);
    platform.QueueKey(Key::D, false);
    platform.QueueControllerButtonAt(0.995, 0, ControllerButton::A, true);
    platform.QueuePointerAt(0.9875, 1, PointerPhase::Down, {960.0f, 540.0f});
    platform.QueueKeyAt(7.0, Key::F, true);  // from the future: it cannot have happened after frame 60
    engine.StepFrame();
    EXPECT_THAT(keyTimes, ElementsAre(0.99, 1.0, 1.0));
    EXPECT_THAT(buttonTimes, ElementsAre(0.995));
    EXPECT_EQ(lane.DownTime(), 0.9875);

    // Those the input system makes itself have no time.
    platform.QueueFocus(false);
    engine.StepFrame();
    ASSERT_EQ(keyTimes.size(), 4u);
    EXPECT_FALSE(HasEventTime(keyTimes.back()));
    EXPECT_FALSE(HasEventTime(buttonTimes.back()));
    lane.PointerDown(4);
    EXPECT_FALSE(HasEventTime(lane.DownTime())) << "a press made without an event";
    lane.PointerUp(4);
}

TEST_F(InputSystemTest, AButtonIsClickedOnlyWhenReleasedOverIt) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    MakeButton(canvas.GetSceneObject(), "Left", {200.0f, 200.0f}, {-400.0f, 0.0f});
    Button& right = MakeButton(canvas.GetSceneObject(), "Right", {200.0f, 200.0f}, {400.0f, 0.0f});
    Toggle& toggle = Element(canvas.GetSceneObject(), "Toggle", {200.0f, 200.0f}).AddComponent<Toggle>();
    // Left spans x 460 to 660, Right 1260 to 1460 and the toggle between them 860 to 1060, each
    // over y 440 to 640; the empty point lies above them all.
    const Vector2 left{560.0f, 540.0f}, rightAt{1360.0f, 540.0f}, middle{960.0f, 540.0f}, empty{960.0f, 100.0f};

    struct Case {
        Vector2 down, up;
        bool cancel;
        std::vector<std::string> clicks;
    };
    const std::vector<Case> cases = {
        {left, left, false, {"click Left"}},
        {left, {600.0f, 600.0f}, false, {"click Left"}},  // moved, but still over it
        {left, rightAt, false, {}},
        {left, empty, false, {}},
        {empty, left, false, {}},
        {left, left, true, {}},  // taken away by the system
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.down.x) + " -> " + std::to_string(c.up.x));
        events.clear();
        platform.QueuePointer(0, PointerPhase::Down, c.down);
        engine.StepFrame();
        // The press gets a frame of its own, so a button that clicked on press would be caught
        // here.
        EXPECT_THAT(events, IsEmpty()) << "a click waits for the release";
        platform.QueuePointer(0, PointerPhase::Move, c.up);
        // A cancel ends the press like a release but gives no click, even with the pointer still
        // over the button.
        platform.QueuePointer(0, c.cancel ? PointerPhase::Cancel : PointerPhase::Up, c.up);
        engine.StepFrame();
        EXPECT_EQ(events, c.clicks);
    }

    events.clear();
    // Switched off only after the loop, where Right served as a place to release over.
    right.interactable = false;
    Tap(0, rightAt, rightAt);
    EXPECT_THAT(events, IsEmpty());
    Tap(0, middle, middle);
    EXPECT_TRUE(toggle.IsOn());
    // A release elsewhere must not flip the toggle; had it counted, the toggle would now be off.
    Tap(0, middle, rightAt);
    EXPECT_TRUE(toggle.IsOn());
}

TEST_F(InputSystemTest, KeysAreHeldAndWentDownInTheirFrame) {
    std::vector<std::string> keys;
    // Records each key event as text, so the order of presses, repeats and releases is checked
    // along with the polled state.
    input.onKey.Add(Delegate<void(const KeyEvent&)>::FromCallable(this, nullptr, [&](const KeyEvent& e) {
        keys.push_back(std::string(KeyName(e.key)) + (e.down ? " down" : " up") + (e.repeat ? " repeat" : ""));
    }));
    platform.QueueKey(Key::D, true);
    engine.StepFrame();
    EXPECT_TRUE(input.IsDown(Key::D));
    EXPECT_TRUE(input.WentDown(Key::D));

    platform.QueueKey(Key::D, true, true);
    engine.StepFrame();
    EXPECT_TRUE(input.IsDown(Key::D));
    // IsDown stays true for as long as the key is held, while WentDown covers only the frame of
    // the first press.
    EXPECT_FALSE(input.WentDown(Key::D)) << "a repeat is no new press";

    platform.QueueKey(Key::D, false);
    platform.QueueKey(Key::D, false);  // a second release is nothing
    engine.StepFrame();
    EXPECT_FALSE(input.IsDown(Key::D));
    EXPECT_TRUE(input.WentUp(Key::D));
    // An empty frame is enough to clear WentUp, which lasts for the frame of the release alone.
    engine.StepFrame();
    EXPECT_FALSE(input.WentUp(Key::D));
    // Two releases were queued but only one is reported, since the key was already up at the
    // second.
    EXPECT_THAT(keys, ElementsAre("D down", "D down repeat", "D up"));
}

TEST_F(InputSystemTest, EverythingHeldIsLetGoWhenTheFocusGoesOrItsControllerLeaves) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    Button& button = MakeButton(canvas.GetSceneObject(), "Lane", {400.0f, 400.0f});
    // The handler shares its object with the button, so one press holds both: the handler should
    // report its release while the button gives no click.
    button.GetSceneObject().AddComponent<PointerHandler>().onPointerUp.Add(
        Delegate<void(int)>::FromCallable(this, "up", [this](int id) {
            events.push_back("up " + std::to_string(id));
        }));
    input.onKey.Add(Delegate<void(const KeyEvent&)>::FromCallable(this, nullptr, [this](const KeyEvent& e) {
        if (!e.down) events.push_back(std::string("key up ") + std::string(KeyName(e.key)));
    }));
    input.onControllerButton.Add(Delegate<void(const ControllerButtonEvent&)>::FromCallable(
        this, nullptr, [this](const ControllerButtonEvent& e) {
            if (!e.down)
                events.push_back("button up " + std::to_string(e.controllerId) + " " +
                                 std::string(ControllerButtonName(e.button)));
        }));

    // One key, one finger and one controller button are held when the focus goes.
    platform.QueueKey(Key::J, true);
    platform.QueuePointer(4, PointerPhase::Down, {960.0f, 540.0f});
    platform.QueueControllerAdded(7);
    platform.QueueControllerButton(7, ControllerButton::DPadUp, true);
    engine.StepFrame();
    EXPECT_TRUE(input.IsDown(ControllerButton::DPadUp));
    EXPECT_EQ(input.LastUsedController(), 7);
    // Queued ahead of the finger's release, so by the time that release arrives the press is
    // already over.
    platform.QueueFocus(false);
    platform.QueuePointer(4, PointerPhase::Up, {960.0f, 540.0f});  // arrives after; no click
    engine.StepFrame();
    // Keys are let go first, then controller buttons, then pointers. No "click Lane" appears, and
    // the late release adds no second "up 4".
    EXPECT_THAT(events, ElementsAre("key up J", "button up 7 DPadUp", "up 4"));
    EXPECT_FALSE(input.IsDown(Key::J));

    events.clear();
    platform.QueueFocus(true);
    platform.QueueControllerButton(7, ControllerButton::A, true);
    // The button is still held when its controller leaves, so the release has to be made up for
    // it; otherwise a listener would see it pressed for good.
    platform.QueueControllerRemoved(7);
    engine.StepFrame();
    EXPECT_THAT(events, ElementsAre("button up 7 A"));
    EXPECT_EQ(input.ControllerCount(), 0);
    EXPECT_FALSE(input.IsDown(ControllerButton::A));
    // -1 stands for no controller once the last used one has gone.
    EXPECT_EQ(input.LastUsedController(), -1);
}

// A list of 400 × 400 units in the middle of the screen, masked, over content three times as tall
// with a row at its top (a button that also reports presses) and one below the view.
struct ScrollListTest : InputSystemTest {
    // These initialisers run in declaration order and each builds on the ones above it, so they
    // can't be reordered. The base fixture, with its engine, is ready by then.
    Canvas& canvas = MakeCanvas("Canvas", 0);
    SceneObject& list = Element(canvas.GetSceneObject(), "List", {400.0f, 400.0f});
    ScrollRect& scroll = list.AddComponent<ScrollRect>();
    // Hangs from the top middle of the list. The list spans y 340 to 740 on the screen, and the
    // content reaches 1200 down from 340.
    SceneObject& content = Element(list, "Content", {400.0f, 1200.0f}, {}, {0.5f, 1.0f});
    Button& top = MakeButton(content, "Top", {400.0f, 100.0f}, {0.0f, -50.0f});
    // Its middle lies 550 below the content's top, at 340 + 550 = 890 on the screen, which is 150
    // past the view's lower edge at 740.
    Button& below = MakeButton(content, "Below", {400.0f, 100.0f}, {0.0f, -550.0f});

    ScrollListTest() {
        list.AddComponent<Mask>();
        // With the pivot on its top edge, the content lines up with the top of the view at offset
        // 0.
        content.GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
        // MakeButton anchors to the parent's middle, so both rows are moved to the content's top
        // edge, from which their offsets of -50 and -550 are measured.
        top.GetSceneObject().GetComponent<RectTransform>()->anchorMin = {0.5f, 1.0f};
        top.GetSceneObject().GetComponent<RectTransform>()->anchorMax = {0.5f, 1.0f};
        below.GetSceneObject().GetComponent<RectTransform>()->anchorMin = {0.5f, 1.0f};
        below.GetSceneObject().GetComponent<RectTransform>()->anchorMax = {0.5f, 1.0f};
        top.GetSceneObject().AddComponent<PointerHandler>().onPointerUp.Add(Delegate<void(int)>::FromCallable(
            this, "top up", [this](int) { events.push_back("top let go"); }));
        scroll.content = content.GetComponent<RectTransform>();
        // Without inertia the content stays where the pointer left it, so the offsets can be
        // compared after the release.
        scroll.inertia = false;
    }
};

TEST_F(ScrollListTest, APointerDragsTheListAndItsPressIsLetGo) {
    // Screen y of the top row's middle: the view's top is at 340 pixels.
    const float topRow = 390.0f;
    // A drag counts from the press itself: moving 90 pixels up gives an offset of 90, with nothing
    // taken off for the distance before it was recognised. Pulling down from offset 0 stays at 0.
    struct Case {
        Vector2 down, move;
        float offset;  // where the content ends, canvas units
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {{960.0f, topRow}, {960.0f, topRow}, 0.0f, {"top let go", "click Top"}},
        {{960.0f, topRow}, {965.0f, topRow - 6.0f}, 0.0f, {"top let go", "click Top"}},  // a wobble is a tap
        {{960.0f, topRow}, {960.0f, topRow - 90.0f}, 90.0f, {"top let go"}},            // dragged up: no click
        {{960.0f, 700.0f}, {960.0f, 600.0f}, 100.0f, {}},                               // by a gap between rows
        {{960.0f, 700.0f}, {960.0f, 800.0f}, 0.0f, {}},                                 // not above the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.down.y) + " -> " + std::to_string(c.move.y));
        // Puts the content back to the top, so that no case depends on where the one before it
        // left off.
        scroll.SetContentOffset(0.0f);
        events.clear();
        platform.QueuePointer(2, PointerPhase::Down, c.down);
        platform.QueuePointer(2, PointerPhase::Move, c.move);
        engine.StepFrame();
        // The release comes a frame later, after the drag has been recognised or not.
        platform.QueuePointer(2, PointerPhase::Up, c.move);
        engine.StepFrame();
        EXPECT_NEAR(scroll.ContentOffset(), c.offset, 1e-3);
        EXPECT_FALSE(scroll.IsDragging());
        // Top reports its release once whether tapped or dragged, and before any click. Drags
        // begun in the gap, 360 units down the content, touch no row and record nothing.
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(ScrollListTest, WhatTheMaskClipsCannotBeHitAndTheWheelScrollsWhatIsUnderIt) {
    const Vector2 belowOnScreen{960.0f, 890.0f};  // drawn there, but under the view's bottom edge
    EXPECT_EQ(NameOf(input.HitTest(belowOnScreen)), "nothing");
    // The same point hits the row once the mask is off, so it is the mask and not the layout that
    // hides it.
    list.GetComponent<Mask>()->SetEnabled(false);
    EXPECT_EQ(NameOf(input.HitTest(belowOnScreen)), "Below");
    list.GetComponent<Mask>()->SetEnabled(true);

    // The wheel acts on what lies under its position, so this notch must leave the list alone.
    platform.QueueWheel({100.0f, 100.0f}, {0.0f, -1.0f});  // not over the list
    engine.StepFrame();
    EXPECT_EQ(scroll.ContentOffset(), 0.0f);
    // Nine notches arrive in one frame and must add up rather than replace each other.
    for (int notch = 0; notch < 9; ++notch) platform.QueueWheel({960.0f, 540.0f}, {0.0f, -1.0f});
    engine.StepFrame();
    EXPECT_NEAR(scroll.ContentOffset(), 9 * scroll.scrollStep, 1e-3);
    // Below covers this point only for offsets from 450 to 550, as its middle starts at 890 and it
    // reaches 50 either way. A scrollStep that puts nine notches outside that range needs another
    // count here.
    EXPECT_EQ(NameOf(input.HitTest({960.0f, 390.0f})), "Below") << "scrolled into the view";
    Tap(0, {960.0f, 390.0f}, {960.0f, 390.0f});
    EXPECT_THAT(events, ElementsAre("click Below"));
}

TEST_F(InputSystemTest, ATappedTextFieldTakesTheTextAndItsKeys) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    TextField& field =
        Element(canvas.GetSceneObject(), "Name", {600.0f, 100.0f}, {0.0f, 200.0f}).AddComponent<TextField>();
    // The field spans y 290 to 390 on the screen and this button 690 to 790, which places the two
    // tap points at 340 and 740.
    MakeButton(canvas.GetSceneObject(), "Ok", {200.0f, 100.0f}, {0.0f, -200.0f});
    field.onEndEdit.Add(Delegate<void(const std::string&)>::FromCallable(
        this, "end", [this](const std::string& text) { events.push_back("end " + text); }));
    input.onKey.Add(Delegate<void(const KeyEvent&)>::FromCallable(this, nullptr, [this](const KeyEvent& e) {
        events.push_back(std::string("key ") + std::string(KeyName(e.key)) + (e.down ? " down" : " up"));
    }));
    const Vector2 onField{960.0f, 340.0f}, onOk{960.0f, 740.0f}, nowhere{100.0f, 100.0f};

    // Queued before the tap in the same frame, so it arrives while the field still has no focus
    // and must not end up in it.
    platform.QueueText("ignored");  // nothing focused
    Tap(0, onField, onField);
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(input.WantsTextInput());
    // Three characters in four bytes, as the accented letter takes two in UTF-8.
    platform.QueueText("h\xC3\xA9!");
    platform.QueueKey(Key::D, true);  // the field's, not the game's
    // Removes the exclamation mark and leaves the two-byte letter before it whole.
    platform.QueueKey(Key::Backspace, true);
    platform.QueueKey(Key::Backspace, false);
    // Enter ends the editing: the field loses focus and onEndEdit passes on the finished text.
    platform.QueueKey(Key::Enter, true);
    engine.StepFrame();
    EXPECT_EQ(field.Text(), "h\xC3\xA9");
    EXPECT_FALSE(field.IsFocused());
    // While the field has focus its key presses don't reach onKey, so D, Backspace and Enter leave
    // no "down" entry. The release of Backspace does get through.
    EXPECT_THAT(events, ElementsAre("key Backspace up", "end h\xC3\xA9"));

    struct Case {
        Vector2 second;  // where the pointer goes after focusing the field
        Key key;         // or a key; Key::None for none
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {onOk, Key::None, {"click Ok"}},   // pressing another element blurs the field first
        {nowhere, Key::None, {}},
        {onField, Key::None, {}},         // tapped again, it stays focused
        {{}, Key::Escape, {}},            // Escape blurs and goes no further
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second.y);
        Tap(0, onField, onField);
        ASSERT_TRUE(field.IsFocused());
        // Drops whatever focusing recorded, so only the second action is compared.
        events.clear();
        if (c.key != Key::None) {
            platform.QueueKey(c.key, true);
            engine.StepFrame();
        } else {
            Tap(0, c.second, c.second);
        }
        // Of the four cases only the repeated tap on the field keeps the focus.
        EXPECT_EQ(field.IsFocused(), c.second == onField && c.key == Key::None);
        // No "end" entry is expected in these cases: losing focus to another tap or to Escape
        // doesn't raise onEndEdit, unlike Enter above.
        EXPECT_EQ(events, c.events);
        // Needed after the case that stays focused, so that the next one starts with an unfocused
        // field.
        field.Blur();
    }
}

}  // namespace
}  // namespace bopper
