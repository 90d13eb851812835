// The drawing's state record: ResetState gives the start values back and marks the colour tables
// unbuilt, so that a display of another pixel format after it builds its own; the working storage
// the effects take their arrays from.
#include <cstdint>

#include "engine/draw/effect_frame.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elDraw;

class DrawStateTest : public EngineTest {
  protected:
    // The display and its fonts released, as before a reset.
    static void ReleaseAndReset() {
        Release();
        FreeFontDescription();
        ResetState();
    }
};

TEST_F(DrawStateTest, ResetGivesEveryChangedVariableItsStartValue) {
    SetDepth(32, 24, 8);
    SetVBlankWait(0);
    SetColorKey(0x123456);
    SetPackFile("pack.dat");
    SetClip(1, 2, 3, 4);
    FadeOut();
    draw.lineEffects.waveSign = -1;
    draw.noiseWalk = FilterWalk{77, 3};
    draw.glowRandomPosition = 99;
    draw.effectReference = 1;
    draw.characterBoxes[5] = os::Rect{1, 1, 2, 2};
    draw.fpsMinimum = 1.0f;
    ResetState();
    EXPECT_EQ(draw.fullScreenDepth, 16);
    EXPECT_EQ(draw.fallbackDepth1, 0);
    EXPECT_EQ(draw.fallbackDepth2, 0);
    EXPECT_EQ(draw.vblankWait, 1);
    EXPECT_EQ(draw.keyColor, 0u);
    EXPECT_EQ(draw.packFile[0], 0);
    EXPECT_EQ(draw.clipRect.right, 0);
    EXPECT_FALSE(TransitionRunning());
    EXPECT_FALSE(FadingOut());
    EXPECT_EQ(draw.lineEffects.waveSign, 1);
    EXPECT_EQ(draw.noiseWalk.position, 0);
    EXPECT_EQ(draw.noiseWalk.run, 0);
    EXPECT_EQ(draw.glowRandomPosition, 0);
    EXPECT_EQ(draw.effectReference, 0);
    EXPECT_EQ(draw.characterBoxes[5].right, 0);
    EXPECT_EQ(draw.fpsMinimum, 999.9f);
}

// The fast paths check the tables' layout once per build: a build after the reset has a number
// of its own, so the check is made again for the new display.
TEST_F(DrawStateTest, AfterAResetTheNextSixteenBitDisplayBuildsTheTablesAgain) {
    os::testing::SetDesktopBitsPerPixel(16);
    OpenDisplay();
    const int32_t first = tables.colorTablesBuilt;
    ASSERT_NE(first, 0);
    EXPECT_TRUE(effects::FastPaths(2));
    ReleaseAndReset();
    EXPECT_EQ(tables.colorTablesBuilt, 0);
    EXPECT_EQ(tables.randomTableBuilt, 0);

    os::testing::SetDesktopBitsPerPixel(32);
    ASSERT_EQ(Screen(800, 600, 1), 1);
    EXPECT_EQ(tables.colorTablesBuilt, 0);  // a 32-bit display builds no 16-bit tables
    ReleaseAndReset();

    os::testing::SetDesktopBitsPerPixel(16);
    ASSERT_EQ(Screen(800, 600, 1), 1);
    EXPECT_NE(tables.colorTablesBuilt, 0);
    EXPECT_NE(tables.colorTablesBuilt, first);
    EXPECT_TRUE(effects::FastPaths(2));
}

TEST(WorkingStorageTest, TakesAlignedArraysAndGrowsToTheLargestNeed) {
    WorkingStorage storage;
    uint8_t* small = storage.Take<uint8_t>(100);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 64, 0u);
    small[99] = 7;
    // A need no larger keeps the block; a larger one replaces it, aligned too.
    EXPECT_EQ(static_cast<void*>(storage.Take<uint32_t>(25)), static_cast<void*>(small));
    uint64_t* large = storage.Take<uint64_t>(1 << 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 64, 0u);
    large[(1 << 16) - 1] = 1;  // the sanitizer build catches a block too small
    EXPECT_EQ(static_cast<void*>(storage.Take<uint8_t>(10)), static_cast<void*>(large));
}

}  // namespace
