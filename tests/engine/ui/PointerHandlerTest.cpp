// PointerHandler: a lane button held by one or more pointers, and what disabling it while held does.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/PointerHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Presses and releases one PointerHandler by pointer id and compares the strings its events leave
// in a single list, so order and ids are checked together. The events mark the start and end of
// the whole hold: the first pointer down publishes down, and up is published when the last one
// lifts. The return values of PointerDown and PointerUp tell whether that id was taken or let go,
// even when no event follows.
class PointerHandlerTest : public ::testing::Test {
protected:
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneObject& lane = engine.GetSceneManager().CreateObject("LaneLeft");
    PointerHandler& handler = lane.AddComponent<PointerHandler>();
    std::vector<std::string> events;

    PointerHandlerTest() {
        handler.onPointerDown.Add(Delegate<void(int)>::FromCallable(
            this, "down", [this](int id) { events.push_back("down " + std::to_string(id)); }));
        handler.onPointerUp.Add(Delegate<void(int)>::FromCallable(
            this, "up", [this](int id) { events.push_back("up " + std::to_string(id)); }));
    }
};

TEST_F(PointerHandlerTest, PressAndRelease) {
    EXPECT_TRUE(handler.PointerDown(-1));
    EXPECT_TRUE(handler.IsPressed());
    EXPECT_TRUE(handler.PointerUp(-1));
    EXPECT_FALSE(handler.IsPressed());
    EXPECT_THAT(events, ElementsAre("down -1", "up -1"));
}

// Pointer 1 joins and pointer 0 leaves without an event, so the up carries a different id from the
// down.
TEST_F(PointerHandlerTest, HeldUntilTheLastPointerLifts) {
    handler.PointerDown(0);
    handler.PointerDown(1);
    EXPECT_FALSE(handler.PointerDown(1));  // already holding it
    EXPECT_EQ(handler.PressCount(), 2);
    handler.PointerUp(0);
    EXPECT_TRUE(handler.IsPressed());
    EXPECT_FALSE(handler.PointerUp(0));  // no longer holding it
    handler.PointerUp(1);
    EXPECT_THAT(events, ElementsAre("down 0", "up 1"));
}

TEST_F(PointerHandlerTest, UpWithoutDownDoesNothing) {
    EXPECT_FALSE(handler.PointerUp(3));
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PointerHandlerTest, DisabledHandlerIgnoresPresses) {
    handler.SetEnabled(false);
    EXPECT_FALSE(handler.PointerDown(0));
    // The component is enabled again just below, so here the inactive object alone must refuse the
    // press.
    lane.SetActive(false);
    handler.SetEnabled(true);
    EXPECT_FALSE(handler.PointerDown(0));
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PointerHandlerTest, DisablingWhileHeldReleasesOnce) {
    handler.PointerDown(0);
    handler.PointerDown(1);
    // Both holds end at once with a single up, which carries id 1, the later of the two. The
    // PointerUp(0) that follows finds nothing left to release.
    handler.SetEnabled(false);
    EXPECT_FALSE(handler.IsPressed());
    EXPECT_FALSE(handler.PointerUp(0));
    handler.SetEnabled(true);
    EXPECT_TRUE(handler.PointerDown(0));
    lane.SetActive(false);
    EXPECT_THAT(events, ElementsAre("down 0", "up 1", "down 0", "up 0"));
}

TEST_F(PointerHandlerTest, PointersBeyondTheLimitAreRefused) {
    for (int id = 0; id < PointerHandler::kMaxPointers; ++id) ASSERT_TRUE(handler.PointerDown(id));
    // The ids held are 0 to kMaxPointers - 1, so 99 is a new pointer as long as the limit is below
    // 100.
    EXPECT_FALSE(handler.PointerDown(99));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "pointer 99 ignored"));
    for (int id = 0; id < PointerHandler::kMaxPointers; ++id) handler.PointerUp(id);
    EXPECT_THAT(events, ElementsAre("down 0", "up " + std::to_string(PointerHandler::kMaxPointers - 1)));
}

}  // namespace
}  // namespace bopper
