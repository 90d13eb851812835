// The real backend's clock: waits end on the millisecond they are asked for, never before it.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include "platform/system.h"

namespace {

TEST(RealClockTest, AWaitForTheClockReturnsTheFirstReadingPastItsSpan) {
    for (uint32_t span : {0u, 1u, 2u, 5u}) {
        const uint32_t since = os::TimeGetTime();
        const uint32_t ended = os::WaitForClock(since, span);
        const uint32_t after = os::TimeGetTime();
        EXPECT_GE(ended - since, span);
        EXPECT_LE(ended - since, after - since);  // a reading the clock has really shown
    }
}

TEST(RealClockTest, AWaitFromAnEarlierStartEndsAtOnce) {
    const uint32_t now = os::TimeGetTime();
    const uint32_t ended = os::WaitForClock(now - 50, 13);
    EXPECT_LT(ended - now, 50u);  // it did not wait another budget
}

// A finer period is a narrower timer slack for this thread, so that sleeps end on time.
TEST(RealClockTest, AFinerTimerPeriodNarrowsTheTimerSlackUntilGivenBack) {
    const long usual = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    os::TimeBeginPeriod(1);
    EXPECT_LE(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1000);
    os::TimeEndPeriod(1);
    EXPECT_EQ(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), usual);
}

}  // namespace
