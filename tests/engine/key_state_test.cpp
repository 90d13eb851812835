#include "tests/support/engine_fixture.h"

namespace {

class KeyStateTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenWindow();
    }
    KeyState Poll() {
        Pump();
        elSystem::GetKey(os::VK_LEFT, &state);
        return state;
    }
    KeyState state = 0;
};

TEST_F(KeyStateTest, HoldingReadsPressedOnceThenHeldThenReleasedOnce) {
    headless::PressKey(os::VK_LEFT);
    EXPECT_EQ(Poll(), 1);
    EXPECT_EQ(Poll(), 3);
    EXPECT_EQ(Poll(), 3);
    headless::ReleaseKey(os::VK_LEFT);
    EXPECT_EQ(Poll(), 2);
    EXPECT_EQ(Poll(), 0);
}

TEST_F(KeyStateTest, TapBetweenFramesIsNotSeenButLastKeyShowsItUntilRelease) {
    headless::PressKey(os::VK_LEFT);
    Pump();
    EXPECT_EQ(elSystem::systemState.lastKey, os::VK_LEFT);
    headless::ReleaseKey(os::VK_LEFT);
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(elSystem::systemState.lastKey, 0);
    EXPECT_EQ(elSystem::systemState.keyLatch, os::VK_LEFT);
}

TEST_F(KeyStateTest, ReleasedAndDownAgainInTheNextFrameReadsHeld) {
    headless::PressKey(os::VK_LEFT);
    EXPECT_EQ(Poll(), 1);
    headless::ReleaseKey(os::VK_LEFT);
    EXPECT_EQ(Poll(), 2);
    headless::PressKey(os::VK_LEFT);
    EXPECT_EQ(Poll(), 3);
}

TEST_F(KeyStateTest, DivertedInputReadsUpAndTheHeldKeyIsPressedAgainAfterwards) {
    headless::PressKey(os::VK_LEFT);
    EXPECT_EQ(Poll(), 1);
    elSystem::DivertInput();
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(Poll(), 0);
    elSystem::EndDivert();
    EXPECT_EQ(Poll(), 1);
}

TEST_F(KeyStateTest, ARunningTransitionOrScrollPageReadsUp) {
    headless::PressKey(os::VK_LEFT);
    EXPECT_EQ(Poll(), 1);
    elDraw::draw.fadeLevel = 3;
    EXPECT_EQ(Poll(), 0);
    elDraw::draw.fadeLevel = 0;
    elDraw::draw.scrollActive = 1;
    EXPECT_EQ(Poll(), 0);
    elDraw::draw.scrollActive = 0;
    EXPECT_EQ(Poll(), 1);
}

}  // namespace
