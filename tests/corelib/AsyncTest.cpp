// The delayed-call scheduler on a headless engine: when calls run on the virtual clock, replacement
// and cancellation, calls made from other threads, and failing callbacks.
#include "corelib/Async.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace com::vellum {
namespace {

using bopper::Engine;
using bopper::HeadlessPlatform;
using bopper::LogCapture;
using bopper::LogLevel;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

// An engine on its own virtual clock; the scheduler is made at real time 0.
struct Rig {
    // Declared before the engine, which is built on it: members are made in this order and
    // destroyed in reverse, so the platform outlives the engine.
    HeadlessPlatform platform;
    Engine engine;

    explicit Rig(int fps = 60) : platform(fps), engine(platform) {}
    // The listener list is static and would carry over into the next test, where a listener could
    // reach locals of a test that has ended.
    ~Rig() { Async::onFrameUpdate.Clear(); }

    double Now() const { return engine.GetTime().realtimeSinceStartup; }
    // Steps whole frames and stops at the first one at or past the given time. The small tolerance
    // absorbs rounding in the summed frame times, which could otherwise cost one frame too many.
    void RunUntil(double seconds) {
        while (Now() < seconds - 1e-9) engine.StepFrame();
    }
};

// repeat counts the runs after the first, so 2 means three runs, and -1 means none at all. runs
// holds the expected times in seconds.
struct RepeatCase {
    const char* name;
    int fps;
    double delay;
    int repeat;
    double interval;
    bool speedUp;
    std::vector<double> runs;
};

class AsyncRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(AsyncRepeat, RunsAtTheFramesItIsDue) {
    const RepeatCase& c = GetParam();
    Rig rig(c.fps);
    std::vector<double> runs;
    // The chained settings apply before a frame is stepped, so the call cannot come due half
    // configured.
    Async::Call([&] { runs.push_back(rig.Now()); }, c.delay).Repeat(c.repeat, c.interval).AllowSpeedUp(c.speedUp);
    rig.RunUntil(4.0);
    // Pointwise compares the lengths too, so a missing or surplus run fails.
    EXPECT_THAT(runs, Pointwise(DoubleNear(1e-9), c.runs));
    EXPECT_EQ(Async::PendingCount(), 0u);
}

// At 7 fps frame k falls at k/7 s. After the run at 1.0 the next is due at 1.5 and happens at
// 11/7, about 1.571. Counted from that run the third is due at about 2.071 and waits for 15/7;
// counted from the due time it is due at 2.0, which is frame 14 exactly.
INSTANTIATE_TEST_SUITE_P(
    Timings, AsyncRepeat,
    ::testing::Values(RepeatCase{"OneShot", 60, 1.0, 0, 0.0, false, {1.0}},
                      RepeatCase{"NoDelayRunsOnTheFirstFrame", 60, 0.0, 0, 0.0, false, {1.0 / 60}},
                      RepeatCase{"NegativeDelayRunsOnTheFirstFrame", 60, -2.0, 0, 0.0, false, {1.0 / 60}},
                      RepeatCase{"TwoRepeatsHalfASecondApart", 60, 1.0, 2, 0.5, false, {1.0, 1.5, 2.0}},
                      // At 7 fps the intervals end between frames: each run counts from when it ran...
                      RepeatCase{"IntervalFromTheRun", 7, 1.0, 2, 0.5, false, {1.0, 11.0 / 7, 15.0 / 7}},
                      // ...or, sped up, from when it was due, catching up.
                      RepeatCase{"IntervalFromTheDueTime", 7, 1.0, 2, 0.5, true, {1.0, 11.0 / 7, 2.0}},
                      RepeatCase{"NegativeCountNeverRuns", 60, 0.5, -1, 0.0, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Async, ANewerCallWithTheSameIdReplacesThePendingOne) {
    Rig rig;
    std::vector<std::pair<char, double>> runs;
    Async::Call([&] { runs.emplace_back('a', rig.Now()); }, 1.0, "x");
    rig.RunUntil(0.5);
    // Made at 0.5 with a delay of 1.0, so it is due at 1.5; the replaced call would have run at
    // 1.0.
    Async::Call([&] { runs.emplace_back('b', rig.Now()); }, 1.0, "x");
    rig.RunUntil(3.0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 'b');
    EXPECT_DOUBLE_EQ(runs[0].second, 1.5);
}

TEST(Async, KillAndKillGroupRemoveCallsBeforeTheyRun) {
    Rig rig;
    std::vector<std::string> runs;
    // The returned callback holds its own copy of the text, since the parameter is gone by the
    // time the call runs.
    auto note = [&](std::string what) { return [&runs, what] { runs.push_back(what); }; };
    Async::Call(note("killed"), 1.0, "x");
    Async::Call(note("grouped"), 1.0).SetGroup("hud");
    Async::Call(note("grouped too"), 2.0, "y").SetGroup("hud");
    Async::Call(note("other group"), 1.0).SetGroup("stage");
    Async::Call(note("no group"), 1.0);
    rig.RunUntil(0.5);
    Async::Kill("x");
    Async::KillGroup("hud");
    // The id is released at once, without a frame in between, and killing by group reaches calls
    // with and without an id.
    EXPECT_FALSE(Async::Api()->GetById("y"));
    rig.RunUntil(3.0);
    // Both are due at 1.0, and the one made last runs first.
    EXPECT_THAT(runs, ElementsAre("no group", "other group"));
}

TEST(Async, CallsDueInTheSameFrameRunNewestFirst) {
    Rig rig;
    std::string order;
    Async::Call([&] { order += 'a'; }, 0.5);
    Async::Call([&] { order += 'b'; }, 0.0);
    Async::Call([&] { order += 'c'; }, 0.5);
    rig.RunUntil(1.0);
    // 'b' is due on the first frame. 'a' and 'c' share a later one, where the newer 'c' goes
    // first.
    EXPECT_EQ(order, "bca");
}

TEST(Async, AConditionHoldsBackTheCallUntilItIsTrue) {
    Rig rig;
    bool open = false;
    double ranAt = -1.0;
    auto cb = Async::Wait([&] { return open; }, [&] { ranAt = rig.Now(); }, 1.0);
    rig.RunUntil(2.0);
    // The delay of 1.0 has long passed; it is the condition that holds the call back now.
    EXPECT_TRUE(cb.isWaiting());
    rig.RunUntil(4.0);
    open = true;
    // No frame has run since the flag changed, so isWaiting follows the condition itself and not a
    // result kept from the last check.
    EXPECT_FALSE(cb.isWaiting());
    rig.engine.StepFrame();
    EXPECT_DOUBLE_EQ(ranAt, 4.0 + 1.0 / 60);
}

TEST(Async, RealTimeRunsWhileTheGameIsPaused) {
    Rig rig;
    rig.engine.GetTime().timeScale = 0.0;
    double ranAt = -1.0;
    Async::Call([&] { ranAt = rig.Now(); }, 1.0);
    rig.RunUntil(2.0);
    EXPECT_DOUBLE_EQ(ranAt, 1.0);
    // Game time stands still at time scale 0, while the delay above was measured in real time.
    EXPECT_DOUBLE_EQ(Async::GameTime(), 0.0);
}

TEST(Async, ARunCallStaysFiledUntilItsNextDueTime) {
    Rig rig;
    int runs = 0;
    auto cb = Async::Call([&] { ++runs; }, 0.0, "once");
    rig.engine.StepFrame();
    EXPECT_EQ(runs, 1);
    // The handle has two states: isAlive tells whether the call may still run, while the handle
    // itself tests true as long as the call is in the queue. A finished call is dead at once but
    // is removed, with its id, on the next frame.
    EXPECT_FALSE(cb.isAlive());
    EXPECT_EQ(Async::Api()->GetById("once"), cb);
    rig.engine.StepFrame();
    EXPECT_FALSE(cb);
    EXPECT_FALSE(Async::Api()->GetById("once"));
    EXPECT_EQ(runs, 1);
}

TEST(Async, AStoppedCallNeverRunsAndGoesWhenDue) {
    Rig rig;
    int runs = 0;
    auto cb = Async::Call([&] { ++runs; }, 1.0).Repeat(3, 0.1);
    cb.Stop();
    EXPECT_FALSE(cb.isAlive());
    rig.RunUntil(0.5);
    // Unlike Kill, Stop leaves the call in the queue. It goes when its due time of 1.0 comes
    // round, without running.
    EXPECT_TRUE(cb);
    rig.RunUntil(2.0);
    EXPECT_FALSE(cb);
    EXPECT_EQ(runs, 0);
}

TEST(Async, SetIdRefilesTheCallAndTheFormerHolderStaysQueued) {
    Rig rig;
    std::string runs;
    auto first = Async::Call([&] { runs += '1'; }, 1.0, "slot");
    auto second = Async::Call([&] { runs += '2'; }, 1.0);
    second.SetId("slot");
    EXPECT_EQ(Async::Api()->GetById("slot"), second);
    // The first call still reports its old id, but looking up "slot" now finds the second. Kill
    // therefore removes the second, and the first runs.
    EXPECT_EQ(first.Id(), "slot");
    Async::Kill("slot");
    rig.RunUntil(2.0);
    EXPECT_EQ(runs, "1");
}

TEST(Async, CallbacksMayKillAndMakeCallsDuringTheCheck) {
    Rig rig;
    std::string runs;
    Async::Call([&] { runs += 'o'; }, 0.0, "older");
    // Newer than "older" and due in the same frame, so it runs first and kills that call before
    // its turn: the check must cope with entries vanishing while it goes through them.
    Async::Call([&] {
        runs += 'n';
        Async::Kill("older");
        Async::Call([&] { runs += 'l'; }, 0.0);
    }, 0.0);
    rig.engine.StepFrame();
    EXPECT_EQ(runs, "n");  // the call made during the check waits for the next frame
    rig.engine.StepFrame();
    EXPECT_EQ(runs, "nl");
}

TEST(Async, FrameUpdateListenersRunBeforeTheQueue) {
    Rig rig;
    std::string order;
    auto listener = bopper::Delegate<void()>::FromCallable(&order, &order, [&] { order += 'u'; });
    Async::Call([&] { order += 'c'; }, 0.0);
    // Added after the call was made, so the order seen below does not come from the order of
    // registration.
    Async::onFrameUpdate.Add(listener);
    rig.engine.RunFrames(2);
    // Frame one gives "uc"; in frame two the one-shot call is done and just the listener runs.
    EXPECT_EQ(order, "ucu");
}

TEST(Async, AFailingCallbackIsLoggedAndTheQueueGoesOn) {
    Rig rig;
    LogCapture log;
    int runs = 0;
    Async::Call([&] { ++runs; }, 0.0).Repeat(1, 0.0);
    // Being newer, it throws before the counting call gets its turn in the first frame, so that
    // call must still be reached.
    Async::Call([] { throw std::runtime_error("boom"); }, 0.0);
    rig.engine.RunFrames(3);
    // One run plus one repeat at interval 0 takes frames one and two; the third frame would show a
    // run too many.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "[Async] | Call | a callback failed: boom"));
}

TEST(Async, AFailingConditionStopsItsCall) {
    Rig rig;
    LogCapture log;
    int asked = 0;
    int runs = 0;
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which is no condition.
    Async::Wait([&]() -> bool { ++asked; throw std::runtime_error("bad wait"); }, [&] { ++runs; }, 0.0);
    rig.engine.RunFrames(4);
    // Four frames but one question: the failure removes the call instead of being tried and logged
    // again each frame.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Async::PendingCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
}

TEST(Async, CallsMadeAndKilledOnOtherThreadsRunOnTheMainThread) {
    Rig rig;
    ASSERT_NE(Async::Api(), nullptr);  // made on the main thread first
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kThreads = 4;
    constexpr int kCalls = 400;
    std::atomic<int> ran{0};
    // A call that should have been killed or replaced adds 1000, and one run on the wrong thread
    // adds 1, so the total tells the two failures apart.
    std::atomic<int> offMain{0};
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                // Thread and index make the id unique, so threads never replace each other's calls
                // and each pass leaves exactly one to run.
                const std::string id = "t" + std::to_string(t) + "-" + std::to_string(i);
                // Due long after the test: only killing or replacing takes them out of the queue.
                Async::Call([&] { offMain += 1000; }, 1e6, id + "-killed");
                Async::Kill(id + "-killed");
                Async::Call([&] { offMain += 1000; }, 1e6, id);  // replaced by the next call
                Async::Call([&] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    ++ran;
                }, 0.0, id).SetGroup(i % 2 ? "odd" : "even");
            }
            // Raised after the thread's last call, so the loop below keeps stepping frames while
            // calls can still arrive.
            ++done;
        });
    }
    while (done < kThreads) rig.engine.StepFrame();  // frames run while the threads call
    for (auto& thread : threads) thread.join();
    // Calls queued after the last frame of the loop still need frames to run and then leave the
    // queue.
    rig.RunUntil(rig.Now() + 1.0);
    EXPECT_EQ(ran, kThreads * kCalls);
    EXPECT_EQ(offMain, 0);
    // The calls due at 1e6 s would still be counted here if killing or replacing had missed one.
    EXPECT_EQ(Async::PendingCount(), 0u);
}

TEST(Async, EmptyIdsAndASecondSchedulerAreRefusedWithWarnings) {
    Rig rig;
    LogCapture log;
    Async* api = Async::Api();
    ASSERT_NE(api, nullptr);
    Async::Kill("");
    EXPECT_FALSE(api->GetById(""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Kill Error - id should not be null or empty"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GetById Error - id should not be null or empty"));

    rig.engine.GetSceneManager().CreateObject("extra").AddComponent<Async>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Multiple Async found!!!"));
    rig.engine.StepFrame();
    EXPECT_EQ(Async::Api(), api);
    // The refused component is gone after one frame, while the object it was added to remains and
    // can be found.
    EXPECT_EQ(rig.engine.GetSceneManager().Find("extra")->GetComponent<Async>(), nullptr);
}

TEST(Async, TheSchedulerSurvivesSceneLoadsAndIsNotRemadeAfterItsDestruction) {
    Rig rig;
    auto& scenes = rig.engine.GetSceneManager();
    scenes.RegisterScene("Next", [](bopper::Scene&) {});
    int runs = 0;
    Async* api = Async::Api();
    // Still pending when the scene changes, so its run shows that the queue survives the load
    // along with the scheduler.
    Async::Call([&] { ++runs; }, 0.5);
    EXPECT_EQ(api->GetSceneObject().Name(), "~Async");
    scenes.LoadScene("Next");
    rig.RunUntil(1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Async::Api(), api);

    scenes.Destroy(api->GetSceneObject());
    // The destruction is checked after a frame has been stepped.
    rig.engine.StepFrame();
    EXPECT_TRUE(Async::IsDestroyed());
    EXPECT_EQ(Async::Api(), nullptr);
    // With the scheduler destroyed, Call returns an empty handle, and the lookup below shows that
    // it made no replacement object.
    EXPECT_FALSE(Async::Call([&] { ++runs; }, 0.0));
    EXPECT_EQ(scenes.Find("~Async"), nullptr);
}

TEST(Async, NothingIsScheduledWithoutAnEngine) {
    // A precondition: an engine left over from another test would let the calls below succeed.
    ASSERT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Async::Api(), nullptr);
    EXPECT_FALSE(Async::Call([] {}, 0.0));
    Rig rig;  // a later engine gets a scheduler of its own
    EXPECT_NE(Async::Api(), nullptr);
}

}  // namespace
}  // namespace com::vellum
