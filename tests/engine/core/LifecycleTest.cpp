// Component life cycle: when each hook runs, in which order, and what survives destruction.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Writes "<object>.<hook>" for every hook, and runs an optional action in Update.
class Probe : public Component {
public:
    // Only the address of the journal is kept, so the journal must outlive the probe, including
    // the OnDestroy that runs while an engine is torn down.
    explicit Probe(Journal& journal) : _journal(&journal) {}
    // May be left empty. It can be set after AddComponent returns, since the first Update comes
    // with a later frame step.
    std::function<void()> onUpdate;
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counting and noting come before the action, so an action that throws or destroys
        // something still leaves its own "Update" entry ahead of whatever it causes.
        ++updates;
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Entries carry the object's name and not the component's, so probes in one test need objects
    // with different names to be told apart.
    void Note(const char* hook) { _journal->push_back(GetSceneObject().Name() + "." + hook); }
    Journal* _journal;
};

// Overrides no hook and writes nothing to the journal; it serves as a second component type for
// lookups and removal.
class Other : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    // Declared before the engine: the engine's teardown still writes to it.
    Journal journal;
    LogCapture log;
    // The engine is built on this platform, so it is declared first and destroyed after the
    // engine.
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();

    // The journal already holds Awake and OnEnable when this returns, unless the parent is
    // inactive. Without a parent the object becomes a root of the active scene.
    Probe& AddProbe(const std::string& name, SceneObject* parent = nullptr) {
        return scenes.CreateObject(name, parent).AddComponent<Probe>(journal);
    }
};

// Awake and OnEnable run inside AddComponent, before any frame. Start waits for the next frame,
// comes just ahead of the first Update and is not repeated in the second frame.
TEST_F(LifecycleTest, AwakeAndEnableAtAddStartBeforeFirstUpdate) {
    AddProbe("a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
    journal.clear();
    engine.StepFrame();
    engine.StepFrame();
    EXPECT_THAT(journal, ElementsAre("a.Start", "a.Update", "a.Update"));
}

// The order follows the creation of the components, not of the objects or the hierarchy: object p
// is older than b, yet b updates first because its probe was added first.
TEST_F(LifecycleTest, UpdatesRunInCreationOrderAcrossObjects) {
    SceneObject& parent = scenes.CreateObject("p");
    AddProbe("b");
    parent.AddComponent<Probe>(journal);  // p's probe is newer than b's
    AddProbe("c", &parent);
    // This frame uses up the Start calls, so the one after the clear records nothing but updates.
    engine.StepFrame();
    journal.clear();
    engine.StepFrame();
    EXPECT_THAT(journal, ElementsAre("b.Update", "p.Update", "c.Update"));
}

// Under an inactive parent the hooks are postponed, not lost. SetActive(true) runs Awake and
// OnEnable before it returns, and Start follows in the next frame.
TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    SceneObject& parent = scenes.CreateObject("p");
    parent.SetActive(false);
    Probe& child = AddProbe("c", &parent);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(child.GetSceneObject().IsActiveInHierarchy());
    engine.StepFrame();
    EXPECT_THAT(journal, IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));
    engine.StepFrame();
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update"));
}

// SetEnabled calls its hook at once, without waiting for a frame. The three frames in between add
// no entry, and enabling again brings no second Start.
TEST_F(LifecycleTest, DisabledIsNotUpdatedAndResumesWhenEnabled) {
    Probe& a = AddProbe("a");
    engine.StepFrame();
    journal.clear();
    a.SetEnabled(false);
    EXPECT_FALSE(a.IsActiveAndEnabled());
    engine.RunFrames(3);
    a.SetEnabled(true);
    engine.StepFrame();
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnEnable", "a.Update"));
}

// A component is active only while its own object and all ancestors are on. The leaf goes off with
// mid, so switching root off and on changes nothing for it and calls no hooks; only mid brings it
// back. That is why OnDisable appears once.
TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtree) {
    SceneObject& root = scenes.CreateObject("root");
    SceneObject& mid = root.CreateChild("mid");
    Probe& leaf = AddProbe("leaf", &mid);
    mid.SetActive(false);
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_FALSE(leaf.IsActiveAndEnabled());  // mid itself is still off
    mid.SetActive(true);
    EXPECT_TRUE(leaf.IsActiveAndEnabled());
    EXPECT_THAT(journal, ElementsAre("leaf.Awake", "leaf.OnEnable", "leaf.OnDisable", "leaf.OnEnable"));
}

// The new probe wakes in the middle of a's Update but gets no Update in that frame. In the next
// frame its Start runs before a's Update, so pending starts come ahead of the updates even for the
// newest component.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameWithoutEarlyUpdate) {
    Probe& a = AddProbe("a");
    Probe* added = nullptr;
    a.onUpdate = [&] {
        // The action runs again in the second frame; the check keeps it from creating another
        // object.
        if (!added) added = &scenes.CreateObject("late").AddComponent<Probe>(journal);
    };
    journal.clear();
    engine.StepFrame();
    EXPECT_EQ(added->updates, 0);
    engine.StepFrame();
    EXPECT_THAT(journal, ElementsAre("a.Start", "a.Update", "late.Awake", "late.OnEnable", "late.Start", "a.Update",
                                     "late.Update"));
}

TEST_F(LifecycleTest, DeferredDestroyRunsHooksAtEndOfFrameChildrenIncluded) {
    Probe& parent = AddProbe("p");
    Probe& child = AddProbe("c", &parent.GetSceneObject());
    // Tokens are taken while the objects live, because the references dangle after the destroying
    // frame and only a token can still be asked.
    const LivenessToken parentToken = parent.GetSceneObject().Token();
    const LivenessToken childToken = child.Token();
    engine.StepFrame();
    journal.clear();

    // The probe destroys its own object from within its own action. This works because Destroy
    // only marks: an immediate destruction would release the function while it is still running.
    parent.onUpdate = [&] { scenes.Destroy(parent.GetSceneObject()); };
    engine.StepFrame();
    // Marked at once, still updated this frame, destroyed after it.
    EXPECT_THAT(journal, ElementsAre("p.Update", "c.Update", "p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"));
    EXPECT_FALSE(parentToken.IsAlive());
    EXPECT_FALSE(childToken.IsAlive());
    EXPECT_EQ(scenes.ActiveScene().ObjectCount(), 0u);
}

// Because a updates before b, b is gone before its turn and has no Update entry. Its OnDisable and
// OnDestroy run inside the call, not at the end of the frame.
TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheRestOfItsFrame) {
    Probe& a = AddProbe("a");
    Probe& b = AddProbe("b");
    engine.StepFrame();
    journal.clear();
    // The flag lives in the stored lambda and keeps its value between calls. Without it the second
    // frame would use b after its destruction.
    a.onUpdate = [&, once = true]() mutable {
        if (once) scenes.DestroyImmediate(b.GetSceneObject());
        once = false;
    };
    engine.StepFrame();
    engine.StepFrame();
    EXPECT_THAT(journal, ElementsAre("a.Update", "b.OnDisable", "b.OnDestroy", "a.Update"));
}

// Removing one component runs its two closing hooks at once and leaves its object and the sibling
// component in place.
TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject& o = scenes.CreateObject("o");
    Probe& p = o.AddComponent<Probe>(journal);
    o.AddComponent<Other>();
    scenes.DestroyImmediate(p);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_NE(o.GetComponent<Other>(), nullptr);
    EXPECT_TRUE(o.IsAlive());
    EXPECT_THAT(journal, ElementsAre("o.Awake", "o.OnEnable", "o.OnDisable", "o.OnDestroy"));
}

// OnDestroy is the counterpart of Awake: a component that never woke has nothing to undo, so no
// hook at all is called.
TEST_F(LifecycleTest, NeverActivatedComponentGetsNoOnDestroy) {
    SceneObject& o = scenes.CreateObject("o");
    o.SetActive(false);
    o.AddComponent<Probe>(journal);
    scenes.DestroyImmediate(o);
    EXPECT_THAT(journal, IsEmpty());
}

// The exception is caught around the single hook, so b still updates in the same frame. The
// thrower is not switched off either: two frames give two entries, each naming the component type,
// the object, the hook and the exception's text.
TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    Probe& a = AddProbe("thrower");
    Probe& b = AddProbe("b");
    a.onUpdate = [] { throw std::runtime_error("boom"); };
    engine.RunFrames(2);
    EXPECT_EQ(b.updates, 2);
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Exception, "Probe on 'thrower' | Update | boom"));
}

// The sum shows which calls arrived: 1 once despite the double Add, then 10 while the object is
// only marked, and not the 100, giving 11. The dead entry is skipped but stays in the list, so the
// count is still 1.
TEST_F(LifecycleTest, ListenerOfADestroyedComponentIsSkipped) {
    struct Counter : Component {
        explicit Counter(int& calls) : calls(&calls) {}
        int* calls;
        void Hit(int by) { *calls += by; }
    };
    int calls = 0;
    SceneObject& o = scenes.CreateObject("o");
    Counter& counter = o.AddComponent<Counter>(calls);
    ListenerList<void(int)> list;
    list.Add(counter.Listener<&Counter::Hit>());
    list.Add(counter.Listener<&Counter::Hit>());  // the same listener: registered once
    list.Invoke(1);
    scenes.Destroy(o);
    list.Invoke(10);  // only marked so far: still alive
    engine.StepFrame();
    list.Invoke(100);  // memory released at the end of that frame: a call would be a crash
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(list.Count(), 1u);
}

// Searches among children pass over inactive branches unless told otherwise, while FindChild
// follows its slash-separated path through them. An object may hold several components of one
// type, and asking for the base class finds them too.
TEST_F(LifecycleTest, GetComponentFamily) {
    SceneObject& root = scenes.CreateObject("root");
    SceneObject& hidden = root.CreateChild("hidden");
    hidden.SetActive(false);
    Other& deep = hidden.CreateChild("deep").AddComponent<Other>();
    EXPECT_EQ(root.GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Other>(true), &deep);
    root.AddComponent<Other>();
    root.AddComponent<Other>();
    EXPECT_EQ(root.GetComponents<Other>().size(), 2u);
    EXPECT_EQ(root.GetComponents<Component>().size(), 2u);
    EXPECT_EQ(root.FindChild("hidden/deep"), &deep.GetSceneObject());
    EXPECT_EQ(root.FindChild("hidden/nothing"), nullptr);
}

// An object cannot become its own parent or the child of its descendant, as either would close a
// loop in the tree. Each attempt logs one error and leaves the parents as they were.
TEST_F(LifecycleTest, ReparentingIntoOwnSubtreeIsRefused) {
    SceneObject& a = scenes.CreateObject("a");
    SceneObject& b = a.CreateChild("b");
    b.SetParent(&b);
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    Probe& p = AddProbe("p");
    SceneObject& off = scenes.CreateObject("off");
    off.SetActive(false);
    p.GetSceneObject().SetParent(&off);
    EXPECT_FALSE(p.IsActiveAndEnabled());
    p.GetSceneObject().SetParent(nullptr);
    EXPECT_TRUE(p.IsActiveAndEnabled());
    // The roots are "off" and "p": a null parent puts the object back among the roots of the
    // active scene.
    EXPECT_EQ(scenes.ActiveScene().RootObjects().size(), 2u);
}

TEST_F(LifecycleTest, EngineShutdownDestroysEverythingWithHooks) {
    // Lives outside the block because the local engine writes its last entries while being
    // destroyed at the closing brace.
    Journal shutdown;
    {
        Engine local;
        local.GetSceneManager().CreateObject("x").AddComponent<Probe>(shutdown);
        EXPECT_EQ(Engine::Current(), &local);
    }
    // Engines nest: the newer one is current while it lives, and its destruction hands the place
    // back to the fixture's engine.
    EXPECT_EQ(Engine::Current(), &engine);
    EXPECT_THAT(shutdown, ElementsAre("x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"));
}

}  // namespace
}  // namespace bopper
