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
    EXPECT_EQ(frameBudget, 13u);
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
    EXPECT_EQ(frameBudget, 1u);
    SetFrameRate(1001);
    EXPECT_EQ(frameBudget, 0u);
    const uint64_t before = headless::NowMicroseconds();
    for (int i = 0; i < 5; ++i) WaitFrame();
    EXPECT_LT(headless::NowMicroseconds() - before, 100u);  // no spinning at all
}

TEST_F(FrameTimingTest, TimerPacingOffReturnsAtOnceAndTurnsOnTheVerticalBlankWait) {
    UseTimerWait(false);
    EXPECT_EQ(elDraw::vblankWait, 1);
    const uint64_t before = headless::NowMicroseconds();
    WaitFrame();
    EXPECT_EQ(headless::NowMicroseconds(), before);
    EXPECT_TRUE(headless::Sleeps().empty());
    UseTimerWait(true);
    EXPECT_EQ(elDraw::vblankWait, 0);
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
