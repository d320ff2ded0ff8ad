// The screen framework on the headless platform: screens made from a template on first use, shown
// and hidden at once or along their curves (turned round half-way), destroyed and made again, the
// failures that leave a handler Invalid, which screen is on top for the back key, and the canvas
// match of CheckScale.
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/ClipPlayer.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/gui/GUIAnimation.h"
#include "framework/gui/GUIBase.h"
#include "framework/gui/GUIComponents.h"
#include "framework/gui/GUIHandlerBase.h"
#include "framework/gui/GUIManagerBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace GFramework::GUI {
namespace {

using bopper::Key;
using bopper::LogLevel;
using bopper::SceneObject;
using ::testing::ElementsAre;

// A screen that writes down every hook, in order.
class Popup : public GUIBase {
public:
    std::vector<std::string> calls;
    // Kept apart from the list of calls, so a back key does not disturb the checks on the order of
    // the hooks.
    int backs = 0;

    // Notes the call and then hands over to the base, whose answer is returned. The hooks below
    // only take notes.
    bool Show(const GUIParameter& parameter) override {
        calls.push_back("Show");
        return GUIBase::Show(parameter);
    }
    void OnBeginShowing() override { calls.push_back("BeginShowing"); }
    void OnEndShowing() override { calls.push_back("EndShowing"); }
    void OnBeginHidding() override { calls.push_back("BeginHidding"); }
    void OnEndHidding() override { calls.push_back("EndHidding"); }
    void OnBackKeyAndroid() override { ++backs; }
};

// Adds nothing: the tests use the manager base just as it is.
class Screens : public GUIManagerBase {};

// The screen template: a Popup over a canvas with two rectangles and a plain object (not moved).
nlohmann::json PopupDocument(int sortingOrder, bool withScreen = true) {
    nlohmann::json screen = {{"name", "Popup"}, {"components", {{{"type", "GUITest.ClipPlayer"}}}}};
    // Without the Popup the template still parses and can be built, but the result has no GUIBase.
    // One failure test needs just that.
    if (withScreen) screen["components"].push_back({{"type", "GUITest.Popup"}, {"fields", {{"animController", ""}}}});
    screen["children"] = {{{"name", "Canvas"},
                           {"components", {{{"type", "GUITest.Canvas"}, {"fields", {{"sortingOrder", sortingOrder}}}}}},
                           {"children",
                            {{{"name", "A"}, {"components", {{{"type", "GUITest.Rect"}}}}},
                             {{"name", "B"},
                              {"components", {{{"type", "GUITest.Rect"}}, {{"type", "GUIAnimation"}, {"fields", {{"animType", 8}}}}}}},
                             {{"name", "Plain"}}}}}};
    return screen;
}

struct GUIScreenTest : ::testing::Test {
    bopper::LogCapture log;
    bopper::Engine engine;
    bopper::Resources resources;
    bopper::Templates templates{resources};
    bopper::AssetStore assets;
    // The handlers keep pointers to these elements, so the elements must not move once handed out.
    std::vector<bopper::ObjectTemplate> documents;
    Screens* screens = nullptr;

    GUIScreenTest() {
        using bopper::reflect::ComponentFactory;
        using bopper::reflect::Field;
        // The names must match the types written in PopupDocument, because screens are built from
        // that text. The registration has to come before the first screen is made.
        ComponentFactory::Register<Popup>("GUITest.Popup", {Field("animController", &GUIBase::animController)});
        ComponentFactory::Register<bopper::ClipPlayer>("GUITest.ClipPlayer");
        ComponentFactory::Register<bopper::Canvas>("GUITest.Canvas", {Field("sortingOrder", &bopper::Canvas::sortingOrder)});
        ComponentFactory::Register<bopper::RectTransform>("GUITest.Rect");
        RegisterGUIComponents();
        // Room for eight templates, so that adding one does not move those already there. With
        // more than eight the list could reallocate and leave the earlier handlers with dangling
        // pointers.
        documents.reserve(8);
        SceneObject& holder = engine.GetSceneManager().CreateObject("UI");
        screens = &engine.GetSceneManager().CreateObject("Screens", &holder).AddComponent<Screens>();
    }

    // The handler goes to the end of the manager's list, so its index is the order of the calls:
    // the first one added is 0. Nothing is built yet; the screen itself comes with Init or the
    // first Show.
    GUIHandlerBase& AddHandler(const std::string& name, int sortingOrder = 0, bool withScreen = true) {
        documents.push_back(*bopper::ObjectTemplate::Parse(PopupDocument(sortingOrder, withScreen), "GUI/" + name));
        auto& handler = screens->GetSceneObject().CreateChild(name).AddComponent<GUIHandlerBase>();
        handler.guiName = name;
        handler.guiPrefabObj = &documents.back();
        handler.templates = &templates;
        handler.assets = &assets;
        screens->listHandler.push_back(&handler);
        return handler;
    }

    // The screen must have been made and the child must exist, as neither pointer is checked.
    static SceneObject& Child(GUIHandlerBase& handler, const char* name) {
        return *handler.guiObject->FindChild(std::string("Canvas/") + name);
    }
    static float X(GUIHandlerBase& handler, const char* name) {
        return Child(handler, name).GetComponent<bopper::RectTransform>()->anchoredPosition.x;
    }
    void Frames(int n) { engine.RunFrames(n); }
    void Seconds(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A cast to a reference throws if the engine runs on another platform, so a wrong setup fails
    // here and not later.
    bopper::HeadlessPlatform& Platform() { return dynamic_cast<bopper::HeadlessPlatform&>(engine.GetPlatform()); }
};

TEST_F(GUIScreenTest, AScreenWithoutAnimationIsMadeOnFirstShowAndShowsAndHidesAtOnce) {
    GUIHandlerBase& handler = AddHandler("Shop");
    // Having a handler costs nothing so far: there is no screen, and even the common root object
    // is missing until the first Show.
    EXPECT_EQ(handler.status, GUIStatus::Invalid);
    EXPECT_EQ(engine.GetSceneManager().Find("GUIRoot"), nullptr);

    EXPECT_TRUE(handler.Show());
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    ASSERT_TRUE(handler.ScreenExists());
    EXPECT_EQ(handler.guiObject->Parent(), engine.GetSceneManager().Find("GUIRoot"));
    EXPECT_TRUE(handler.guiObject->IsActiveInHierarchy());
    auto* popup = handler.GetGUI<Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->handler, &handler);
    EXPECT_NE(handler.guiCanvas, nullptr);
    // Only the rectangles under the canvas are recorded.
    EXPECT_EQ(handler.oPosition.size(), 2u);
    // Without an animation, the begin and end hooks both run inside the one call to Show, with no
    // frame in between.
    EXPECT_THAT(popup->calls, ElementsAre("Show", "BeginShowing", "EndShowing"));
    EXPECT_TRUE(screens->IsShowed(0));
    EXPECT_TRUE(screens->HasGUIShowed());
    EXPECT_TRUE(screens->IsGUI(0, *popup));

    popup->calls.clear();
    screens->HideGUI(0);
    // Hiding is just as immediate. The object is switched off but kept, which is why the next show
    // can use it again.
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    EXPECT_FALSE(handler.guiObject->IsActiveSelf());
    EXPECT_THAT(popup->calls, ElementsAre("BeginHidding", "EndHidding"));
    // The handler called the screen's own Hide, which took its back key out.
    EXPECT_TRUE(popup->selfHide);
    EXPECT_TRUE(popup->onBackKeyAndroid.Empty());
    EXPECT_FALSE(screens->HasGUIShowed());

    // Shown again: the same screen, not a second one.
    SceneObject* made = handler.guiObject;
    screens->ShowGUI(0);
    EXPECT_EQ(handler.guiObject, made);
    // One child under the root means that no second screen was built.
    EXPECT_EQ(engine.GetSceneManager().Find("GUIRoot")->Children().size(), 1u);
}

TEST_F(GUIScreenTest, ShowTwiceStartsOneAnimationAndTheSecondCallAnswersAtOnce) {
    GUIHandlerBase& handler = AddHandler("Shop");
    handler.guiAnimType = GUIAnimationType::Scripting;
    handler.showAnim = GUIAnimShowHide::MoveHorizontal;
    // The curve runs from 1 at time 0 down to 0 at half a second, which makes the show last that
    // long.
    handler.showCurve = bopper::AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f);
    EXPECT_TRUE(handler.Show());
    EXPECT_EQ(handler.status, GUIStatus::Showing);
    // The screen is still on its way in, so this answers true without starting anything; the begin
    // hook is counted once.
    EXPECT_TRUE(handler.Show());
    auto* popup = handler.GetGUI<Popup>();
    EXPECT_EQ(std::count(popup->calls.begin(), popup->calls.end(), "BeginShowing"), 1);
    // Just past the half second of the curve.
    Seconds(0.6);
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_EQ(std::count(popup->calls.begin(), popup->calls.end(), "EndShowing"), 1);
    // The element animation started with the screen and ended there (Once, one second: still going).
    EXPECT_TRUE(Child(handler, "B").GetComponent<GUIAnimation>()->IsPlaying());
}

TEST_F(GUIScreenTest, AScriptedMoveComesInAndHideHalfWayTakesTheChildrenBackFromWhereTheyAre) {
    GUIHandlerBase& handler = AddHandler("Shop");
    handler.guiAnimType = GUIAnimationType::Scripting;
    handler.showAnim = GUIAnimShowHide::MoveHorizontal;
    // The show curve falls from 1 to 0 and the hide curve rises from 0 to 1. The value is a share
    // of the canvas width added to a child's place, so 1 means one full width to the right.
    handler.showCurve = bopper::AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f);
    handler.hideAnim = GUIAnimShowHide::MoveHorizontal;
    handler.hideCurve = bopper::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
    // Builds the screen without showing it, so the rectangles can be moved before an animation
    // begins.
    ASSERT_TRUE(handler.Init());
    Child(handler, "A").GetComponent<bopper::RectTransform>()->anchoredPosition = {40.0f, 0.0f};
    ASSERT_TRUE(handler.Init());  // made already: nothing recorded again
    // The place was recorded by the first Init, before the rectangle was moved to 40. The recorded
    // entry is therefore changed by hand, entry 0 being A.
    handler.oPosition[0] = {40.0f, 0.0f, 0.0f};
    const float width = handler.guiCanvas->Size().x;

    handler.Show();
    EXPECT_NEAR(X(handler, "A"), 40.0f + width, 0.5f);  // off the screen to the right
    // After 0.2 of 0.5 seconds the curve is at 1 - 0.4 = 0.6, so A should be near 40 + 0.6 *
    // width. The bounds of 0.4 and 0.8 leave room for a few frames either way.
    Seconds(0.2);
    const float halfWay = X(handler, "A");
    EXPECT_GT(halfWay, 40.0f + 0.4f * width);
    EXPECT_LT(halfWay, 40.0f + 0.8f * width);

    handler.Hide();
    EXPECT_EQ(handler.status, GUIStatus::Hiding);
    // It leaves from where it was, not from its place on the screen.
    EXPECT_NEAR(X(handler, "A"), halfWay, 0.05f * width);
    auto* popup = handler.GetGUI<Popup>();
    // The show was cut short, so its end hook must not run; a screen that waits for it would
    // otherwise think it had fully arrived.
    EXPECT_EQ(std::count(popup->calls.begin(), popup->calls.end(), "EndShowing"), 0);
    Frames(2);
    EXPECT_GT(X(handler, "A"), halfWay);
    // With the two frames above this is more than the half second of the hide curve, even if it
    // were played from its beginning.
    Seconds(0.5);
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    EXPECT_FALSE(handler.guiObject->IsActiveSelf());
    EXPECT_FLOAT_EQ(X(handler, "A"), 40.0f);  // back in its place for the next show
    EXPECT_FALSE(Child(handler, "B").GetComponent<GUIAnimation>()->IsPlaying());

    // And the other way round: Show while hiding.
    handler.Show();
    Seconds(0.6);
    handler.Hide();
    Seconds(0.2);
    // A screen on its way out accepts a show and turns round; it does not have to finish hiding
    // first.
    EXPECT_TRUE(handler.Show());
    EXPECT_EQ(handler.status, GUIStatus::Showing);
    Seconds(0.6);
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    // The turn must leave no offset behind: A ends exactly at its recorded place, not near it.
    EXPECT_FLOAT_EQ(X(handler, "A"), 40.0f);
}

TEST_F(GUIScreenTest, ACurveWithOneKeyShowsTheScreenButLeavesItShowing) {
    GUIHandlerBase& handler = AddHandler("Shop");
    handler.guiAnimType = GUIAnimationType::Scripting;
    handler.showAnim = GUIAnimShowHide::Zoom;
    // A single key gives no stretch of time to play. The screen does become visible, but its
    // status stays at Showing and the end hook does not come, even after a full second.
    handler.showCurve = bopper::AnimationCurve({{0.0f, 1.0f}});
    EXPECT_TRUE(handler.Show());
    Seconds(1.0);
    EXPECT_EQ(handler.status, GUIStatus::Showing);
    EXPECT_TRUE(handler.guiObject->IsActiveInHierarchy());
    EXPECT_THAT(handler.GetGUI<Popup>()->calls, ElementsAre("Show", "BeginShowing"));
}

TEST_F(GUIScreenTest, ClipAnimationPlaysTheScreensClipAndWaitsItsLength) {
    const bopper::AnimationClip in("In", 0.5f), out("Out", 0.3f);
    GUIHandlerBase& handler = AddHandler("Shop");
    handler.guiAnimType = GUIAnimationType::AnimationClip;
    handler.showAnimClip = &in;
    handler.hideAnimClip = &out;
    // Making the screen also hands both clips to its player, under the names looked up below,
    // before either one is played.
    ASSERT_TRUE(handler.Init());
    bopper::ClipPlayer* player = handler.gui->animController;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetClip("showAnimClip"), &in);
    EXPECT_EQ(player->GetClip("hideAnimClip"), &out);

    handler.Show();
    EXPECT_EQ(player->CurrentClip(), &in);
    // The status follows the length of the clip: still Showing at 0.4 seconds of 0.5, and Showed
    // by 0.6.
    Seconds(0.4);
    EXPECT_EQ(handler.status, GUIStatus::Showing);
    Seconds(0.2);
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    handler.Hide();
    EXPECT_EQ(player->CurrentClip(), &out);
    // Longer than the 0.3 seconds of the hide clip.
    Seconds(0.35);
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
}

TEST_F(GUIScreenTest, ADestroyedScreenGoesBackToInvalidAndTheNextShowMakesItAgain) {
    GUIHandlerBase& handler = AddHandler("Shop");
    handler.hideAction = GUIHideAction::Destroy;
    handler.Show();
    handler.Hide();
    // Hidden comes at once, while the destruction waits. The screen is still there after 0.1
    // seconds and gone by a quarter of a second.
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    Seconds(0.1);
    EXPECT_TRUE(handler.ScreenExists());
    Seconds(0.15);
    EXPECT_EQ(handler.status, GUIStatus::Invalid);
    EXPECT_FALSE(handler.ScreenExists());
    // The handler has let go of the screen already; one more frame lets the object itself leave
    // the root.
    Frames(1);
    EXPECT_TRUE(engine.GetSceneManager().Find("GUIRoot")->Children().empty());

    EXPECT_TRUE(handler.Show());
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_TRUE(handler.ScreenExists());
    // The rebuilt screen is linked to its handler again, as the first one was.
    EXPECT_EQ(handler.GetGUI<Popup>()->handler, &handler);

    // Shown again before its destruction came: it stays.
    handler.Hide();
    Seconds(0.1);
    handler.Show();
    // Well past the moment at which the earlier hide would have destroyed the screen, so the new
    // show must have called that off.
    Seconds(0.3);
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_TRUE(handler.ScreenExists());
}

TEST_F(GUIScreenTest, AScreenThatCannotBeMadeIsLoggedAndLeavesTheHandlerInvalid) {
    // Built by hand, because AddHandler would give it a template.
    GUIHandlerBase& noTemplate = screens->GetSceneObject().CreateChild("Bare").AddComponent<GUIHandlerBase>();
    noTemplate.guiName = "Bare";
    EXPECT_FALSE(noTemplate.Init());
    EXPECT_EQ(noTemplate.status, GUIStatus::Invalid);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error:the screen 'Bare' has no template"));
    // Show tries to make the screen too, and adds an error of its own when the handler is still
    // Invalid afterwards.
    EXPECT_FALSE(noTemplate.Show());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid status!"));
    noTemplate.Hide();  // no screen: nothing

    // This template exists but has no Popup, so the failure comes only after an object has been
    // built from it.
    GUIHandlerBase& noScreen = AddHandler("Faceless", 0, false);
    EXPECT_FALSE(noScreen.Show());
    EXPECT_EQ(noScreen.status, GUIStatus::Invalid);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error:the screen 'Faceless' has no GUIBase"));
    // Gives the destruction of that object a frame to be carried out before the root is looked at.
    Frames(1);
    // The half-made screen is not left behind.
    EXPECT_TRUE(engine.GetSceneManager().Find("GUIRoot")->Children().empty());
}

TEST_F(GUIScreenTest, OnlyTheShownScreenWithTheHighestSortingOrderIsOnTop) {
    GUIHandlerBase& low = AddHandler("Low", 10);
    GUIHandlerBase& high = AddHandler("High", 20);
    EXPECT_FALSE(screens->IsGUIOnTop(""));
    low.Show();
    high.Show();
    // The sorting orders are 10 and 20, and the higher one wins. The order in which the screens
    // were shown agrees with that here, so it decides nothing by itself.
    EXPECT_TRUE(screens->IsGUIOnTop("High"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "--layer gui on top : 20"));
    EXPECT_FALSE(screens->IsGUIOnTop("Low"));

    // The back key reaches the top one only, once per press.
    Platform().QueueKey(Key::Escape, true);
    Frames(1);
    Frames(1);  // still held: one press
    Platform().QueueKey(Key::Escape, false);
    Frames(1);
    EXPECT_EQ(high.GetGUI<Popup>()->backs, 1);
    EXPECT_EQ(low.GetGUI<Popup>()->backs, 0);

    // A screen that keeps out of the back key leaves the top to the next.
    high.processBackKey = false;
    EXPECT_TRUE(screens->IsGUIOnTop("Low"));
    // Put back before the hide, so that the next check depends on the hide alone.
    high.processBackKey = true;
    high.Hide();
    EXPECT_TRUE(screens->IsGUIOnTop("Low"));
    // The controller has to be known before its button can arrive. B does the work of the back
    // key, and the press goes to Low, now the only screen shown.
    Platform().QueueControllerAdded(0);
    Platform().QueueControllerButton(0, bopper::ControllerButton::B, true);
    Frames(1);
    EXPECT_EQ(low.GetGUI<Popup>()->backs, 1);
}

// Opens a screen when Escape goes down, before the screens' own frame step (made earlier).
class OpenOnEscape : public bopper::Component {
public:
    GUIHandlerBase* handler = nullptr;

protected:
    // WentDown is true only in the frame of the press, so the screen is shown in the very frame in
    // which the key would also count as a back key.
    void Update() override {
        if (GetEngine().GetInput().WentDown(Key::Escape)) handler->Show();
    }
};

TEST_F(GUIScreenTest, TheBackKeyThatBroughtAScreenUpIsNotThatScreensOwn) {
    // Created before the screen on purpose: its Update then runs first, and the screen's own step
    // comes later in the same frame, with the key still freshly down.
    auto& opener = engine.GetSceneManager().CreateObject("Opener").AddComponent<OpenOnEscape>();
    GUIHandlerBase& handler = AddHandler("Pause");
    opener.handler = &handler;
    // Making the screen ahead of time and stepping a frame leaves only the showing to happen on
    // the key press.
    ASSERT_TRUE(handler.Init());
    engine.StepFrame();
    Platform().QueueKey(Key::Escape, true);
    Frames(1);
    ASSERT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_EQ(handler.GetGUI<Popup>()->backs, 0);
    Platform().QueueKey(Key::Escape, false);
    // A release and a new press within one frame still count as a fresh press, and this one
    // belongs to the screen.
    Platform().QueueKey(Key::Escape, true);
    Frames(1);
    EXPECT_EQ(handler.GetGUI<Popup>()->backs, 1);
}

TEST_F(GUIScreenTest, TheManagerIgnoresIndexesOutsideItsListAndHandlersThatAreGone) {
    GUIHandlerBase& first = AddHandler("First");
    GUIHandlerBase& second = AddHandler("Second");
    // The list has two handlers, so only 0 and 1 are valid. Indexes below and above are ignored by
    // the calls that act and answered with false or null by those that ask.
    screens->ShowGUI(-1);
    screens->ShowGUI(2);
    screens->HideGUI(7);
    EXPECT_FALSE(screens->IsShowed(2));
    EXPECT_EQ(screens->GetHandler<GUIHandlerBase>(3), nullptr);
    screens->ShowGUI(0);
    screens->ShowGUI(1);
    EXPECT_EQ(screens->GetGUI<Popup>(1), second.GetGUI<Popup>());
    screens->CloseAll();
    EXPECT_EQ(first.status, GUIStatus::Hidden);
    EXPECT_EQ(second.status, GUIStatus::Hidden);

    engine.GetSceneManager().Destroy(second.GetSceneObject());
    Frames(1);
    // The slot of the destroyed handler stays, so the indexes of the others do not shift. Its
    // entry reads as null, and showing it does nothing.
    EXPECT_EQ(screens->listHandler.size(), 2u);
    EXPECT_EQ(screens->GetHandler<GUIHandlerBase>(1), nullptr);
    screens->ShowGUI(1);
    EXPECT_FALSE(screens->IsShowed(1));
}

TEST_F(GUIScreenTest, CheckScaleMatchesTheHeightOnlyOnScreensWiderThanNineBySixteen) {
    SceneObject& object = engine.GetSceneManager().CreateObject("Scaled");
    auto& canvas = object.AddComponent<bopper::Canvas>();
    auto& screen = object.AddComponent<Popup>();
    struct Case {
        float width, height;
        bool check;
        float match;
    };
    // 1080 / 1920 is exactly 9 / 16 = 0.5625, which does not count as wider and gives 0. One pixel
    // more gives about 0.563 and so 1, while 720 / 1600 = 0.45 is narrower and gives 0. With the
    // check off, the 0.5 set below must remain.
    for (const Case c : {Case{1080.0f, 1920.0f, true, 0.0f}, Case{1081.0f, 1920.0f, true, 1.0f},
                         Case{1920.0f, 1080.0f, true, 1.0f}, Case{720.0f, 1600.0f, true, 0.0f},
                         Case{1920.0f, 1080.0f, false, 0.5f}}) {
        SCOPED_TRACE(c.width);
        // Set afresh for each pass to a value the check does not choose, so an untouched match can
        // be told from a written one.
        canvas.matchWidthOrHeight = 0.5f;
        canvas.screenSize = {c.width, c.height};
        screen.isCheckScale = c.check;
        screen.CheckScale();
        EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, c.match);
    }
}

TEST_F(GUIScreenTest, AddActionToAllButtonReachesInactiveButtonsToo) {
    GUIHandlerBase& handler = AddHandler("Shop");
    ASSERT_TRUE(handler.Init());
    SceneObject& hidden = Child(handler, "A").CreateChild("Hidden");
    // Switched off before the action is added, since a search that looked only at active objects
    // would miss this button.
    hidden.SetActive(false);
    auto& button = hidden.AddComponent<bopper::Button>();
    int clicks = 0;
    bopper::Lifetime owner;
    handler.gui->AddActionToAllButton(
        bopper::Delegate<void()>::FromCallable(&owner, &clicks, [&] { ++clicks; }, owner.Token()));
    // Only the adding had to work on an inactive button. The click is made with the button on and
    // the screen shown.
    hidden.SetActive(true);
    handler.Show();
    button.Click();
    EXPECT_EQ(clicks, 1);
}

// The element animation's passes: once, several times there and back, endlessly; ending it at
// once leaves the pass's end or, with isResetPos and for Loop, where it started.
TEST_F(GUIScreenTest, AnElementAnimationPlaysItsPassesAndEndsAtOnceWhenForced) {
    SceneObject& object = engine.GetSceneManager().CreateObject("Badge");
    auto& rect = object.AddComponent<bopper::RectTransform>();
    rect.anchoredPosition = {10.0f, 0.0f};
    auto& animation = object.AddComponent<GUIAnimation>();
    animation.animType = GUIAnimType::MoveHorizontal;
    animation.moveDistance = 100.0f;
    // One pass takes half a second and goes from x = 10 to 10 + 100 = 110.
    animation.animCurve = bopper::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
    int begins = 0, ends = 0;
    bopper::Lifetime owner;
    animation.AnimationBeginEvent.Add(bopper::Delegate<void()>::FromCallable(&owner, &begins, [&] { ++begins; }, owner.Token()));
    animation.AnimationEndEvent.Add(bopper::Delegate<void()>::FromCallable(&owner, &ends, [&] { ++ends; }, owner.Token()));

    // The time to wait comes before the expected state, and a negative x means that the place is
    // not checked for that case.
    struct Case {
        GUIAnimPlayType playType;
        int loopCount;
        bool reverse, reset;
        double after;
        bool playing;
        float x;
    };
    // A single pass is over after 0.6 seconds and stays at 110, or goes back to 10 with the reset.
    // Two passes with the reverse are halfway back at 0.75 seconds, at 110 - 50 = 60, and home at
    // 10 after 1.1 seconds. The endless one is still running after 3 seconds.
    for (const Case c : {Case{GUIAnimPlayType::Once, 1, false, false, 0.6, false, 110.0f},
                         Case{GUIAnimPlayType::Once, 1, false, true, 0.6, false, 10.0f},
                         Case{GUIAnimPlayType::Several, 2, true, false, 0.75, true, 60.0f},
                         Case{GUIAnimPlayType::Several, 2, true, false, 1.1, false, 10.0f},
                         Case{GUIAnimPlayType::Loop, 1, false, false, 3.0, true, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.playType));
        // Each pass must start from the same place, because the expected positions are measured
        // from 10 and the previous case may have ended elsewhere.
        rect.anchoredPosition = {10.0f, 0.0f};
        animation.playType = c.playType;
        animation.loopCount = c.loopCount;
        animation.isReverseAnim = c.reverse;
        animation.isResetPos = c.reset;
        const int endsBefore = ends;
        animation.PlayGUIAnimation();
        Seconds(c.after);
        EXPECT_EQ(animation.IsPlaying(), c.playing);
        if (c.x >= 0.0f) {
            // A frame moves the badge by 100 / 30, about 3.3 units, so the tolerance is less than
            // one frame of movement.
            EXPECT_NEAR(rect.anchoredPosition.x, c.x, 2.5f);
        }
        animation.ForceEndAnim();
        EXPECT_FALSE(animation.IsPlaying());
        // One end for each play, however it came about: cases that finished by themselves have
        // reported it already and the forced end adds nothing, while for those still playing it is
        // the forced end that reports.
        EXPECT_EQ(ends, endsBefore + 1);
        if (c.playType == GUIAnimPlayType::Loop) {
            EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 10.0f);
        }
    }
    // Five cases, five beginnings: the further passes of the repeated and endless cases do not
    // report a new one.
    EXPECT_EQ(begins, 5);
    animation.ForceEndAnim();  // not playing: nothing
    EXPECT_EQ(ends, 5);
}

}  // namespace
}  // namespace GFramework::GUI
