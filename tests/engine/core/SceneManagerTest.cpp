// Scene loading at the end of the frame, persistent objects, finds and application events.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;

using Journal = std::vector<std::string>;

// Records departures and application events but not Awake, OnEnable, Start or Update, so the
// journal of a scene change shows who left and what was built. The journal is held by address and
// must outlive the component.
class Tracer : public Component {
public:
    explicit Tracer(Journal& journal) : _journal(&journal) {}
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }

private:
    void Note(const char* what) { _journal->push_back(GetSceneObject().Name() + "." + what); }
    Journal* _journal;
};

// An empty component type whose only use is to be searched for.
class Marker : public Component {};

class SceneManagerTest : public ::testing::Test {
protected:
    // Declared before the engine: the engine's teardown still writes to it.
    Journal journal;
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();

    // Brings each test to the same start: "Menu" is active with its one object and the journal is
    // empty. Registering a scene only stores its builder, which runs when the scene is loaded.
    void SetUp() override {
        scenes.RegisterScene("Menu", [this](Scene& s) {
            journal.push_back("build Menu");
            s.CreateObject("menuItem").AddComponent<Tracer>(journal);
        });
        scenes.RegisterScene("Match", [this](Scene& s) {
            journal.push_back("build Match");
            s.CreateObject("arrow").AddComponent<Tracer>(journal);
        });
        // The event comes after the builder has run, so the object count already includes what it
        // created, as in "loaded Match with 1".
        scenes.sceneLoaded.Add(Delegate<void(Scene&)>::FromCallable(this, nullptr, [this](Scene& s) {
            journal.push_back("loaded " + s.Name() + " with " + std::to_string(s.ObjectCount()));
        }));
        // LoadScene only makes a request; the frame step carries it out. The clear afterwards
        // drops the entries of this first load.
        scenes.LoadScene("Menu");
        engine.StepFrame();
        journal.clear();
    }
};

// The old scene's objects are disabled and destroyed first, then the new scene is built, and only
// then is the loaded event sent.
TEST_F(SceneManagerTest, LoadRequestedInUpdateHappensAtTheEndOfTheFrame) {
    // This reference dies with the "Menu" scene, so it must not be used after the frame step
    // below.
    Tracer& item = *scenes.FindObjectOfType<Tracer>();
    std::string sceneAtEndOfFrame;
    item.onUpdate = [&] {
        scenes.LoadScene("Match");
        // The lambda captures nothing and gets its pointers as arguments, because a coroutine
        // keeps copies of its parameters but not of the closure, which is gone by the end of this
        // statement. It resumes at the end of the frame, still ahead of the load, and so sees
        // "Menu".
        item.StartRoutine([](std::string* seen, SceneManager* sm) -> Routine {
            co_await EndOfFrame{};
            *seen = sm->ActiveScene().Name();
        }(&sceneAtEndOfFrame, &scenes));
    };
    engine.StepFrame();
    EXPECT_EQ(sceneAtEndOfFrame, "Menu");
    EXPECT_EQ(scenes.ActiveScene().Name(), "Match");
    EXPECT_THAT(journal, ElementsAre("menuItem.OnDisable", "menuItem.OnDestroy", "build Match", "loaded Match with 1"));
}

// The whole subtree moves to the persistent scene along with its root. The load therefore leaves
// no "keeper" entry in the journal, and the child can still be found by name.
TEST_F(SceneManagerTest, PersistentObjectSurvivesALoad) {
    SceneObject& keeper = scenes.CreateObject("keeper");
    keeper.AddComponent<Tracer>(journal);
    SceneObject& keeperChild = keeper.CreateChild("keeperChild");
    scenes.DontDestroyOnLoad(keeper);
    EXPECT_TRUE(keeperChild.GetScene()->IsPersistent());

    scenes.LoadScene("Match");
    engine.StepFrame();
    EXPECT_TRUE(keeper.IsAlive());
    EXPECT_EQ(keeper.GetScene(), &scenes.PersistentScene());
    EXPECT_THAT(journal, ElementsAre("menuItem.OnDisable", "menuItem.OnDestroy", "build Match", "loaded Match with 1"));
    EXPECT_EQ(scenes.Find("keeperChild"), &keeperChild);
}

// A child cannot leave its parent's scene this way: the call warns and changes nothing, so the
// child goes with the scene at the next load.
TEST_F(SceneManagerTest, DontDestroyOnLoadOfAChildIsRefused) {
    SceneObject& parent = scenes.CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    scenes.DontDestroyOnLoad(child);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "'child' is not a root object"));
    scenes.LoadScene("Match");
    engine.StepFrame();
    EXPECT_EQ(scenes.Find("child"), nullptr);
}

// An unregistered name must not cost the current scene, so nothing is torn down for it: "menuItem"
// is still there after the frame.
TEST_F(SceneManagerTest, UnknownSceneLogsAndChangesNothing) {
    scenes.LoadScene("Nowhere");
    engine.StepFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SceneManager] | LoadScene | unknown scene 'Nowhere'"));
    EXPECT_EQ(scenes.ActiveScene().Name(), "Menu");
    EXPECT_NE(scenes.Find("menuItem"), nullptr);
}

// The persistent marker is listed first although it was created after sceneFirst, so the scene
// decides before the age does. Hidden objects appear only on request.
TEST_F(SceneManagerTest, FindsPutPersistentFirstAndSkipWhatIsGoingOrHidden) {
    Marker& sceneFirst = scenes.CreateObject("sceneFirst").AddComponent<Marker>();
    SceneObject& persistent = scenes.CreateObject("persistent");
    Marker& persistentMarker = persistent.AddComponent<Marker>();
    scenes.DontDestroyOnLoad(persistent);
    SceneObject& hidden = scenes.CreateObject("hidden");
    Marker& hiddenMarker = hidden.AddComponent<Marker>();
    hidden.SetActive(false);

    EXPECT_EQ(scenes.FindObjectOfType<Marker>(), &persistentMarker);
    EXPECT_THAT(scenes.FindObjectsOfType<Marker>(), ElementsAre(&persistentMarker, &sceneFirst));
    EXPECT_THAT(scenes.FindObjectsOfType<Marker>(true), ElementsAre(&persistentMarker, &sceneFirst, &hiddenMarker));

    scenes.Destroy(persistent);  // marked now, destroyed at the end of the frame
    EXPECT_EQ(scenes.FindObjectOfType<Marker>(), &sceneFirst);
    // No frame runs between the two Destroy calls and the finds, so being marked is already enough
    // to be left out.
    scenes.Destroy(sceneFirst);
    EXPECT_EQ(scenes.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(scenes.Find("persistent"), nullptr);
}

TEST_F(SceneManagerTest, SceneLoadedSeesSingletonDuplicateGoneByFrameEnd) {
    // A component that, like the game's scene singletons, gives way when one already exists.
    struct Single : Component {
        void Awake() override {
            for (Single* s : GetSceneManager().FindObjectsOfType<Single>()) {
                // The search may return this component too; without the comparison it would take
                // itself for an earlier one and remove itself.
                if (s != this) {
                    GetSceneManager().Destroy(GetSceneObject());
                    // Leaves before the call below, which would move the object just marked for
                    // destruction into the persistent scene.
                    return;
                }
            }
            GetSceneManager().DontDestroyOnLoad(GetSceneObject());
        }
    };
    scenes.RegisterScene("WithSingle", [](Scene& s) { s.CreateObject("single").AddComponent<Single>(); });
    scenes.LoadScene("WithSingle");
    engine.StepFrame();
    Single* first = scenes.FindObjectOfType<Single>();
    ASSERT_NE(first, nullptr);
    scenes.LoadScene("WithSingle");
    engine.StepFrame();
    EXPECT_THAT(scenes.FindObjectsOfType<Single>(true), ElementsAre(first));
    // Nothing is left in the scene: the first object moved to the persistent scene, and the
    // duplicate, marked in Awake during the load, was destroyed within the same frame step.
    EXPECT_EQ(scenes.ActiveScene().ObjectCount(), 0u);
}

TEST_F(SceneManagerTest, FocusAndPauseReachLiveActiveComponentsInTheEventsPhase) {
    SceneObject& off = scenes.CreateObject("off");
    off.AddComponent<Tracer>(journal);
    off.SetActive(false);
    platform.QueueFocus(false);
    platform.QueuePause(true);
    // Queued events take effect only when a frame processes them, so the flag has not changed yet.
    EXPECT_TRUE(engine.GetApplication().IsFocused());
    engine.StepFrame();
    EXPECT_FALSE(engine.GetApplication().IsFocused());
    EXPECT_TRUE(engine.GetApplication().IsPaused());
    // The entry for "off" comes from SetActive above, not from the events, which skip inactive
    // objects. Focus and pause arrive in the order they were queued.
    EXPECT_THAT(journal, ElementsAre("off.OnDisable", "menuItem.Focus(false)", "menuItem.Pause(true)"));
}

}  // namespace
}  // namespace bopper
