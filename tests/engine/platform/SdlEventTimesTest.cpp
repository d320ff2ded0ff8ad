// SdlEventTimes: the X server's milliseconds and SDL's timestamps put on SDL's performance counter.
#include "engine/platform/SdlEventTimes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace bopper {
namespace {

TEST(SdlEventTimes, AServerTimeIsPutOnTheCounterThroughBothClocksReadTogether) {
    // CLOCK_MONOTONIC read 5000.0123 s when the counter read 700.5: the clocks are 4299.5123 s apart.
    const double monotonic = 5000.0123, counter = 700.5;
    struct Case {
        const char* what;
        std::uint32_t serverMs;
        double expected;  // on the counter; negative: not believed
    };
    const Case cases[] = {
        {"this millisecond: its middle, never after the reading", 5000012u, 700.5},
        {"8 ms ago", 5000004u, 700.5 - (5000.0123 - 5000.0045)},
        {"4 s ago", 4996012u, 700.5 - (5000.0123 - 4996.0125)},
        {"older than the server's clock can be ours", 4990000u, -1.0},
        {"from the future", 5000020u, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double got = SdlEventTimes::ServerToCounter(c.serverMs, monotonic, counter);
        if (c.expected < 0)
            EXPECT_LT(got, 0.0);
        else
            EXPECT_NEAR(got, c.expected, 1e-9);
    }
    // The server's milliseconds wrap at 2^32 (49.7 days after the clock's start).
    const double late = 4294967.2961;  // 2^32 ms is 4294967.296 s
    EXPECT_NEAR(SdlEventTimes::ServerToCounter(4294967290u, late, 10.0), 10.0 - (late - 4294967.2905), 1e-9);
}

TEST(SdlEventTimes, SdlsTimestampIsTheMiddleOfItsMillisecondAfterTheCountersTickZero) {
    EXPECT_DOUBLE_EQ(SdlEventTimes::SdlToCounter(0, 12.25), 12.2505);
    EXPECT_DOUBLE_EQ(SdlEventTimes::SdlToCounter(1500, 12.25), 13.7505);
}

}  // namespace
}  // namespace bopper
