#include "forms/manual_clock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace rt {
namespace {

// "key@ms" for each entry as it fires.
std::string fired(ManualClock& clock, std::int64_t by) {
    std::string log;
    clock.advance(by, [&](ManualClock::Key key) {
        log += (log.empty() ? "" : " ") + std::to_string(key) + "@" + std::to_string(clock.now());
    });
    return log;
}

TEST(ManualClock, FiresEarliestFirstThenInStartOrderWithOneOffsAfterTheTicksOfTheirMoment) {
    ManualClock clock;
    clock.start(2, 30);
    clock.once(9, 60); // a one-off started before a timer due with it still comes after it
    clock.start(1, 20);
    EXPECT_EQ(fired(clock, 59), "1@20 2@30 1@40");
    EXPECT_EQ(clock.now(), 59);
    EXPECT_EQ(fired(clock, 1), "2@60 1@60 9@60");
    EXPECT_FALSE(clock.isRunning(9));
    // A restart counts from now; a one-off already past falls due at once.
    clock.start(2, 20);
    clock.once(8, 10);
    EXPECT_EQ(fired(clock, 20), "8@60 1@80 2@80"); // 1 was started before 2's restart
}

TEST(ManualClock, AHandlerMayStopOrRestartWhatFiredAndTimeOnlyRunsForward) {
    ManualClock clock;
    clock.start(1, 10);
    clock.start(2, 10);
    std::string log;
    clock.advance(35, [&](ManualClock::Key key) {
        log += std::to_string(key);
        if (key == 1 && clock.now() == 10)
            clock.start(2, 25); // now due at 35, after 1's ticks at 20 and 30
        if (key == 2)
            clock.stop(1);
    });
    EXPECT_EQ(log, "1112");
    EXPECT_FALSE(clock.isRunning(1));
    EXPECT_EQ(clock.now(), 35);
    EXPECT_THROW(fired(clock, -1), std::invalid_argument);
    EXPECT_EQ(clock.now(), 35);
    EXPECT_EQ(fired(clock, 0), "");
    EXPECT_THROW(clock.next(34), std::invalid_argument);
}

} // namespace
} // namespace rt
