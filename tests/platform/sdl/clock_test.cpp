// The real backend's clock: waits end on the millisecond they are asked for, never before it.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "engine/system/el_system.h"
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

TEST(RealClockTest, ASleepThenAWaitLastsTheLongerOfTheTwo) {
    struct Case {
        uint32_t sleep, span;
    };
    for (const Case c : {Case{0, 3}, Case{2, 6}, Case{5, 13}, Case{8, 2}}) {
        const uint32_t since = os::TimeGetTime();
        const uint32_t ended = os::SleepThenWaitForClock(c.sleep, since, c.span);
        const uint32_t after = os::TimeGetTime();
        EXPECT_GE(ended - since, c.span);
        EXPECT_GE(after - since, c.sleep);
        EXPECT_LE(ended - since, after - since);
    }
}

// The frame wait's sleep and its watch of the clock are one wake of the thread: a frame of work
// that leaves most of the budget blocks the thread once, not once to sleep and again to the tick.
TEST(RealClockTest, AFrameWaitBlocksTheThreadOncePerFrame) {
    os::TimeBeginPeriod(1);
    elSystem::SetFrameRate(75);
    elSystem::WaitFrame();
    constexpr long kFrames = 60;
    rusage before{}, after{};
    ::getrusage(RUSAGE_THREAD, &before);
    for (long i = 0; i < kFrames; ++i) {
        const uint32_t start = os::TimeGetTime();
        while (os::TimeGetTime() - start < 4) {
        }
        elSystem::WaitFrame();
    }
    ::getrusage(RUSAGE_THREAD, &after);
    os::TimeEndPeriod(1);
    // A preempted busy loop counts as involuntary; only the waits' blocking counts here.
    EXPECT_LE(after.ru_nvcsw - before.ru_nvcsw, kFrames + kFrames / 10);
}

// A finer period is a narrower timer slack for this thread, so that sleeps end on time; requests
// are counted, so the slack stays narrow until the last open one is given back.
TEST(RealClockTest, AFinerTimerPeriodNarrowsTheTimerSlackUntilTheLastRequestIsGivenBack) {
    const long before = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    os::TimeBeginPeriod(1);
    os::TimeBeginPeriod(1);
    EXPECT_LE(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1000);
    os::TimeEndPeriod(1);
    EXPECT_LE(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1000);
    os::TimeEndPeriod(1);
    EXPECT_EQ(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
}

}  // namespace
