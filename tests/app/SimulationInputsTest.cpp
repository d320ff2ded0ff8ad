// The scripted presses of a simulation: what parses, and the line named for what does not.
#include "app/SimulationInputs.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// The times arrive as 1.5, 0.25, 1.5, 0.5 and must come out as 0.25, 0.5, 1.5, 1.5. The comment
// line and the empty line add no event, and neither the "\r" nor the missing newline at the end
// spoils its line.
TEST(SimulationInputs, ParsesLinesCommentsAndSortsByTimeKeepingFileOrder) {
    const ParsedInputs parsed = ParseSimulationInputs(
        "# warm-up\n"
        "1.5\t2\tdown\n"
        "\n"
        "0.25\t0\tdown   # early\n"
        "1.5\t2\tup\r\n"
        "0.5\t0\tup");
    ASSERT_EQ(parsed.error, "");
    // Fatal on failure, because the checks below index up to events[3].
    ASSERT_EQ(parsed.events.size(), 4u);
    EXPECT_EQ(parsed.events[0].time, 0.25);
    EXPECT_EQ(parsed.events[1].time, 0.5);
    EXPECT_FALSE(parsed.events[1].down);
    EXPECT_TRUE(parsed.events[2].down);  // same time: file order
    EXPECT_FALSE(parsed.events[3].down);
    EXPECT_EQ(parsed.events[3].lane, 2);
}

TEST(SimulationInputs, BadLinesAreNamed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1\t0\tdown\n1 0 down", "inputs line 2: expected three tab-separated fields"},
        {"x\t0\tdown", "inputs line 1: the time must be a number"},
        {"-1\t0\tdown", "inputs line 1: the time must be a number"},
        {"nan\t0\tdown", "inputs line 1: the time must be a number"},
        {"#c\n1\t4\tdown", "inputs line 2: the lane must be 0 to 3, found 4"},
        {"1\t-1\tdown", "inputs line 1: the lane must be 0 to 3"},
        {"1\t1.5\tdown", "inputs line 1: the lane must be a whole number"},
        {"1\t1\tpress", "inputs line 1: the action must be down or up"},
    };
    for (const auto& c : cases) {
        const ParsedInputs parsed = ParseSimulationInputs(c.text);
        // Searching backwards from position 0 can match only at the start, so each case gives a
        // prefix and the message may go on after it.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.text << " gave: " << parsed.error;
        // The first case opens with a valid line, yet no event is kept: one bad line voids the
        // whole input.
        EXPECT_TRUE(parsed.events.empty());
    }
}

}  // namespace
}  // namespace bopper
