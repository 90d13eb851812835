#include "platform/system.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elSystem;

class FrameTimingTest : public EngineTest {
  protected:
    // Ends of `frames` paced frames that each take `workUs` of work, in whole milliseconds.
    std::vector<uint64_t> FrameEnds(uint32_t rate, uint64_t workUs, int frames) {
        SetFrameRate(rate);
        std::vector<uint64_t> ends;
        for (int i = 0; i < frames; ++i) {
            headless::Advance(workUs);
            WaitFrame();
            ends.push_back(headless::NowMicroseconds() / 1000);
        }
        return ends;
    }
    static std::vector<uint64_t> Spacings(const std::vector<uint64_t>& ends) {
        std::vector<uint64_t> s;
        for (size_t i = 1; i < ends.size(); ++i) s.push_back(ends[i] - ends[i - 1]);
        return s;
    }
};

TEST_F(FrameTimingTest, FiveMillisecondsOfWorkSleepFiveAndFramesAreThirteenApart) {
    const auto ends = FrameEnds(75, 5000, 6);
    EXPECT_EQ(systemState.frameBudget, 13u);
    for (uint64_t s : Spacings(ends)) EXPECT_EQ(s, 13u);
    // After the first frame the wait starts counting from the end of the previous one.
    const auto& sleeps = headless::Sleeps();
    for (size_t i = 1; i < sleeps.size(); ++i) EXPECT_EQ(sleeps[i], 5u);
}

TEST_F(FrameTimingTest, TwentyMillisecondsOfWorkAreNotDelayed) {
    const auto ends = FrameEnds(75, 20000, 5);
    for (uint64_t s : Spacings(ends)) EXPECT_EQ(s, 20u);
    for (uint32_t ms : headless::Sleeps()) EXPECT_EQ(ms, 0u);
}

TEST_F(FrameTimingTest, RatesOfAThousandAndAbove) {
    for (uint64_t s : Spacings(FrameEnds(1000, 0, 5))) EXPECT_EQ(s, 1u);
    EXPECT_EQ(systemState.frameBudget, 1u);
    SetFrameRate(1001);
    EXPECT_EQ(systemState.frameBudget, 0u);
    const uint64_t before = headless::NowMicroseconds();
    for (int i = 0; i < 5; ++i) WaitFrame();
    EXPECT_LT(headless::NowMicroseconds() - before, 100u);  // no spinning at all
}

// The wait as it reads: sleep to 3 ms before the budget, then read the clock until the budget
// has passed, the reading before the sleep tested first.
void SpinningWaitFrame() {
    uint32_t now = os::TimeGetTime();
    uint32_t elapsed = now - systemState.waitStart;
    const auto remaining = static_cast<int32_t>(systemState.frameBudget - elapsed - 3);
    os::Sleep(remaining > 0 ? static_cast<uint32_t>(remaining) : 0);
    while (elapsed < systemState.frameBudget) {
        now = os::TimeGetTime();
        elapsed = now - systemState.waitStart;
    }
    systemState.waitStart = now;
}

struct PacedRun {
    std::vector<uint64_t> clockUs;  // the virtual clock after each frame
    std::vector<uint32_t> waitStarts;
    std::vector<uint32_t> sleeps;
};

PacedRun RunFrames(void (*wait)(), uint32_t startMs, uint32_t rate,
                   const std::vector<uint64_t>& workUs) {
    headless::Reset();
    headless::SetClockMilliseconds(startMs);
    headless::Advance(437);  // not on a millisecond boundary
    SetFrameRate(rate);
    PacedRun run;
    for (uint64_t work : workUs) {
        headless::Advance(work);
        wait();
        run.clockUs.push_back(headless::NowMicroseconds());
        run.waitStarts.push_back(systemState.waitStart);
    }
    run.sleeps = headless::Sleeps();
    return run;
}

TEST_F(FrameTimingTest, FramesEndOnTheSameMicrosecondAsSpinningOnTheClockWould) {
    // Work that fits, work of exactly the budget and a few microseconds under and over it,
    // work longer than the budget; across the wrap of the millisecond clock too.
    const std::vector<uint64_t> work = {0,     1,     999,   1000,  5000,  9999, 10000, 12001,
                                        12999, 13000, 13001, 13999, 20000, 3,    26000, 7777};
    struct Case {
        uint32_t startMs, rate;
    };
    for (const Case c : {Case{1000, 75}, Case{1000, 60}, Case{1000, 1000}, Case{1000, 1001},
                         Case{0xFFFFFFC0u, 75}, Case{0xFFFFFFF0u, 60}}) {
        SCOPED_TRACE("start " + std::to_string(c.startMs) + " ms, rate " + std::to_string(c.rate));
        const PacedRun spun = RunFrames(SpinningWaitFrame, c.startMs, c.rate, work);
        const PacedRun waited = RunFrames([] { WaitFrame(); }, c.startMs, c.rate, work);
        EXPECT_EQ(waited.clockUs, spun.clockUs);
        EXPECT_EQ(waited.waitStarts, spun.waitStarts);
        EXPECT_EQ(waited.sleeps, spun.sleeps);
    }
}

TEST_F(FrameTimingTest, TheClockWaitReturnsTheFirstReadingPastTheSpan) {
    struct Case {
        uint64_t nowUs;
        uint32_t since, span;
    };
    const uint64_t wrap = uint64_t{1} << 32;  // milliseconds
    for (const Case c :
         {Case{5'000'000, 5000, 13}, Case{5'000'999, 4990, 13}, Case{5'000'998, 4990, 11},
          Case{5'000'000, 4990, 10}, Case{5'000'000, 4000, 13}, Case{5'000'000, 5003, 13},
          Case{(wrap - 2) * 1000 + 500, 0xFFFFFFF9u, 13}, Case{5'000'000, 5000, 0}}) {
        SCOPED_TRACE(std::to_string(c.nowUs) + " us, since " + std::to_string(c.since) + ", span " +
                     std::to_string(c.span));
        headless::Reset();
        headless::Advance(c.nowUs - headless::NowMicroseconds());
        uint32_t spun = os::TimeGetTime();
        while (spun - c.since < c.span) spun = os::TimeGetTime();
        const uint64_t spunUs = headless::NowMicroseconds();
        headless::Reset();
        headless::Advance(c.nowUs - headless::NowMicroseconds());
        EXPECT_EQ(os::WaitForClock(c.since, c.span), spun);
        EXPECT_EQ(headless::NowMicroseconds(), spunUs);
    }
}

TEST_F(FrameTimingTest, TimerPacingOffReturnsAtOnceAndTurnsOnTheVerticalBlankWait) {
    UseTimerWait(false);
    EXPECT_EQ(elDraw::draw.vblankWait, 1);
    const uint64_t before = headless::NowMicroseconds();
    WaitFrame();
    EXPECT_EQ(headless::NowMicroseconds(), before);
    EXPECT_TRUE(headless::Sleeps().empty());
    UseTimerWait(true);
    EXPECT_EQ(elDraw::draw.vblankWait, 0);
}

TEST_F(FrameTimingTest, FrameTimeMeasuresSinceTheLastMeasurement) {
    ResetFrameTime();
    headless::Advance(16000);
    UpdateFrameTime();
    EXPECT_NEAR(frameTime, 0.016f, 0.0011f);
    UpdateFrameTime();
    EXPECT_EQ(frameTime, 0.0f);
}

TEST_F(FrameTimingTest, TimerSlotsRefuseNumbersOutsideOneToTen) {
    EXPECT_EQ(SetWait(0, 10), 0);
    EXPECT_EQ(SetWait(11, 10), 0);
    EXPECT_EQ(InitWait(-1), 0);
    EXPECT_EQ(IsWaitOver(11), 0);
    const std::vector<std::string> expected = {"elSystem::SetWait : ウェイトNoが範囲外です",
                                               "elSystem::SetWait : ウェイトNoが範囲外です",
                                               "elSystem::InitWait : ウェイトNoが範囲外です"};
    EXPECT_EQ(ErrorTexts(), expected);
}

TEST_F(FrameTimingTest, TimerSlotsFallDueAfterTheirTime) {
    ResetInput();
    EXPECT_EQ(IsWaitOver(3), 0);
    EXPECT_EQ(SetWait(3, 100), 1);
    headless::Advance(99000);
    EXPECT_EQ(IsWaitOver(3), 0);
    headless::Advance(1000);
    EXPECT_EQ(IsWaitOver(3), 1);
    EXPECT_EQ(InitWait(3), 1);
    EXPECT_EQ(IsWaitOver(3), 0);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(FrameTimingTest, DelayWaitsAndRestartsTheFrameTime) {
    frameTime = 0.3f;
    const uint64_t before = headless::NowMicroseconds();
    Delay(50);
    EXPECT_GE(headless::NowMicroseconds() - before, 50000u);
    EXPECT_EQ(frameTime, 0.0f);
}

}  // namespace
