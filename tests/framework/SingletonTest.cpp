// The singleton bases: creation on demand, duplicates, persistence across loads.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "framework/ComponentSingleton.h"
#include "framework/Singleton.h"
#include "framework/SingletonMono.h"

#include <gtest/gtest.h>

namespace {

using bopper::Engine;
using bopper::LogCapture;
using bopper::LogLevel;

// Each test uses its own types: the singletons' statics live for the process.
class AnalyticManager : public ComponentSingleton<AnalyticManager> {
public:
    // Public so that the test can read them; the hooks that raise them stay protected, as in the
    // base.
    int awakened = 0, started = 0, destroyed = 0;

protected:
    void SingletonAwakened() override { ++awakened; }
    void SingletonStarted() override { ++started; }
    void SingletonDestroyed() override { ++destroyed; }
};

TEST(ComponentSingleton, CreatedOnDemandAndNeverAgainAfterItsDestruction) {
    Engine engine;
    // The engine has to exist already, because the object made on demand is placed in its scenes.
    AnalyticManager* manager = AnalyticManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetSceneObject().Name(), "__AnalyticManager (Singleton)");
    EXPECT_TRUE(manager->GetSceneObject().GetScene()->IsPersistent());
    EXPECT_EQ(AnalyticManager::Instance(), manager);
    EXPECT_TRUE(AnalyticManager::IsAwakened());
    // Waking has happened by the time Instance returns, but the start hook needs a frame. One step
    // is enough for it, and neither hook runs twice.
    engine.StepFrame();
    EXPECT_EQ(manager->started, 1);
    EXPECT_EQ(manager->awakened, 1);

    // The destruction is carried out by the following step, so the flag is checked only after it.
    engine.GetSceneManager().Destroy(manager->GetSceneObject());
    engine.StepFrame();
    EXPECT_TRUE(AnalyticManager::IsDestroyed());
    // Asking again after the destruction gives null and makes nothing, which the Find below
    // confirms. A caller must therefore be ready for null late in the program's life.
    EXPECT_EQ(AnalyticManager::Instance(), nullptr);
    EXPECT_EQ(engine.GetSceneManager().Find("__AnalyticManager (Singleton)"), nullptr);
}

// AnalyticManager cannot be used again here: the test above leaves it marked as destroyed, and its
// Instance would be null.
class Tracked : public ComponentSingleton<Tracked> {};

TEST(ComponentSingleton, DuplicateGivesUpItsComponentAndWarnsOnlyWithTraceOn) {
    Engine engine;
    LogCapture log;
    auto& scenes = engine.GetSceneManager();
    // A component added by hand claims the instance by itself; Instance has not been called before
    // this.
    Tracked& first = scenes.CreateObject("first").AddComponent<Tracked>();
    EXPECT_EQ(Tracked::Instance(), &first);

    auto& quiet = scenes.CreateObject("quiet");
    // The returned reference is not kept, because the duplicate component is gone after the next
    // step.
    quiet.AddComponent<Tracked>();
    engine.StepFrame();
    EXPECT_EQ(quiet.GetComponent<Tracked>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    auto& loud = scenes.CreateObject("loud");
    // The author's flag is set on the template before the component wakes; a subclass does so here.
    struct LoudTracked : Tracked {
        // It has to be set in the constructor: a flag written after AddComponent returns would
        // come too late for the check made on waking.
        LoudTracked() { PrintTrace = true; }
    };
    // LoudTracked derives from Tracked, so it shares the statics of ComponentSingleton<Tracked>
    // and counts as a duplicate of the first one.
    loud.AddComponent<LoudTracked>();
    engine.StepFrame();
    EXPECT_EQ(loud.GetComponent<Tracked>(), nullptr);
    EXPECT_NE(scenes.Find("loud"), nullptr);  // the object stays
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[TRACKED] Duplicated instance of Tracked found on loud"));
    EXPECT_EQ(Tracked::Instance(), &first);
}

class GlobalDataManager : public GFramework::Utils::SingletonMono<GlobalDataManager> {};
class ChildManager : public GFramework::Utils::SingletonMono<ChildManager> {};
class ScreenManager : public GFramework::GUI::SingletonMono<ScreenManager> {};

TEST(SingletonMono, FirstInstanceSurvivesLoadsAndLaterOnesLoseTheirObject) {
    Engine engine;
    auto& scenes = engine.GetSceneManager();
    // Both scenes build their own manager, so loading the second brings a duplicate up against the
    // one that survived from the first.
    scenes.RegisterScene("Entry", [](bopper::Scene& s) { s.CreateObject("Globals").AddComponent<GlobalDataManager>(); });
    scenes.RegisterScene("GamePlay", [](bopper::Scene& s) { s.CreateObject("Globals").AddComponent<GlobalDataManager>(); });
    EXPECT_EQ(GlobalDataManager::Instance(), nullptr);  // never creates one
    scenes.LoadScene("Entry");
    engine.StepFrame();
    GlobalDataManager* first = GlobalDataManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GlobalDataManager::instance(), first);

    scenes.LoadScene("GamePlay");
    engine.StepFrame();
    engine.StepFrame();
    EXPECT_EQ(GlobalDataManager::Instance(), first);
    EXPECT_EQ(scenes.FindObjectsOfType<GlobalDataManager>(true).size(), 1u);
    // The duplicate lost its whole object, not just the component as with ComponentSingleton, and
    // the survivor does not live in the loaded scene.
    EXPECT_EQ(scenes.ActiveScene().Find("Globals"), nullptr);
}

TEST(SingletonMono, InstanceUnderAParentDoesNotPersist) {
    Engine engine;
    auto& scenes = engine.GetSceneManager();
    scenes.RegisterScene("Entry", [](bopper::Scene& s) {
        auto& root = s.CreateObject("Root");
        // The parent makes the difference: only an object without one is carried over a load. This
        // manager goes away with Entry, and Instance falls back to null.
        s.CreateObject("Managers", &root).AddComponent<ChildManager>();
    });
    scenes.RegisterScene("Other", [](bopper::Scene&) {});
    scenes.LoadScene("Entry");
    engine.StepFrame();
    // Checked before the second load, so that the null afterwards can only be the load's doing.
    ASSERT_NE(ChildManager::Instance(), nullptr);
    scenes.LoadScene("Other");
    engine.StepFrame();
    EXPECT_EQ(ChildManager::Instance(), nullptr);
}

TEST(SingletonMono, TheScreenCopyKeepsItsOwnInstance) {
    Engine engine;
    auto& s = engine.GetSceneManager().CreateObject("Screens").AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::instance(), &s);
}

struct Counter {
    int value = 0;
};

// Both templates are given the same type, yet each namespace holds its own object: 3 written
// through Utils is read back through Utils, while the GUI one still has 0.
TEST(Singleton, OnePlainObjectPerCopy) {
    GFramework::Utils::Singleton<Counter>::Instance().value = 3;
    EXPECT_EQ(GFramework::Utils::Singleton<Counter>::instance().value, 3);
    EXPECT_EQ(GFramework::GUI::Singleton<Counter>::instance().value, 0);
}

}  // namespace
