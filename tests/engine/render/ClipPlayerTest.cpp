// ClipPlayer: playing from the start, events as time passes, the end of a clip, loops and
// listeners that restart the clip.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/ClipPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every test starts with a fresh headless engine at 60 frames a second, one object carrying the
// player, and two listeners that record events and count finishes. Members are built in
// declaration order, and each of platform, engine, label and player needs the one before it.
class ClipPlayerTest : public ::testing::Test {
protected:
    LogCapture log;
    HeadlessPlatform platform{60};
    Engine engine{platform};
    SceneObject& label = engine.GetSceneManager().CreateObject("Label");
    ClipPlayer& player = label.AddComponent<ClipPlayer>();
    // The judgement pop-up: grows to 1.5 at 0.1 s and settles to 1 at 0.3 s.
    AnimationClip popUp{"popUp", 0.3f};
    std::vector<std::string> heard;
    int finished = 0;

    ClipPlayerTest() {
        popUp.AddScaleKey(0.0f, {1, 1, 1});
        popUp.AddScaleKey(0.1f, {1.5f, 1.5f, 1});
        popUp.AddScaleKey(0.3f, {1, 1, 1});
        // The events are added latest first on purpose: hearing begin, peak, end later shows that
        // they play by time, not by the order they were added.
        popUp.AddEvent(0.3f, "end");
        popUp.AddEvent(0.1f, "peak");
        popUp.AddEvent(0.0f, "begin");
        player.clip = &popUp;
        // The name arrives as a view, so the listener stores its own string and does not rely on
        // the view lasting beyond the call.
        player.onEvent.Add(Delegate<void(std::string_view)>::FromCallable(
            this, "heard", [this](std::string_view name) { heard.emplace_back(name); }));
        player.onFinished.Add(Delegate<void()>::FromCallable(this, "finished", [this] { ++finished; }));
    }
};

TEST_F(ClipPlayerTest, PlaysOnceWithEventsInTimeOrderThenFinishes) {
    ASSERT_TRUE(player.Play());
    EXPECT_TRUE(player.IsPlaying());
    // Halfway between the keys at 0 s and 0.1 s the scale is 1 + 0.5 × 0.5 = 1.25. The event at
    // time 0 counts as passed too.
    player.Advance(0.05);
    EXPECT_THAT(heard, ElementsAre("begin"));
    EXPECT_FLOAT_EQ(label.GetTransform().localScale.x, 1.25f);
    // An event at exactly the reached time is due. 0.1f is slightly more than the double 0.1, so a
    // strict comparison in doubles would miss "peak" here.
    player.Advance(0.05);
    EXPECT_THAT(heard, ElementsAre("begin", "peak"));
    EXPECT_EQ(finished, 0);

    player.Advance(1.0);  // far past the end: the clip stops at its end, once
    EXPECT_THAT(heard, ElementsAre("begin", "peak", "end"));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.NormalizedTime(), 1.0);
    EXPECT_FLOAT_EQ(label.GetTransform().localScale.x, 1.0f);
    player.Advance(1.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(ClipPlayerTest, StopThenPlayStartsOverFromTheFirstEvent) {
    player.Play();
    player.Advance(0.2);
    // At 0.2 s "peak" has passed and "end" has not. Stopping is not finishing, so onFinished stays
    // silent and later time is ignored.
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    player.Advance(1.0);
    EXPECT_EQ(finished, 0);

    heard.clear();
    player.Play();
    EXPECT_DOUBLE_EQ(player.ClipTime(), 0.0);
    player.Advance(0.1);
    EXPECT_THAT(heard, ElementsAre("begin", "peak"));
}

TEST_F(ClipPlayerTest, FinishedListenerMayPlayAgain) {
    // The fixture's counter was added first and has already made finished 1 when this runs; the
    // check limits the replay to one. The old run must be closed before listeners are called, or
    // closing it afterwards would undo their Play.
    player.onFinished.Add(Delegate<void()>::FromCallable(this, "replay", [this] {
        if (finished == 1) player.Play();
    }));
    player.Play();
    player.Advance(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.ClipTime(), 0.0);
}

TEST_F(ClipPlayerTest, EventListenerThatStopsEndsTheAdvance) {
    player.onEvent.Add(Delegate<void(std::string_view)>::FromCallable(this, "stopper", [this](std::string_view name) {
        if (name == "peak") player.Stop();
    }));
    player.Play();
    // This one step spans all three events, so the stop at "peak" has to hold back both "end" and
    // the finish within the same call.
    player.Advance(1.0);
    EXPECT_THAT(heard, ElementsAre("begin", "peak"));
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ClipPlayerTest, LoopingClipRepeatsItsEventsAndNeverFinishes) {
    AnimationClip beat{"beat", 0.5f, true};
    beat.AddEvent(0.25f, "half");
    player.clip = &beat;
    player.Play();
    player.Advance(0.3);
    player.Advance(0.5);  // 0.8: the second pass's event
    // The time is now 0.9, which is 0.4 into the second pass. The next "half" is due at 1.25, so
    // none is added.
    player.Advance(0.1);
    EXPECT_THAT(heard, ElementsAre("half", "half"));
    EXPECT_NEAR(player.ClipTime(), 0.4, 1e-9);
    EXPECT_EQ(finished, 0);

    // A long stall runs at most two passes instead of one per elapsed pass.
    heard.clear();
    // 1000 s would be 2000 passes of 0.5 s.
    player.Advance(1000.0);
    EXPECT_LE(heard.size(), 2u);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(ClipPlayerTest, AdvancesWithFrameTimeAndCanStartByItself) {
    player.playAutomatically = true;
    engine.RunFrames(6);  // Start plays it; 0.1 s of frames
    EXPECT_THAT(heard, ElementsAre("begin", "peak"));
    // 6 + 12 = 18 frames make 0.3 s, the whole length of the clip.
    engine.RunFrames(12);
    EXPECT_EQ(finished, 1);
}

TEST_F(ClipPlayerTest, NamedClipsAndMissingClips) {
    AnimationClip show{"show", 0.2f};
    player.AddClip(&show, "showAnimClip");
    EXPECT_EQ(player.GetClip("showAnimClip"), &show);
    EXPECT_EQ(player.GetClip("popUp"), &popUp);
    // The clip answers to the name given to AddClip, not to its own name "show"; the default clip
    // is found by its own name.
    EXPECT_TRUE(player.Play("showAnimClip"));
    EXPECT_EQ(player.CurrentClip(), &show);

    EXPECT_FALSE(player.Play("hideAnimClip"));
    EXPECT_EQ(player.CurrentClip(), &show);
    // Play without a name needs the default clip, even while another clip is current.
    player.clip = nullptr;
    EXPECT_FALSE(player.Play());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(AnimationClipTest, BadTimesAreClampedWithAWarning) {
    LogCapture log;
    AnimationClip clip{"c", 1.0f};
    clip.AddEvent(-1.0f, "early");
    clip.AddEvent(5.0f, "late");
    EXPECT_EQ(clip.Events().front().time, 0.0f);
    EXPECT_EQ(clip.Events().back().time, 1.0f);
    // A negative length becomes 0, and looping is dropped with it because a pass of no length
    // could repeat without end. With the two event times moved to 0 and 1, that makes four
    // corrections and four warnings.
    AnimationClip bad{"bad", -2.0f, true};
    EXPECT_EQ(bad.Length(), 0.0f);
    EXPECT_FALSE(bad.Loop());
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_THAT(clip.ScaleKeys(), IsEmpty());
}

}  // namespace
}  // namespace bopper
