// The object pool on a headless engine: taking, returning and reuse, warm-up, copies destroyed
// elsewhere, parents, delayed returns through the scheduler, and a warm pool's steady state.
#include "AllocationCounter.h"
#include "corelib/Async.h"
#include "corelib/EasyPool.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace com::vellum {
namespace {

using bopper::Engine;
using bopper::LogCapture;
using bopper::LogLevel;
using bopper::SceneObject;
using ::testing::ElementsAre;

// Drives an object pool through its static Get and Return calls on a headless engine, with Arrow
// as a marker component on each copy that the shared template makes. The Rig builds the pool
// component on an inactive host, configures it and then activates it, since the pools are
// registered when the component wakes. Copies move from the template to the caller and back into a
// queue of idle objects, and the created counts show whether a take reused one or made a new one.
// Delayed returns depend on the engine's clock, so those tests step frames up to chosen times.
class Arrow : public bopper::Component {};

// An engine, a template whose copies carry an Arrow, and a pool component configured before it wakes.
struct Rig {
    Engine engine;
    bopper::SceneManager& scenes = engine.GetSceneManager();
    // The maker captures `this` to reach `scenes`, so a Rig must stay where it was built, and
    // copies of this Prefab must not be used after it is gone.
    EasyPool::Prefab arrow{"Arrow", [this](SceneObject* parent) {
                               SceneObject& copy = scenes.CreateObject("Arrow", parent);
                               copy.AddComponent<Arrow>();
                               return &copy;
                           }};

    EasyPool& MakePool(const std::function<void(EasyPool&)>& configure = {}) {
        SceneObject& host = scenes.CreateObject("Pool");
        // An active host would wake the component inside AddComponent, before `configure` has run,
        // and the pools listed there would come too late to be registered.
        host.SetActive(false);
        EasyPool& pool = host.AddComponent<EasyPool>();
        if (configure) configure(pool);
        host.SetActive(true);
        return pool;
    }
    // A pool "Lane" whose objects are activated when taken and deactivated when returned.
    EasyPool& MakeLanePool(SceneObject* defaultParent = nullptr) {
        return MakePool([&](EasyPool& pool) {
            EasyPool::Pool lane;
            // The pool's id differs from the template's name, so its objects are still called
            // "Arrow", which is the name that log messages about them show.
            lane.poolId = "Lane";
            lane.prefab = arrow;
            lane.defaultParent = defaultParent;
            lane.autoActive = true;
            pool.prebuiltPools.push_back(std::move(lane));
        });
    }
    // Counts the queue as it stands, including handles to copies destroyed elsewhere that no call
    // has dropped yet. The id must belong to a registered pool, as the result of GetPool is not
    // checked.
    std::size_t Idle(EasyPool& pool, std::string_view id) { return pool.GetPool(id)->lstPrefab.Count(); }
    double Now() const { return engine.GetTime().realtimeSinceStartup; }
    // Steps whole frames, so it may end up to one frame late. The small tolerance keeps a rounding
    // error in the clock from costing an extra frame.
    void RunUntil(double seconds) {
        while (Now() < seconds - 1e-9) engine.StepFrame();
    }
};

TEST(EasyPool, AnEmptyPoolGrowsByOneCopyPerTakeAndAWarmOneReusesOldestFirst) {
    Rig rig;
    EasyPool& pool = rig.MakePool([&](EasyPool& p) { p.prefabs.push_back(rig.arrow); });
    SceneObject* a = EasyPool::Get("Arrow");
    SceneObject* b = EasyPool::Get("Arrow");
    SceneObject* c = EasyPool::Get("Arrow");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(pool.CreatedCount(), 3u);
    // Returned in the order b, c, a and expected back in the same order. A stack would hand out a
    // first.
    EasyPool::Return(b);
    EasyPool::Return(c);
    EasyPool::Return(a);
    std::vector<SceneObject*> again{EasyPool::Get("Arrow"), EasyPool::Get("Arrow"), EasyPool::Get("Arrow")};
    EXPECT_THAT(again, ElementsAre(b, c, a));
    EXPECT_EQ(pool.CreatedCount(), 3u);
    EXPECT_EQ(pool.GetPool("Arrow")->createdCount, 3u);
}

TEST(EasyPool, AddObjectWarmsAPoolSoTakingMakesNothing) {
    Rig rig;
    EasyPool& pool = rig.MakePool([&](EasyPool& p) { p.prefabs.push_back(rig.arrow); });
    pool.AddObject("Arrow", 4);
    // Zero, a negative count and an unknown id must all make nothing, which is why the total below
    // is still 4.
    pool.AddObject("Arrow", 0);
    pool.AddObject("Arrow", -2);
    pool.AddObject("Nothing", 3);
    EXPECT_EQ(pool.CreatedCount(), 4u);
    for (int i = 0; i < 4; ++i) ASSERT_NE(EasyPool::Get("Arrow"), nullptr);
    EXPECT_EQ(pool.CreatedCount(), 4u);
    // The four warmed copies are all out by now, so this take has to make the fifth.
    EasyPool::Get("Arrow");
    EXPECT_EQ(pool.CreatedCount(), 5u);
}

TEST(EasyPool, CopiesDestroyedWhileIdleAreSkipped) {
    Rig rig;
    EasyPool& pool = rig.MakePool();
    SceneObject* older = EasyPool::Get(rig.arrow);
    SceneObject* younger = EasyPool::Get(rig.arrow);
    EasyPool::Return(older);
    EasyPool::Return(younger);
    // The pool is not told about this, so its queue still has the dead copy at the head. The take
    // has to step over it to `younger`, and the count of 2 shows that no replacement was made.
    rig.scenes.DestroyImmediate(*older);
    EXPECT_EQ(EasyPool::Get("Arrow"), younger);
    EXPECT_EQ(pool.CreatedCount(), 2u);

    EasyPool::Return(younger);
    rig.scenes.Destroy(*younger);  // pending until the frame ends: skipped all the same
    SceneObject* fresh = EasyPool::Get("Arrow");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, younger);
    EXPECT_EQ(pool.CreatedCount(), 3u);
}

TEST(EasyPool, CheckExistPoolIdDropsDestroyedCopiesFromTheHead) {
    Rig rig;
    EasyPool& pool = rig.MakePool([&](EasyPool& p) { p.prefabs.push_back(rig.arrow); });
    // The pool is registered but has no idle copy, and the answer is the same as for an unknown
    // id. This call asks whether something is ready to be taken; CheckExistPool asks whether the
    // pool is registered.
    EXPECT_FALSE(EasyPool::CheckExistPoolId("Arrow"));
    EXPECT_FALSE(EasyPool::CheckExistPoolId("Unknown"));
    pool.AddObject("Arrow", 2);
    EXPECT_TRUE(EasyPool::CheckExistPoolId("Arrow"));
    pool.CleanPool();
    // Copies that CleanPool destroys may last until the end of the frame, so one frame passes
    // before the pool is looked at.
    rig.engine.StepFrame();
    EXPECT_TRUE(pool.CheckExistPool("Arrow"));
    EXPECT_FALSE(EasyPool::CheckExistPoolId("Arrow"));
    // The check on the line above is what emptied the queue: asking also removes the dead copies
    // it meets at the head.
    EXPECT_EQ(rig.Idle(pool, "Arrow"), 0u);
    EXPECT_NE(EasyPool::Get("Arrow"), nullptr);
    EXPECT_EQ(pool.CreatedCount(), 3u);
}

enum class Where { Caller, Default, TopLevel };

// One row of the parent table: what the caller and the pool offer, and which of them should win.
// `defaultDestroyed` matters only together with `poolHasDefault`.
struct ParentCase {
    const char* name;
    bool callerNamesParent;
    bool poolHasDefault;
    bool defaultDestroyed;
    Where expected;
};

class EasyPoolParent : public ::testing::TestWithParam<ParentCase> {};

TEST_P(EasyPoolParent, ATakenObjectGoesUnderTheRightParentKeepingItsLocalPlacement) {
    const ParentCase& c = GetParam();
    Rig rig;
    SceneObject& caller = rig.scenes.CreateObject("Caller");
    SceneObject& lanes = rig.scenes.CreateObject("Lanes");
    // The offset makes the two kinds of placement differ. If reparenting kept the world position,
    // the local one would change by 5 under this parent and the last check would fail.
    lanes.GetTransform().localPosition = {5.0f, 0.0f, 0.0f};
    rig.MakeLanePool(c.poolHasDefault ? &lanes : nullptr);
    // Destroyed only after the pool has stored it as its default, so the pool must notice by
    // itself that the parent is gone.
    if (c.defaultDestroyed) rig.scenes.DestroyImmediate(lanes);

    // The first take puts the object under the caller, so in the other cases the second take
    // really has to move it. The ASSERT on the same pointer ensures that a reused object is
    // tested, not a new one.
    SceneObject* go = EasyPool::Get("Lane", &caller);
    go->GetTransform().localPosition = {1.0f, 2.0f, 3.0f};
    EasyPool::Return(go);
    ASSERT_EQ(EasyPool::Get("Lane", c.callerNamesParent ? &caller : nullptr), go);

    SceneObject* expected = c.expected == Where::Caller ? &caller : c.expected == Where::Default ? &lanes : nullptr;
    EXPECT_EQ(go->Parent(), expected);
    EXPECT_EQ(go->GetTransform().localPosition, (bopper::Vector3{1.0f, 2.0f, 3.0f}));
}

INSTANTIATE_TEST_SUITE_P(Parents, EasyPoolParent,
                         ::testing::Values(ParentCase{"CallersParentFirst", true, true, false, Where::Caller},
                                           ParentCase{"PoolDefault", false, true, false, Where::Default},
                                           ParentCase{"TopLevelWithoutDefault", false, false, false, Where::TopLevel},
                                           ParentCase{"TopLevelWhenDefaultIsGone", false, true, true,
                                                      Where::TopLevel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EasyPool, OnlyConfiguredPoolsActivateAndDeactivate) {
    Rig rig;
    EasyPool& pool = rig.MakeLanePool();
    SceneObject* lane = EasyPool::Get("Lane");
    EXPECT_TRUE(lane->IsActiveSelf());
    EasyPool::Return(lane);
    EXPECT_FALSE(lane->IsActiveSelf());
    EXPECT_TRUE(EasyPool::Get("Lane")->IsActiveSelf());

    SceneObject* made = EasyPool::Get(rig.arrow);  // a pool made from the template
    made->SetActive(false);
    EasyPool::Return(made);
    made->SetActive(true);
    EXPECT_EQ(EasyPool::Get(rig.arrow), made);
    EXPECT_TRUE(made->IsActiveSelf());
    // This pool was made from the template and has no autoActive, so returning an active object
    // leaves it active, unlike the lane above.
    EasyPool::Return(made);
    EXPECT_TRUE(made->IsActiveSelf());
    EXPECT_EQ(EasyPool::GetId(rig.arrow), "Arrow");
    EXPECT_EQ(rig.Idle(pool, "Arrow"), 1u);
}

TEST(EasyPool, ADelayedReturnWaitsForTheSchedulerAndALaterOneReplacesIt) {
    Rig rig;
    EasyPool& pool = rig.MakeLanePool();
    SceneObject* go = EasyPool::Get("Lane");
    EasyPool::Return(go, 0.5);
    rig.RunUntil(0.25);
    EXPECT_TRUE(go->IsActiveSelf());
    // Replaces the return due at 0.5. The check at 0.7 lies between the two due times, so it fails
    // if the first is still in force; by 0.8 the second must have run.
    EasyPool::Return(go, 0.5);  // now due at 0.75
    rig.RunUntil(0.7);
    EXPECT_TRUE(go->IsActiveSelf());
    EXPECT_EQ(rig.Idle(pool, "Lane"), 0u);
    rig.RunUntil(0.8);
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_EQ(rig.Idle(pool, "Lane"), 1u);
}

TEST(EasyPool, APendingDelayedReturnDoesNothingOnceTheObjectIsTakenAgain) {
    Rig rig;
    EasyPool& pool = rig.MakeLanePool();
    SceneObject* go = EasyPool::Get("Lane");
    EasyPool::Return(go, 0.5);
    // Returned at once while the delayed return is still pending, then taken again. When 0.5
    // passes, the old timer must not pull the object away from its new user.
    EasyPool::Return(go);
    ASSERT_EQ(EasyPool::Get("Lane"), go);
    rig.RunUntil(1.0);
    EXPECT_TRUE(go->IsActiveSelf());
    EXPECT_EQ(rig.Idle(pool, "Lane"), 0u);
}

TEST(EasyPool, ReturnsOfObjectsNotHandedOutOrAlreadyIdleAreIgnored) {
    Rig rig;
    LogCapture log;
    EasyPool& pool = rig.MakeLanePool();
    SceneObject& stranger = rig.scenes.CreateObject("Stranger");
    EasyPool::Return(&stranger);
    EasyPool::Return(nullptr);
    pool.AddObject("Lane", 1);  // idle, never handed out
    SceneObject* idle = pool.GetPool("Lane")->lstPrefab.Front().Get();
    // An idle copy that was never handed out is ignored silently, like the stranger and the null.
    // Only the second return of an object that was once taken warns, further down.
    EasyPool::Return(idle);
    EXPECT_TRUE(stranger.IsActiveSelf());
    EXPECT_EQ(rig.Idle(pool, "Lane"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    SceneObject* go = EasyPool::Get("Lane");
    EasyPool::Return(go);
    EasyPool::Return(go);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[EasyPool] | Return | 'Arrow' is already idle in its pool; ignored"));
    EXPECT_EQ(rig.Idle(pool, "Lane"), 1u);
    EXPECT_EQ(EasyPool::Get("Lane"), go);
    // Had the double return queued the object twice, this take would give it to a second user
    // while the first still holds it.
    EXPECT_NE(EasyPool::Get("Lane"), go);
}

TEST(EasyPool, StaticOperationsNeedALivePoolComponent) {
    Rig rig;
    EasyPool::Prefab sample = rig.arrow;
    EXPECT_EQ(EasyPool::Get(sample), nullptr);
    EasyPool& pool = rig.MakePool();
    SceneObject* go = EasyPool::Get(sample);
    ASSERT_NE(go, nullptr);
    EXPECT_NE(EasyPool::Get<Arrow>("Arrow"), nullptr);
    EXPECT_EQ(EasyPool::Get<Arrow>("Unknown"), nullptr);
    rig.scenes.DestroyImmediate(pool.GetSceneObject());
    EXPECT_EQ(EasyPool::Instance(), nullptr);
    EXPECT_EQ(EasyPool::Get("Arrow"), nullptr);
    // With no live component the static calls give null or false, and a return of an object that
    // is still out does nothing.
    EasyPool::Return(go);
    EXPECT_FALSE(EasyPool::CheckExistPoolId("Arrow"));
}

TEST(EasyPool, AConfiguredIdListedTwiceIsAnErrorAndTheRestStillRegister) {
    Rig rig;
    LogCapture log;
    EasyPool& pool = rig.MakePool([&](EasyPool& p) {
        for (const char* id : {"A", "B", "A", "C"}) {
            EasyPool::Pool configured;
            configured.poolId = id;
            // Marks the two "A" entries apart: the first finds the list empty and gets true, the
            // second gets false. The flag read later therefore shows which of them was registered.
            configured.autoActive = std::string(id) != "A" || p.prebuiltPools.empty();
            p.prebuiltPools.push_back(std::move(configured));
        }
    });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[EasyPool] | InitPool | the pool id 'A' is configured twice; the later pool is skipped"));
    EXPECT_TRUE(pool.CheckExistPool("B"));
    EXPECT_TRUE(pool.CheckExistPool("C"));
    EXPECT_TRUE(pool.GetPool("A")->autoActive);  // the first one
    // A pool without a template hands out nothing until it is filled.
    EXPECT_EQ(EasyPool::Get("A"), nullptr);
    // Initialising again leaves two errors in total, so the ids registered by the first pass do
    // not each add one of their own.
    pool.internal_Init();
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(EasyPool, ATemplateThatMakesNothingIsReported) {
    Rig rig;
    LogCapture log;
    EasyPool& pool = rig.MakePool();
    EXPECT_EQ(EasyPool::Get(EasyPool::Prefab{"Broken", [](SceneObject*) -> SceneObject* { return nullptr; }}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[EasyPool] | AddObject | 'Broken': the template made no object"));
    // A template without a maker is refused when it is added, whereas one whose maker returns null
    // is found out only when a copy is wanted.
    pool.AddPool(EasyPool::Prefab{"Empty", nullptr});
    EXPECT_FALSE(pool.CheckExistPool("Empty"));
    EXPECT_EQ(pool.CreatedCount(), 0u);
}

TEST(EasyPool, AWarmPoolWithDelayedReturnsAllocatesNothingPerFrame) {
    Rig rig;
    EasyPool& pool = rig.MakeLanePool();
    std::vector<SceneObject*> taken;
    // Reserved up front, and clear() keeps the capacity, so the test's own vector never allocates
    // while the counter runs.
    taken.reserve(16);
    auto round = [&] {
        for (int i = 0; i < 16; ++i) taken.push_back(EasyPool::Get("Lane"));
        for (SceneObject* go : taken) EasyPool::Return(go, 0.05);
        taken.clear();
        // Six frames are about 0.1 s, longer than the 0.05 s delay, so all 16 objects are idle
        // again before the next round takes them.
        rig.engine.RunFrames(6);
    };
    // The first rounds create the copies and let the pool's and scheduler's storage grow to its
    // working size. Only after that can a round be expected to allocate nothing.
    for (int i = 0; i < 3; ++i) round();
    const std::size_t created = pool.CreatedCount();
    testing::StartCountingAllocations();
    // 64 characters are too many for the string's inner buffer, so exactly one allocation is due.
    // Without this proof, a counter that sees nothing would make the zero below meaningless.
    std::string probe(64, 'x');  // the counter sees allocations
    ASSERT_EQ(testing::StopCountingAllocations(), 1u);
    EXPECT_EQ(probe.size(), 64u);
    testing::StartCountingAllocations();
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(testing::StopCountingAllocations(), 0u);
    EXPECT_EQ(pool.CreatedCount(), created);
    EXPECT_EQ(rig.Idle(pool, "Lane"), 16u);
}

}  // namespace
}  // namespace com::vellum
