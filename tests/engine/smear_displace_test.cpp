// The smear in its four directions and the displacement by the sprite's red.
#include <random>

#include "platform/testing.h"
#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;
using effect_test::Fill;
using effect_test::P5;
using effect_test::Pixels;

class SmearTest : public MotionTest {
  protected:
};

TEST_F(SmearTest, DirectionZeroStreaksTheSplitColumnToTheClipRectanglesRightEdge) {
    const int o = Sprite(20, 6, Named);
    for (int split : {0, 5}) {
        SCOPED_TRACE(split);
        for (const bool clipped : {false, true}) {
            SetClip(0, 0, clipped ? 600 : 800, 600);
            Back(0x1234);
            EXPECT_EQ(DrawSmear(100, 50, 0, static_cast<uint16_t>(split), o, 0, 0, 20, 6), 1);
            const int right = clipped ? 600 : 800;
            for (int j = 0; j < 6; ++j)
                for (int x = 100; x < right; ++x)
                    ASSERT_EQ(At(x, 50 + j), Named(std::min(x - 100, split), j)) << x << "," << j;
            EXPECT_EQ(At(99, 50), 0x1234u);
            EXPECT_EQ(At(100, 56), 0x1234u);
            if (clipped) {
                EXPECT_EQ(At(600, 50), 0x1234u);
            }
        }
    }
}

TEST_F(SmearTest, DirectionOneFillsTheRowsLeftOfTheSpriteWithTheSplitColumn) {
    // Column 3 of row 2 is black: that row's fill is black, and the sprite's own pixels there
    // are not written.
    const int o = Sprite(8, 4, [](int x, int y) { return x == 3 && y == 2 ? 0u : Named(x, y); });
    SetClip(50, 0, 800, 600);  // the fill reaches the screen's edge regardless
    Back(0x1234);
    EXPECT_EQ(DrawSmear(100, 40, 1, 3, o, 0, 0, 8, 4), 1);
    for (int j = 0; j < 4; ++j) {
        for (int x = 0; x < 100; ++x) ASSERT_EQ(At(x, 40 + j), j == 2 ? 0u : Named(3, j)) << x;
        for (int i = 0; i < 8; ++i) {
            const uint32_t c = j == 2 && i <= 3 ? 0x1234u : Named(std::max(i, 3), j);
            EXPECT_EQ(At(100 + i, 40 + j), c) << i << "," << j;
        }
    }
    EXPECT_EQ(At(0, 39), 0x1234u);
    EXPECT_EQ(At(0, 44), 0x1234u);
}

TEST_F(SmearTest, DirectionsTwoAndThreeStreakRows) {
    const int o = Sprite(5, 10, Named);
    Back(0x1234);
    EXPECT_EQ(DrawSmear(30, 500, 2, 4, o, 0, 0, 5, 10), 1);
    // The height becomes 600 - 0: rows below split 4 repeat row 4 to the screen's bottom.
    for (int y = 500; y < 600; ++y)
        for (int i = 0; i < 5; ++i) ASSERT_EQ(At(30 + i, y), Named(i, std::min(y - 500, 4)));
    EXPECT_EQ(At(35, 550), 0x1234u);
    Back(0x1234);
    EXPECT_EQ(DrawSmear(30, 100, 3, 6, o, 0, 0, 5, 10), 1);
    for (int i = 0; i < 5; ++i) {
        for (int y = 0; y < 100; ++y) ASSERT_EQ(At(30 + i, y), Named(i, 6)) << y;
        for (int j = 0; j < 10; ++j) ASSERT_EQ(At(30 + i, 100 + j), Named(i, std::max(j, 6)));
    }
    EXPECT_EQ(At(29, 0), 0x1234u);
    EXPECT_EQ(At(35, 0), 0x1234u);
}

TEST_F(SmearTest, OtherDirectionsAndFailures) {
    const int o = Sprite(5, 10, Named);
    Back(0x1234);
    const Pixels before = Screen();
    EXPECT_EQ(DrawSmear(30, 100, 4, 2, o, 0, 0, 5, 10), 1);
    EXPECT_EQ(DrawSmear(30, 100, -1, 2, o, 0, 0, 5, 10), 1);
    EXPECT_EQ(DrawSmear(30, 100, 1, 2, 300, 0, 0, 5, 10), 0);  // no surface
    EXPECT_EQ(Screen(), before);
    // A split beyond the object takes nothing from outside it: the columns it would name are
    // not written, nor is the fill.
    EXPECT_EQ(DrawSmear(30, 100, 1, 60000, o, 0, 0, 5, 10), 1);
    EXPECT_EQ(Screen(), before);
}

class DisplaceTest : public SmearTest {};

TEST_F(DisplaceTest, LevelZeroChangesNothingAndLevelOneMovesByTheRed) {
    Fill(draw.backBuffer,
         [](int x, int y) { return static_cast<uint32_t>(1 + y + 700 * (x & 1)); });
    const Pixels before = Screen();
    const int red31 = Sprite(4, 40, [](int, int) { return static_cast<uint32_t>(P5(31, 0, 0)); });
    EXPECT_EQ(DrawDisplace(10, 100, 0.0f, red31, 0, 0, 4, 40), 1);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(DrawDisplace(10, 100, 1.0f, red31, 0, 0, 4, 40), 1);
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 4; ++i) {
            // Rows 0 … 8 fetch the row 31 below; the others would fetch from below the drawn
            // rectangle and stay.
            const int from = j + 31 < 40 ? j + 31 : j;
            EXPECT_EQ(At(10 + i, 100 + j), before.At(10 + i, 100 + from)) << i << "," << j;
        }
    EXPECT_EQ(At(14, 100), before.At(14, 100));
}

TEST_F(DisplaceTest, TheDistanceIsTheRedAboveThirtyOneLessThirtyOneLevel) {
    Fill(draw.backBuffer, [](int, int y) { return static_cast<uint32_t>(1 + y); });
    const struct {
        uint16_t pixel;
        float level;
        int distance;
    } cases[] = {
        {P5(20, 5, 5), 0.5f, 5},                             // k = trunc(31 - 15.5) = 15
        {P5(10, 31, 31), 0.5f, 0},                           // red below k
        {P5(0, 31, 31), 1.0f, 0},  {P5(31, 0, 0), 2.0f, 0},  // 62 rows: past the rectangle
        {P5(9, 0, 0), 2.0f, 40},                             // k = -31: 40 rows
        {P5(31, 0, 0), -1.0f, 0},  {0, 1.0f, 0},             // transparent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pixel << " level " << c.level);
        for (int reference : {1, 0}) {
            draw.effectReference = reference;
            Fill(draw.backBuffer, [](int, int y) { return static_cast<uint32_t>(1 + y); });
            const int o = Sprite(1, 50, [&](int, int y) { return y == 0 ? c.pixel : 0u; });
            DrawDisplace(10, 100, c.level, o, 0, 0, 1, 50);
            EXPECT_EQ(At(10, 100), static_cast<uint32_t>(1 + 100 + c.distance));
            ReleaseObject(o);
        }
    }
}

TEST_F(DisplaceTest, TheShiftFreeLoopMatchesTheTableOne) {
    std::mt19937 rng(8);
    Pixels background;
    background.width = 800;
    background.height = 600;
    for (int i = 0; i < 800 * 600; ++i) background.v.push_back(rng() & 0xFFFF);
    for (int round = 0; round < 40; ++round) {
        const int w = 1 + static_cast<int>(rng() % 120), h = 1 + static_cast<int>(rng() % 90);
        const int o = Sprite(w, h, [&](int, int) { return effect_test::RandomPixel(rng, 2); });
        const int x = static_cast<int>(rng() % 900) - 50, y = static_cast<int>(rng() % 700) - 50;
        const float level = static_cast<float>(rng() % 300) / 200.0f - 0.25f;
        effect_test::Write(draw.backBuffer, background);
        draw.effectReference = 1;
        DrawDisplace(x, y, level, o, 0, 0, w, h);
        const Pixels expected = Screen();
        effect_test::Write(draw.backBuffer, background);
        draw.effectReference = 0;
        DrawDisplace(x, y, level, o, 0, 0, w, h);
        ASSERT_TRUE(Screen() == expected) << round;
        ReleaseObject(o);
    }
}

TEST_F(DisplaceTest, LockFailuresReturnZero) {
    const int o = Sprite(4, 4, [](int, int) { return static_cast<uint32_t>(P5(31, 0, 0)); });
    int calls = 0;
    os::testing::SetFaultHook(
        [&](const char* op) { return std::string(op) == "Lock" && ++calls == 2; });
    EXPECT_EQ(DrawDisplace(10, 10, 1.0f, o, 0, 0, 4, 4), 0);
    calls = 0;
    EXPECT_EQ(DrawSmear(10, 10, 0, 0, o, 0, 0, 4, 4), 0);
    os::testing::SetFaultHook(nullptr);
    EXPECT_EQ(DrawDisplace(10, 10, 1.0f, o, 0, 0, 4, 4), 1);
}

}  // namespace
