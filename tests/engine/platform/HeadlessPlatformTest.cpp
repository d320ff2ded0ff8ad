// The headless platform: its frame-rate check, and scripted events delivered at the right moment.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;

// Drives HeadlessPlatform first alone, stepping BeginFrame by hand, then beneath an Engine. In the
// engine tests a Listener component writes hook calls into a journal stamped with the frame count,
// while callbacks set by the test queue focus, pause and quit events from inside Update or a hook.
// The journal and the Application state then show when an event arrived: in the frame after it was
// queued, ahead of that frame's Update.
TEST(HeadlessPlatform, FrameRateBelowOneIsRefusedAndSixtyUsed) {
    for (const int fps : {0, -30, INT_MIN}) {
        SCOPED_TRACE(fps);
        LogCapture log;
        HeadlessPlatform platform(fps);
        EXPECT_EQ(platform.Fps(), 60);
        EXPECT_EQ(platform.AudioDevice()->Fps(), 60);  // its sound clock counts the same frames
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "got " + std::to_string(fps) + "; using 60"));
        // Ninety frames at the substituted rate make 90 / 60 = 1.5 s, a value a double holds
        // exactly, so the clock can be compared without a tolerance.
        for (int i = 0; i < 90; ++i) platform.BeginFrame(60);
        EXPECT_EQ(platform.FrameIndex(), 90);
        EXPECT_EQ(platform.Clock().Now(), 1.5);
    }
    // A fresh capture, so the errors from the refused rates above cannot reach the check for an
    // empty log. One is the lowest rate taken as given.
    LogCapture log;
    HeadlessPlatform slowest(1);
    EXPECT_EQ(slowest.Fps(), 1);
    EXPECT_EQ(slowest.AudioDevice()->Fps(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

// Notes the platform hooks and Update, each with the frame it came in.
class Listener : public Component {
public:
    std::vector<std::string> journal;
    std::function<void()> onUpdate;
    std::function<void(bool)> onFocus;

protected:
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnApplicationFocus(bool hasFocus) override {
        Note(hasFocus ? "Focus(true)" : "Focus(false)");
        if (onFocus) onFocus(hasFocus);
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }

private:
    void Note(const char* what) { journal.push_back(std::string(what) + "@" + std::to_string(GetTime().frameCount)); }
};

class HeadlessEventsTest : public ::testing::Test {
protected:
    LogCapture log;
    HeadlessPlatform platform;
    // Members are built in the order written: the engine needs the platform, and the listener is
    // made through the engine's scene manager.
    Engine engine{platform};
    Listener& listener = engine.GetSceneManager().CreateObject("listener").AddComponent<Listener>();
};

TEST_F(HeadlessEventsTest, EventsQueuedInAFrameArriveInOrderBeforeTheNextFramesUpdate) {
    listener.onUpdate = [&] {
        if (engine.GetTime().frameCount != 2) return;
        platform.QueueFocus(false);
        platform.QueuePause(true);
        platform.QueueFocus(true);
        platform.QueueQuit();
    };
    // The quit delivered in frame 3 does not cut that frame short: Update@3 still follows it.
    engine.RunFrames(3);
    EXPECT_THAT(listener.journal,
                ElementsAre("Update@1", "Update@2", "Focus(false)@3", "Pause(true)@3", "Focus(true)@3", "Update@3"));
    const Application& app = engine.GetApplication();
    EXPECT_TRUE(app.IsFocused());
    EXPECT_TRUE(app.IsPaused());
    EXPECT_TRUE(app.IsQuitRequested());
}

TEST_F(HeadlessEventsTest, EventsQueuedWhileDeliveringWaitForTheNextFrame) {
    listener.onFocus = [&](bool hasFocus) {
        if (!hasFocus) platform.QueuePause(true);
    };
    platform.QueueFocus(false);
    engine.RunFrames(2);
    EXPECT_THAT(listener.journal, ElementsAre("Focus(false)@1", "Update@1", "Pause(true)@2", "Update@2"));
}

TEST_F(HeadlessEventsTest, ScriptedQuitEndsRunAfterTheFrameThatDeliversIt) {
    listener.onUpdate = [&] {
        if (engine.GetTime().frameCount == 4) platform.QueueQuit();
    };
    // Run is given no frame count, so the quit alone ends it: queued in frame 4, delivered in
    // frame 5, which still completes.
    engine.Run();
    EXPECT_EQ(engine.GetTime().frameCount, 5);
    EXPECT_EQ(platform.FrameIndex(), 5);
}

}  // namespace
}  // namespace bopper
