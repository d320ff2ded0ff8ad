// Routines started by components inside a headless engine: when each wait resumes, how they stop,
// and what a failing routine does to the frame.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/routine/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Where a routine was when it noted something: the frame, and whether that frame had rendered yet.
struct Mark {
    // The engine's frame count at that moment. It is 0 until the first frame runs, so a routine
    // started straight from a test body notes frame 0.
    std::int64_t frame;
    bool afterRender;
    friend bool operator==(const Mark&, const Mark&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Mark& m) {
        return os << "{" << m.frame << (m.afterRender ? ", after render}" : "}");
    }
};

// What the routines write to; it outlives the engine, so frames destroyed at shutdown may still touch it.
struct Notes {
    // Note reads through this without a check, so it must be set before a routine can note
    // anything. The rig's constructor, MoreNotes and the shutdown test each do so.
    const Time* time = nullptr;
    // The frame that last reached the render phase. The -1 matches no frame count, so a note made
    // before any frame has run reads as not rendered.
    std::int64_t renderedFrame = -1;
    std::vector<Mark> marks;
    int framesDestroyed = 0;

    // Compares the last rendered frame with the current one. In the Update of frame 3
    // renderedFrame is still 2, which gives {3, false}; once the render phase has stored 3, the
    // same call gives {3, true}.
    void Note() { marks.push_back({time->frameCount, renderedFrame == time->frameCount}); }
};

// Lives in a routine's frame and counts when that frame is destroyed (the routine ended or was stopped).
struct FrameGuard {
    // Not owned. The notes must outlive the routine frame, since the destructor writes through
    // this pointer.
    Notes* notes;
    ~FrameGuard() { ++notes->framesDestroyed; }
};

// A component with no behaviour of its own: a test puts its per-frame work in onUpdate, which runs
// in the Update phase and so before routines waiting for this frame resume.
class Host : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        // Many tests leave onUpdate empty, and calling an empty std::function throws.
        if (onUpdate) onUpdate();
    }
};

// Notes once before the wait and once after it, so a missing second mark means the wait never
// ended. The guard is built when the body starts running, so a routine that is created but never
// started counts no destroyed frame.
template <class W>
Routine NoteAround(Notes& n, W wait) {
    FrameGuard guard{&n};
    n.Note();
    co_await wait;
    n.Note();
}

// Awaits the same wait object twice, which shows that a second await waits anew instead of finding
// the first one already done. It has no guard, so it leaves framesDestroyed alone.
template <class W>
Routine NoteTwice(Notes& n, W wait) {
    n.Note();
    co_await wait;
    n.Note();
    co_await wait;
    n.Note();
}

// Has no end of its own, so its frame goes away only when something stops or destroys it. The wait
// comes before the note: started outside a frame, it has one mark for each frame run since.
Routine Forever(Notes& n) {
    FrameGuard guard{&n};
    for (;;) {
        co_await NextFrame{};
        n.Note();
    }
}

// With frames at 0 the loop body never runs, so the child notes and ends without suspending at
// all.
Routine Child(Notes& n, int frames) {
    FrameGuard guard{&n};
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    n.Note();
}

// Notes, hands over to the child, then notes again when the child has ended. Both routines hold a
// guard, so stopping the parent while it waits in the child adds 2 to framesDestroyed. Started in
// frame 3 with childFrames 2, the marks are 3 from the parent, 5 from the child and 5 from the
// parent again.
Routine Parent(Notes& n, int childFrames) {
    FrameGuard guard{&n};
    n.Note();
    co_await Child(n, childFrames);
    n.Note();
}

Routine ChildAtEndOfFrame(Notes& n) {
    co_await EndOfFrame{};
    n.Note();
}

// Started in frame 3 it leaves six marks: its own and Parent's in frame 3, Child's and Parent's
// second in frame 4, then ChildAtEndOfFrame's and its own last one after frame 4 has rendered.
// Nothing is lost between levels, as each caller goes on in the same phase its sub-routine ended
// in.
Routine NestedParent(Notes& n) {
    n.Note();
    co_await Parent(n, 1);  // a sub-routine that itself awaits one
    co_await ChildAtEndOfFrame(n);
    n.Note();
}

// With frames at 0 it throws in its first step, while StartRoutine is still on the stack. The
// guard is destroyed as the exception leaves the body, so a failed routine counts as a destroyed
// frame. The text behind what must stay valid until the throw; the tests pass literals.
Routine ThrowAfterFrames(Notes& n, int frames, const char* what) {
    FrameGuard guard{&n};
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    n.Note();
    throw std::runtime_error(what);
}

Routine CatchingParent(Notes& n) {
    try {
        co_await ThrowAfterFrames(n, 1, "caught below");
    } catch (const std::runtime_error&) {
        n.Note();
    }
    // The wait stands after the handler because C++ does not allow co_await inside a catch block.
    // It also shows that a routine which has caught an exception can go on waiting as usual.
    co_await NextFrame{};
    n.Note();
}

// Catches nothing, so the child's exception ends this routine as well: two guards are destroyed,
// for one failure.
Routine UncaughtFromChild(Notes& n) {
    FrameGuard guard{&n};
    co_await ThrowAfterFrames(n, 2, "from the child");
    n.Note();  // never reached
}

// A headless engine with one host component, whose render phase tells the notes when it has drawn.
struct Rig {
    // Declared before the engine: the engine's teardown destroys routine frames that write here.
    Notes notes;
    // A deque keeps references to its elements valid when emplace_back adds more. MoreNotes hands
    // out such references, and routine frames hold on to them; a vector would move the elements as
    // it grew.
    std::deque<Notes> moreNotes;
    LogCapture log;
    HeadlessPlatform platform;
    // Members are built in the order they are declared, so the platform exists before the engine
    // that takes it, and scenes and host can be initialised from the finished engine. Destruction
    // runs the other way, which leaves the log and the notes alive while the engine shuts down.
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();
    Host& host = scenes.CreateObject("host").AddComponent<Host>();

    Rig() {
        notes.time = &engine.GetTime();
        // Records the frame as drawn, which is what lets Note tell the two halves of a frame
        // apart. The callback captures this, so the rig has to stay where it was built.
        engine.renderPhase.Add(Delegate<void()>::FromCallable(
            this, nullptr, [this] { notes.renderedFrame = engine.GetTime().frameCount; }));
    }
    // More notes on the same clock, for a second routine; they live as long as the rig.
    Notes& MoreNotes() {
        Notes& n = moreNotes.emplace_back();
        n.time = notes.time;
        return n;
    }
};

// Inheriting the rig gives each test a new engine, host and log, and lets the test bodies use them
// by name.
class RoutineTest : public ::testing::Test, protected Rig {};

// Each routine is started in the Update of frame 3 and notes where it is before and after its waits.
struct WaitCase {
    const char* name;
    double timeScale;
    // A plain function pointer, so the lambdas in the table can capture nothing and get their
    // notes as an argument. They are not coroutines themselves; they call one and return its
    // Routine.
    Routine (*make)(Notes&);
    // The complete list of marks in order. A resume too many fails the case just as a missing one
    // does.
    std::vector<Mark> expected;
};

// Frames last 1/60 s, so the expected numbers can be worked out by hand. At scale 2, frame 3 is at
// scaled time 0.1; adding 0.5 gives 0.6, and 0.6 * 30 is frame 18. RealSeconds leaves the scale
// out: 0.05 + 0.5 = 0.55, which is frame 33.
const WaitCase kWaitCases[] = {
    {"NextFrame resumes in the next frame, not later in this one", 1.0,
     [](Notes& n) { return NoteTwice(n, NextFrame{}); },
     {{3, false}, {4, false}, {5, false}}},
    {"EndOfFrame resumes after this frame's render, then the next one's", 1.0,
     [](Notes& n) { return NoteTwice(n, EndOfFrame{}); },
     {{3, false}, {3, true}, {4, true}}},
    {"Seconds counts scaled time from the frame it was made in", 1.0,
     [](Notes& n) { return NoteAround(n, Seconds{0.5}); },  // 0.05 + 0.5 = 33 / 60
     {{3, false}, {33, false}}},
    {"Seconds is due in the frame it ends on, whatever the rounding", 1.0,
     [](Notes& n) { return NoteAround(n, Seconds{0.1}); },  // 3 / 60 + 0.1 comes out a hair above 9 / 60
     {{3, false}, {9, false}}},
    {"Seconds follows a faster scale", 2.0,
     [](Notes& n) { return NoteAround(n, Seconds{0.5}); },  // scaled time is n / 30
     {{3, false}, {18, false}}},
    {"Seconds does not move at scale 0", 0.0,
     [](Notes& n) { return NoteAround(n, Seconds{0.5}); },
     {{3, false}}},
    {"RealSeconds runs on at scale 0", 0.0,
     [](Notes& n) { return NoteAround(n, RealSeconds{0.5}); },
     {{3, false}, {33, false}}},
    {"Seconds of no time waits for the next frame", 1.0,
     [](Notes& n) { return NoteAround(n, Seconds{0.0}); },
     {{3, false}, {4, false}}},
    {"negative Seconds is a wait of no time", 1.0,
     [](Notes& n) { return NoteAround(n, Seconds{-2.0}); },
     {{3, false}, {4, false}}},
    {"NaN RealSeconds is a wait of no time", 1.0,
     [](Notes& n) { return NoteAround(n, RealSeconds{std::numeric_limits<double>::quiet_NaN()}); },
     {{3, false}, {4, false}}},
    {"Until resumes in the first frame its condition holds", 1.0,
     [](Notes& n) { return NoteAround(n, Until{[&n] { return n.time->frameCount >= 10; }}); },
     {{3, false}, {10, false}}},
    {"Until already true still waits for the next frame", 1.0,
     [](Notes& n) { return NoteAround(n, Until{[] { return true; }}); },
     {{3, false}, {4, false}}},
    {"a sub-routine runs inside its caller, which resumes when it ends", 1.0,
     [](Notes& n) { return Parent(n, 2); },
     {{3, false}, {5, false}, {5, false}}},
    {"a sub-routine with no wait ends at once", 1.0,
     [](Notes& n) { return Parent(n, 0); },
     {{3, false}, {3, false}, {3, false}}},
    {"sub-routines nest and keep their own waits", 1.0,
     [](Notes& n) { return NestedParent(n); },
     {{3, false}, {3, false}, {4, false}, {4, false}, {4, true}, {4, true}}},
    {"a sub-routine's exception can be caught by its caller", 1.0,
     [](Notes& n) { return CatchingParent(n); },
     {{4, false}, {4, false}, {5, false}}},
};

TEST(Routine, WaitsResumeWhereTheyPromise) {
    for (const WaitCase& c : kWaitCases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Set before the first frame, so the scale holds for the whole run and scaled time in
        // frame n is n / 60 times the scale.
        rig.engine.GetTime().timeScale = c.timeScale;
        rig.host.onUpdate = [&rig, make = c.make] {
            // The frame count equals 3 in a single Update, so the routine is started once.
            if (rig.engine.GetTime().frameCount == 3) rig.host.StartRoutine(make(rig.notes));
        };
        // Far beyond the latest expected mark, in frame 33. The case at scale 0 needs the long
        // run: its wait must still be pending after 117 more frames.
        rig.engine.RunFrames(120);
        EXPECT_THAT(rig.notes.marks, ElementsAreArray(c.expected));
        EXPECT_TRUE(rig.log.Lines().empty());
    }
}

TEST_F(RoutineTest, StartedOutsideAFrameRunsAtOnceAndResumesInTheFirstFrame) {
    // The first step runs inside StartRoutine, up to the first wait. That is why a mark for frame
    // 0 is there before the engine has run anything.
    host.StartRoutine(NoteTwice(notes, NextFrame{}));
    EXPECT_THAT(notes.marks, ElementsAre(Mark{0, false}));
    engine.RunFrames(2);
    EXPECT_THAT(notes.marks, ElementsAre(Mark{0, false}, Mark{1, false}, Mark{2, false}));
}

TEST_F(RoutineTest, SecondsWaitsOutAPauseThatRealSecondsIgnores) {
    Notes& real = MoreNotes();
    // Both waits start at 0.05 and last 0.5, which is 30 moving frames. Scaled time moves in
    // frames 4 to 13 (10 frames), stands still for 60, and needs 20 more from frame 74 on, which
    // ends in frame 93. Real time takes no notice and ends in frame 33.
    host.onUpdate = [&] {
        Time& t = engine.GetTime();
        if (t.frameCount == 3) {
            host.StartRoutine(NoteAround(notes, Seconds{0.5}));
            host.StartRoutine(NoteAround(real, RealSeconds{0.5}));
        }
        // A scale set in Update takes effect from the following frame: frame 13 itself has already
        // moved the clock, and frame 73 is the last one that does not.
        if (t.frameCount == 13) t.timeScale = 0.0;  // frames 14 to 73 do not move scaled time
        if (t.frameCount == 73) t.timeScale = 1.0;
    };
    engine.RunFrames(120);
    EXPECT_THAT(notes.marks, ElementsAre(Mark{3, false}, Mark{93, false}));
    EXPECT_THAT(real.marks, ElementsAre(Mark{3, false}, Mark{33, false}));
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
    const RoutineHandle a = host.StartRoutine(Forever(notes));
    Notes& other = MoreNotes();
    const RoutineHandle b = host.StartRoutine(Forever(other));
    engine.RunFrames(2);
    host.StopRoutine(a);
    EXPECT_FALSE(host.IsRoutineRunning(a));
    EXPECT_TRUE(host.IsRoutineRunning(b));
    EXPECT_EQ(notes.framesDestroyed, 1);  // stopping destroys the frame at once
    engine.RunFrames(2);
    // The stopped routine keeps its marks from frames 1 and 2, while the other one goes on to
    // frame 4.
    EXPECT_EQ(notes.marks.size(), 2u);
    EXPECT_EQ(other.marks.size(), 4u);
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponentIncludingSubRoutines) {
    Host& otherHost = scenes.CreateObject("other").AddComponent<Host>();
    Notes& others = MoreNotes();
    host.StartRoutine(Forever(notes));
    // A child of 100 frames is sure to be waiting still when StopAllRoutines comes, so the stop
    // has to reach a nested frame too.
    host.StartRoutine(Parent(notes, 100));
    otherHost.StartRoutine(Forever(others));
    engine.StepFrame();
    // Two marks by now: Parent's first, made at the start, and Forever's from frame 1. Any later
    // growth would mean a stopped routine had resumed.
    const std::size_t marks = notes.marks.size();
    host.StopAllRoutines();
    EXPECT_EQ(notes.framesDestroyed, 3);  // Forever, Parent and the Child it was waiting in
    engine.RunFrames(3);
    EXPECT_EQ(notes.marks.size(), marks);
    EXPECT_EQ(others.marks.size(), 4u);
    // The one left belongs to otherHost: stopping all of one component's routines does not touch
    // another's.
    EXPECT_EQ(engine.GetRoutines().LiveCount(), 1u);
}

// A frame's destructors run while StopAll walks the component's routines, and may change them.
TEST_F(RoutineTest, StopAllCopesWithFramesThatStopAndStartRoutinesAsTheyGo) {
    struct Meddler {
        Host* host;
        RoutineHandle* sibling;
        Host* elsewhere;
        Notes* notes;
        RoutineHandle* started;
        // Runs when the routine frame holding it is destroyed, so both calls re-enter the routine
        // system in the middle of StopAllRoutines.
        ~Meddler() {
            host->StopRoutine(*sibling);
            *started = elsewhere->StartRoutine(Forever(*notes));  // takes the place the sibling left
        }
    };
    struct Meddling {
        // What the routine uses comes in as parameters, which are kept in the coroutine frame. The
        // references still point to objects of the test, so these must live until the frame is
        // destroyed.
        static Routine Run(Host& host, RoutineHandle& sibling, Host& elsewhere, Notes& notes, RoutineHandle& started) {
            // StartRoutine runs the body up to the first wait, so the meddler already exists when
            // the routines are stopped, though no frame has run.
            const Meddler meddler{&host, &sibling, &elsewhere, &notes, &started};
            for (;;) co_await NextFrame{};
        }
    };
    // A host that is not being stopped. The routine started from the destructor belongs to it, so
    // the walk over the first host's routines must leave it running.
    Host& elsewhere = scenes.CreateObject("elsewhere").AddComponent<Host>();
    Notes& others = MoreNotes();
    RoutineHandle sibling = host.StartRoutine(Forever(notes));
    RoutineHandle started;
    host.StartRoutine(Meddling::Run(host, sibling, elsewhere, others, started));
    host.StopAllRoutines();
    EXPECT_TRUE(elsewhere.IsRoutineRunning(started));
    EXPECT_EQ(engine.GetRoutines().LiveCount(), 1u);
    engine.RunFrames(2);
    EXPECT_EQ(others.marks.size(), 2u);
    // The sibling was stopped before any frame ran, so it never got past its first wait.
    EXPECT_TRUE(notes.marks.empty());
}

TEST_F(RoutineTest, StoppingAnEndedOrAnotherComponentsRoutineIsHarmless) {
    Host& otherHost = scenes.CreateObject("other").AddComponent<Host>();
    const RoutineHandle ended = host.StartRoutine(NoteAround(notes, NextFrame{}));
    engine.StepFrame();
    // Its single wait ended in frame 1, and it ran to its end there. The handle now names a
    // routine that is gone.
    EXPECT_FALSE(host.IsRoutineRunning(ended));

    // The ended routine's place is taken by a new one: the old handle must not reach it.
    const RoutineHandle running = host.StartRoutine(Forever(notes));
    host.StopRoutine(ended);
    host.StopRoutine(ended);
    // A routine can be stopped through the component that started it and through no other. Asking
    // another component whether it runs gives false as well, even while it does.
    otherHost.StopRoutine(running);
    host.StopRoutine(RoutineHandle{});
    EXPECT_FALSE(otherHost.IsRoutineRunning(running));
    EXPECT_TRUE(host.IsRoutineRunning(running));
    // Both marks so far are from the ended routine; the running one has not noted yet. Two more
    // frames therefore add exactly two.
    const std::size_t marks = notes.marks.size();
    engine.RunFrames(2);
    EXPECT_EQ(notes.marks.size(), marks + 2);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    struct SelfStopping {
        // The handle is taken by reference because StartRoutine returns it after the first step
        // has run. Passed by value it would still be empty.
        static Routine Run(Notes& n, Host& h, RoutineHandle& self) {
            FrameGuard guard{&n};
            // Puts the use of self off to frame 1, when the test has assigned the handle.
            co_await NextFrame{};
            h.StopRoutine(self);
            n.Note();  // the rest of this step still runs
            co_await NextFrame{};
            n.Note();
        }
    };
    RoutineHandle self;
    self = host.StartRoutine(SelfStopping::Run(notes, host, self));
    engine.RunFrames(3);
    EXPECT_THAT(notes.marks, ElementsAre(Mark{1, false}));
    EXPECT_EQ(notes.framesDestroyed, 1);
    EXPECT_FALSE(host.IsRoutineRunning(self));
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponent) {
    struct Case {
        const char* name;
        void (*end)(SceneManager&, Host&);
        // One mark comes from the frame before the end. The two deferred destroys add a second,
        // because the routines phase of that frame still runs.
        std::size_t marks;  // a deferred destroy lets the routine run in the frame it was asked in
        bool canComeBack;
    };
    const Case cases[] = {
        {"Destroy", [](SceneManager& s, Host& h) { s.Destroy(h); }, 2, false},
        {"Destroy of the object", [](SceneManager& s, Host& h) { s.Destroy(h.GetSceneObject()); }, 2, false},
        {"DestroyImmediate", [](SceneManager& s, Host& h) { s.DestroyImmediate(h); }, 1, false},
        {"object made inactive", [](SceneManager&, Host& h) { h.GetSceneObject().SetActive(false); }, 1, true},
        {"parent made inactive", [](SceneManager&, Host& h) { h.GetSceneObject().Parent()->SetActive(false); }, 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Notes& n = MoreNotes();
        // The host sits on a child object, so one case can switch off its parent and leave the
        // child's own active flag alone.
        SceneObject& parent = scenes.CreateObject("parent");
        Host& h = parent.CreateChild("child").AddComponent<Host>();
        const RoutineHandle handle = h.StartRoutine(Forever(n));
        engine.StepFrame();
        bool ended = false;
        h.onUpdate = [&, end = c.end] {
            // Ends the host once. After a comeback Update runs again, and a second call would
            // switch the object off just when the test needs it active.
            if (!ended) end(scenes, h);
            ended = true;
        };
        engine.StepFrame();  // ended in this frame's Update, before the routines phase
        engine.RunFrames(2);
        EXPECT_EQ(n.marks.size(), c.marks);
        EXPECT_EQ(n.framesDestroyed, 1);
        // Asked of the engine and not of h, which the destroying cases have already ended.
        EXPECT_FALSE(engine.GetRoutines().IsRunning(handle));
        if (c.canComeBack) {
            // One case switched off the child and another the parent, so both are set active to
            // cover either.
            parent.SetActive(true);
            h.GetSceneObject().SetActive(true);
            // If the host were still inactive, an unchanged number of marks would prove nothing
            // about the routines.
            ASSERT_TRUE(h.IsActiveAndEnabled());
            engine.StepFrame();
            EXPECT_EQ(n.marks.size(), c.marks);  // coming back does not bring the routines back
        }
        // The host's onUpdate refers to locals of this loop pass. Destroying the object here keeps
        // it from being called in the next pass, when they are gone.
        scenes.DestroyImmediate(parent);
    }
}

// Disabling a component is not the same as making its object inactive: Update stops, the routines
// do not.
TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    host.StartRoutine(Forever(notes));
    host.SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(notes.marks.size(), 2u);
}

TEST_F(RoutineTest, EngineShutdownDestroysRoutineFrames) {
    // Declared outside the inner block, so it is still there when the local engine's shutdown
    // destroys the frames that write to it.
    Notes n;
    {
        Engine local;
        n.time = &local.GetTime();
        Host& h = local.GetSceneManager().CreateObject("h").AddComponent<Host>();
        h.StartRoutine(Forever(n));
        h.StartRoutine(Parent(n, 50));
        local.RunFrames(2);
        EXPECT_EQ(n.framesDestroyed, 0);
    }
    // Forever, Parent and the Child that Parent was waiting in, all destroyed in the middle of a
    // wait.
    EXPECT_EQ(n.framesDestroyed, 3);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndTheFrameGoesOn) {
    Notes& bystander = MoreNotes();
    int updates = 0;
    host.onUpdate = [&] { ++updates; };
    const RoutineHandle failing = host.StartRoutine(ThrowAfterFrames(notes, 1, "routine broke"));
    host.StartRoutine(Forever(bystander));
    host.StartRoutine(UncaughtFromChild(notes));
    Host& throwsAtStart = scenes.CreateObject("eager").AddComponent<Host>();
    // Throws inside StartRoutine itself. The call returns normally all the same: the exception
    // goes to the log, not to the caller.
    throwsAtStart.StartRoutine(ThrowAfterFrames(notes, 0, "before any wait"));
    engine.RunFrames(4);

    EXPECT_FALSE(host.IsRoutineRunning(failing));
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(bystander.marks.size(), 4u);
    EXPECT_EQ(notes.framesDestroyed, 4);  // the three throwers and the child's caller
    // One entry for each routine that was started and failed. The child's exception passes through
    // its caller and is still logged once.
    EXPECT_EQ(log.Count(LogLevel::Exception), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "[Routine] | Host on 'host' | routine broke"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "[Routine] | Host on 'host' | from the child"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "[Routine] | Host on 'eager' | before any wait"));
}

TEST_F(RoutineTest, AThrowingConditionIsLoggedAndEndsItsRoutine) {
    struct Waiter {
        static Routine Run(Notes& n) {
            FrameGuard guard{&n};
            // False in frame 1, throws in frame 2. The engine calls the condition, not the body,
            // so the log entry names Until as the place that failed.
            co_await Until{[&n]() -> bool {
                if (n.time->frameCount == 2) throw std::runtime_error("bad condition");
                return false;
            }};
            n.Note();
        }
    };
    host.StartRoutine(Waiter::Run(notes));
    engine.RunFrames(3);
    EXPECT_TRUE(notes.marks.empty());
    EXPECT_EQ(notes.framesDestroyed, 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Exception, "Host on 'host' | Until | bad condition"));
}

TEST_F(RoutineTest, StartRoutineOnAnInactiveObjectIsRefused) {
    SceneObject& parent = scenes.CreateObject("parent");
    Host& h = parent.CreateChild("sleeper").AddComponent<Host>();
    parent.SetActive(false);
    // Calling NoteAround only creates the routine; its body waits for StartRoutine to run it. A
    // refusal therefore leaves no marks and no guard behind.
    const RoutineHandle handle = h.StartRoutine(NoteAround(notes, NextFrame{}));
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_FALSE(h.IsRoutineRunning(handle));
    EXPECT_TRUE(notes.marks.empty());
    EXPECT_EQ(notes.framesDestroyed, 0);  // never started: the frame went without running a line
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "[Component] | Host on 'sleeper' | StartRoutine | the object is inactive"));
    // A refused start is not kept for later: waking the object up again starts nothing.
    parent.SetActive(true);
    engine.StepFrame();
    EXPECT_TRUE(notes.marks.empty());
    EXPECT_EQ(engine.GetRoutines().LiveCount(), 0u);
}

TEST_F(RoutineTest, StartRoutineOnADestroyedComponentIsRefused) {
    Host& h = scenes.CreateObject("gone").AddComponent<Host>();
    scenes.DestroyImmediate(h);  // its memory stays until the end of the next frame
    EXPECT_TRUE(h.StartRoutine(Forever(notes)).IsEmpty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "StartRoutine | the component is destroyed"));
    EXPECT_EQ(engine.GetRoutines().LiveCount(), 0u);
}

}  // namespace
}  // namespace bopper
