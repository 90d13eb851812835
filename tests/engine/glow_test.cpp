// Glow rays: their lengths and fading, directions, the clip rectangle, the order of a drawn
// sprite and its light, the random dimming, and the summed loop against the plain one.
#include <random>

#include "platform/testing.h"
#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;
using effect_test::P5;
using effect_test::Pixels;

class GlowTest : public MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        for (int n = 0; n + 1 < 10000; ++n)
            if (tables.randomTable[n] == 0 && tables.randomTable[n + 1] == 0) {
                zeroAt = n;
                break;
            }
    }
    // The next two sprite pixels take the random entry 0.
    void NoDimming() {
        ASSERT_GE(zeroAt, 0);
        draw.glowRandomPosition = zeroAt;
    }
    int zeroAt = -1;
};

TEST_F(GlowTest, AWhitePixelSendsRaysFadingFromThirtyToOne) {
    const int o = Sprite(1, 1, [](int, int) { return 0xFFFFu; });
    const struct {
        uint16_t bit;
        int dx, dy, oy;
    } directions[] = {{0x40, 0, -1, -1}, {0x20, -1, -1, -1}, {0x80, 1, -1, -1}, {0x02, 0, 1, 1},
                      {0x01, -1, 1, 1},  {0x04, 1, 1, 1},    {0x08, -1, 0, 0},  {0x10, 1, 0, 0}};
    for (int reference : {1, 0})
        for (const auto& d : directions) {
            SCOPED_TRACE(testing::Message() << std::hex << d.bit << " ref " << reference);
            draw.effectReference = reference;
            Back(0);
            NoDimming();
            EXPECT_EQ(DrawGlow(400, 300, 0, 0, 0, d.bit, 0, o, 0, 0, 1, 1), 1);
            for (int k = 0; k <= 31; ++k) {
                const int v = k < 30 ? 30 - k : 0;
                EXPECT_EQ(At(400 + d.dx * k, 300 + d.dy * k + d.oy), P5(v, v, v)) << k;
            }
            if (d.oy != 0) {
                EXPECT_EQ(At(400, 300), 0u);  // draw 0: the sprite itself is not drawn
            }
        }
}

TEST_F(GlowTest, SharedPlacesAddUpToThirtyOne) {
    // All eight: step 0 of up, up-left and up-right is the same place, and left and right both
    // start on the pixel itself.
    const int o = Sprite(1, 1, [](int, int) { return static_cast<uint32_t>(P5(10, 0, 4)); });
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Back(0);
        NoDimming();
        DrawGlow(400, 300, 0, 0, 0, 0xFF, 0, o, 0, 0, 1, 1);
        EXPECT_EQ(At(400, 300), P5(18, 0, 6));  // 9 + 9, 3 + 3
        EXPECT_EQ(At(400, 299), P5(27, 0, 9));  // three rays of 9
        EXPECT_EQ(At(399, 298), P5(8, 0, 2));   // up-left at step 1
        EXPECT_EQ(At(400, 310), P5(0, 0, 0));   // down at step 9: all faded
        EXPECT_EQ(At(400, 308), P5(2, 0, 0));   // down at step 7
    }
}

TEST_F(GlowTest, DimPixelsAndLargeShiftsSendNothing) {
    const struct {
        uint16_t pixel;
        int shift, random;
    } cases[] = {
        {0xFFFF, 5, 0},                                // shifted to 0
        {P5(1, 1, 1), 0, 0},                           // faded to 0 at once
        {P5(2, 2, 2), 0, 1},                           // dimmed to 1, faded to 0
        {P5(3, 3, 2), 0, 2},                           //
        {static_cast<uint16_t>(P5(31, 0, 0)), 40, 0},  // shifts held to 31
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pixel);
        const int o = Sprite(1, 1, [&](int, int) { return c.pixel; });
        for (int n = 0; n < 10000; ++n)
            if (tables.randomTable[n] == c.random) {
                draw.glowRandomPosition = n;
                break;
            }
        Back(0x0841);
        const Pixels before = Screen();
        EXPECT_EQ(DrawGlow(400, 300, c.shift, c.shift, c.shift, 0xFF, 0, o, 0, 0, 1, 1), 1);
        EXPECT_EQ(Screen(), before);
        ReleaseObject(o);
    }
}

TEST_F(GlowTest, RaysStopAtTheClipRectangle) {
    const int o = Sprite(1, 1, [](int, int) { return 0xFFFFu; });
    SetClip(100, 100, 300, 300);
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        // In the clip rectangle's top row an upward ray lights nothing.
        Back(0);
        NoDimming();
        DrawGlow(200, 100, 0, 0, 0, 0x40, 0, o, 0, 0, 1, 1);
        EXPECT_EQ(At(200, 99), 0u);
        EXPECT_EQ(At(200, 100), 0u);
        // In the second row it lights only the top row.
        Back(0);
        NoDimming();
        DrawGlow(200, 101, 0, 0, 0, 0x40, 0, o, 0, 0, 1, 1);
        EXPECT_EQ(At(200, 100), P5(30, 30, 30));
        EXPECT_EQ(At(200, 99), 0u);
        // Rays to the right stop at the right edge.
        Back(0);
        NoDimming();
        DrawGlow(295, 200, 0, 0, 0, 0x10, 0, o, 0, 0, 1, 1);
        EXPECT_EQ(At(299, 200), P5(26, 26, 26));
        EXPECT_EQ(At(300, 200), 0u);
    }
}

TEST_F(GlowTest, ADrawnSpriteIsDrawnBeforeItsOwnRaysAndUnderLaterOnes) {
    // Two pixels side by side, 10 of red each, rays to the right (then to the left).
    const int o = Sprite(2, 1, [](int, int) { return static_cast<uint32_t>(P5(10, 0, 0)); });
    const struct {
        uint16_t directions;
        int draw;
        int a, b, c;  // red at x = 100, 101, 102
    } cases[] = {
        {0x10, 1, 19, 19, 15},  // a: drawn 10 + its step 0 (9); b: drawn over a's 8, + 9
        {0x08, 1, 27, 19, 0},   // a: 10 + 9, then b's step 1 (8)
        {0x10, 0, 9, 8 + 9, 7 + 8},
    };
    for (int reference : {1, 0})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << c.directions << " draw " << c.draw << " ref " << reference);
            draw.effectReference = reference;
            Back(0);
            NoDimming();
            DrawGlow(100, 50, 0, 0, 0, c.directions, c.draw, o, 0, 0, 2, 1);
            EXPECT_EQ(At(100, 50), P5(c.a, 0, 0));
            EXPECT_EQ(At(101, 50), P5(c.b, 0, 0));
            EXPECT_EQ(At(102, 50), P5(c.c, 0, 0));
        }
}

TEST_F(GlowTest, TheRandomPositionAdvancesPerNonBlackPixelAndWrapsToZero) {
    const int o = Sprite(4, 3, [](int x, int y) { return (x + y) % 3 ? 0xFFFFu : 0u; });
    draw.glowRandomPosition = 100;
    DrawGlow(300, 300, 0, 0, 0, 0, 0, o, 0, 0, 4, 3);
    EXPECT_EQ(draw.glowRandomPosition, 108);  // 8 of the 12 pixels are not black
    draw.glowRandomPosition = 9995;
    DrawGlow(300, 300, 0, 0, 0, 0, 0, o, 0, 0, 4, 3);
    EXPECT_EQ(draw.glowRandomPosition, 3);
    draw.glowRandomPosition = 20000;  // out of the table: starts again at 0
    DrawGlow(300, 300, 0, 0, 0, 0, 0, o, 0, 0, 4, 3);
    EXPECT_EQ(draw.glowRandomPosition, 8);
}

TEST_F(GlowTest, TheSummedLoopMatchesThePlainOne) {
    std::mt19937 rng(77);
    Pixels background;
    background.width = 800;
    background.height = 600;
    for (int i = 0; i < 800 * 600; ++i) background.v.push_back(rng() % 4 ? rng() & 0xFFFF : 0);
    for (int round = 0; round < 80; ++round) {
        const int w = 1 + static_cast<int>(rng() % (round % 9 == 0 ? 200 : 40));
        const int h = 1 + static_cast<int>(rng() % (round % 9 == 0 ? 150 : 40));
        const int o = Sprite(w, h, [&](int, int) { return effect_test::RandomPixel(rng, 2, 3); });
        const int x = static_cast<int>(rng() % 900) - 60, y = static_cast<int>(rng() % 700) - 60;
        const int shift[3] = {static_cast<int>(rng() % 4), static_cast<int>(rng() % 4),
                              static_cast<int>(rng() % 7) - 1};
        const uint16_t directions = static_cast<uint16_t>(rng() & 0xFF);
        const int drawSprite = static_cast<int>(rng() % 2);
        const int start = static_cast<int>(rng() % 10000);
        if (round % 3 == 0)
            SetClip(static_cast<int>(rng() % 300), static_cast<int>(rng() % 200),
                    300 + static_cast<int>(rng() % 600), 200 + static_cast<int>(rng() % 500));
        else
            SetClip(0, 0, 800, 600);
        const int l = static_cast<int>(rng() % 3), t = static_cast<int>(rng() % 3);
        Pixels results[2];
        int positions[2];
        for (int reference : {1, 0}) {
            effect_test::Write(draw.backBuffer, background);
            draw.effectReference = reference;
            draw.glowRandomPosition = start;
            ASSERT_EQ(DrawGlow(x, y, shift[0], shift[1], shift[2], directions, drawSprite, o, l, t,
                               static_cast<uint16_t>(w), static_cast<uint16_t>(h)),
                      1);
            results[reference] = Screen();
            positions[reference] = draw.glowRandomPosition;
        }
        ASSERT_EQ(positions[0], positions[1]);
        ASSERT_TRUE(results[0] == results[1])
            << "round " << round << " sprite " << w << "x" << h << " at " << x << "," << y << ": "
            << effect_test::FirstDifference(results[0], results[1]);
        ReleaseObject(o);
    }
}

TEST_F(GlowTest, EmptyRectanglesAndLockFailures) {
    const int o = Sprite(4, 4, [](int, int) { return 0xFFFFu; });
    Back(0);
    EXPECT_EQ(DrawGlow(10, 10, 0, 0, 0, 0xFF, 1, o, 2, 0, 2, 4), 1);      // no width
    EXPECT_EQ(DrawGlow(10, 10, 0, 0, 0, 0xFF, 1, o, 0, 0, 65535, 4), 1);  // cut to the object
    EXPECT_EQ(At(13, 13), P5(31, 31, 31));  // drawn, then lit: green's lowest bit is gone
    EXPECT_EQ(DrawGlow(10, 10, 0, 0, 0, 0xFF, 1, 300, 0, 0, 4, 4), 0);
    int calls = 0;
    os::testing::SetFaultHook(
        [&](const char* op) { return std::string(op) == "Lock" && ++calls == 2; });
    EXPECT_EQ(DrawGlow(10, 10, 0, 0, 0, 0xFF, 1, o, 0, 0, 4, 4), 0);
    os::testing::SetFaultHook(nullptr);
}

}  // namespace
