// The moving effects on the 32-bit display: the same placements as on 16 bits, and the component
// arithmetic on 8-bit components.
#include <random>

#include "engine/draw/effect_frame.h"
#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;
using effect_test::P8;
using effect_test::Pixels;

class ThirtyTwoBitMotion : public MotionTest {
  protected:
    int BytesPerPixel() const override { return 4; }
    // A 32-bit pixel naming its place.
    static uint32_t Place(int x, int y) { return P8(x + 1, y + 1, 77); }
};

TEST_F(ThirtyTwoBitMotion, RotationsPlacePixelsAsOnSixteenBits) {
    const int o = Sprite(64, 32, Place);
    Back(0x010101);
    EXPECT_EQ(Rotate(200, 100, 264, 164, 90, o, 0, 0, 64, 32), 1);
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            const bool on = j >= 1 && i >= 16 && i < 48;
            ASSERT_EQ(At(200 + i, 100 + j), on ? Place(64 - j, i - 16) : 0x010101u)
                << i << "," << j;
        }
    // The tint multiplies 8-bit components, held to 255.
    const int grey = Sprite(8, 8, [](int, int) { return P8(200, 100, 50); });
    Back(0);
    RotateZoomTint(0, 0, 8, 8, 0, 1, 0, 1, 0, 0.5f, 2.0f, 9.0f, grey, 0, 0, 8, 8);
    EXPECT_EQ(At(4, 4), P8(100, 200, 255));
    // The faster loop matches the plain one here too.
    std::mt19937 rng(5);
    const int noise = Sprite(37, 29, [&](int, int) { return effect_test::RandomPixel(rng, 4); });
    // A tile with sides of powers of two takes its remainders by masks.
    const int even = Sprite(32, 16, [&](int, int) { return effect_test::RandomPixel(rng, 4); });
    for (int round = 0; round < 30; ++round) {
        const int angle = static_cast<int>(rng() % 720) - 360;
        const float z = 0.2f + static_cast<float>(rng() % 100) / 30.0f;
        Pixels results[2];
        for (int reference : {1, 0}) {
            draw.effectReference = reference;
            Back(0);
            RotateZoomTint(100, 80, 500, 400, angle, z, 0.003f, z, -0.001f, 0.7f, 1.3f, 1.0f, noise,
                           0, 0, 37, 29);
            RotateZoom(300, 200, 700, 580, angle, z, noise, -2, 3, 35, 31);
            RotateZoomTile(0, 300, 400, 600, angle, z, even, 0, 0, 32, 16);
            RotateTile(500, 0, 800, 200, angle, even, 0, 0, 32, 16);
            results[reference] = Screen();
        }
        ASSERT_TRUE(results[0] == results[1]) << round;
    }
}

TEST_F(ThirtyTwoBitMotion, MirrorSmearAndRippleCopyWholePixels) {
    const int o = Sprite(4, 3, [](int x, int y) { return x == 0 && y == 0 ? 0u : Place(x, y); });
    Back(0x010101);
    EXPECT_EQ(DrawMirror(10, 20, 3, o, 0, 0, 4, 3), 1);
    EXPECT_EQ(At(10, 20), Place(3, 2));
    EXPECT_EQ(At(13, 22), 0x010101u);  // the black pixel, turned into the far corner
    Back(0x010101);
    EXPECT_EQ(DrawSmear(100, 40, 1, 2, o, 0, 0, 4, 3), 1);
    EXPECT_EQ(At(0, 41), Place(2, 1));
    EXPECT_EQ(At(103, 41), Place(3, 1));
    EXPECT_EQ(At(100, 41), Place(2, 1));
    Back(0x010101);
    EXPECT_EQ(DrawRipple(300, 50, 0, 0, 1, 1.0f, 0.0f, o, 0, 0, 4, 3), 1);
    EXPECT_EQ(At(300, 50), 0u);  // black copied
    EXPECT_EQ(At(303, 52), Place(3, 2));
}

TEST_F(ThirtyTwoBitMotion, TheDisplacementTakesTheTopFiveBitsOfTheRed) {
    effect_test::Fill(draw.backBuffer, [](int, int y) { return static_cast<uint32_t>(1 + y); });
    const struct {
        uint32_t pixel;
        int distance;
    } cases[] = {{P8(255, 0, 0), 31}, {P8(80, 9, 9), 10}, {P8(7, 255, 255), 0}};
    for (const auto& c : cases) {
        effect_test::Fill(draw.backBuffer, [](int, int y) { return static_cast<uint32_t>(1 + y); });
        const int o = Sprite(1, 50, [&](int, int y) { return y == 0 ? c.pixel : 0u; });
        EXPECT_EQ(DrawDisplace(10, 100, 1.0f, o, 0, 0, 1, 50), 1);
        EXPECT_EQ(At(10, 100), static_cast<uint32_t>(1 + 100 + c.distance)) << std::hex << c.pixel;
        ReleaseObject(o);
    }
}

TEST_F(ThirtyTwoBitMotion, GlowRaysFadeByAFiveBitStepShownInEightBits) {
    const int o = Sprite(1, 1, [](int, int) { return P8(255, 255, 255); });
    effects::EnsureRandomTable();  // a 32-bit desktop's set-up does not make it
    int zero = -1, one = -1;
    for (int n = 0; n < 10000 && (zero < 0 || one < 0); ++n) {
        if (tables.randomTable[n] == 0 && zero < 0) zero = n;
        if (tables.randomTable[n] == 1 && one < 0) one = n;
    }
    ASSERT_GE(zero, 0);
    ASSERT_GE(one, 0);
    Back(0);
    draw.glowRandomPosition = zero;
    EXPECT_EQ(DrawGlow(400, 300, 0, 0, 0, 0x10, 0, o, 0, 0, 1, 1), 1);
    for (int k = 0; k < 31; ++k)
        EXPECT_EQ(At(400 + k, 300), P8(247 - 8 * k, 247 - 8 * k, 247 - 8 * k)) << k;
    EXPECT_EQ(At(431, 300), 0u);
    // A random entry of 1 dims by 8 more; shifts halve the 8-bit components.
    Back(0);
    draw.glowRandomPosition = one;
    DrawGlow(400, 300, 1, 0, 8, 0x02, 1, o, 0, 0, 1, 1);
    EXPECT_EQ(At(400, 300), P8(255, 255, 255));
    EXPECT_EQ(At(400, 301), P8(127 - 8 - 8, 255 - 8 - 8, 0));
    // Components saturate at 255.
    Back(P8(250, 250, 250));
    draw.glowRandomPosition = zero;
    DrawGlow(400, 300, 0, 0, 0, 0x40, 0, o, 0, 0, 1, 1);
    EXPECT_EQ(At(400, 299), P8(255, 255, 255));
}

TEST_F(ThirtyTwoBitMotion, LineEffectsAndStretchingDrawAsDrawObjectDoes) {
    const int o = Sprite(30, 20, [](int x, int y) { return (x * y) % 7 == 3 ? 0u : Place(x, y); });
    Back(0x010101);
    DrawObject(40, 50, o, 0, 0, 30, 20);
    const Pixels expected = Screen();
    Back(0x010101);
    DrawWave(40, 50, 0, 0, 10.0f, o, 0, 0, 30, 20, 1);
    EXPECT_EQ(Screen(), expected);
    Back(0x010101);
    DrawRowRepeat(40, 50, 1, o, 0, 0, 30, 20);
    EXPECT_EQ(Screen(), expected);
    for (int flag : {1, 0}) {
        draw.stretchFlag = flag;
        Back(0x010101);
        DrawStretch(40, 50, o, 0, 0, 30, 20, 30, 20);
        EXPECT_EQ(Screen(), expected) << flag;
    }
}

TEST_F(ThirtyTwoBitMotion, ThePolarMapDrawsWholePixels) {
    const int texture = Sprite(64, 32, Place);
    MakePolarMap(64, 32, 50, 40, -1, -1, -1, 0, 0, 0);
    Back(0);
    EXPECT_EQ(DrawPolarMap(10, 10, 3, 5, texture), 1);
    for (int i = 0; i < 40; i += 3)
        for (int j = 0; j < 50; j += 3) {
            const int u = (tables.polarMap[i * 50 + j][0] + 3) % 64,
                      v = (tables.polarMap[i * 50 + j][1] + 5) % 32;
            ASSERT_EQ(At(10 + j, 10 + i), Place(u, v));
        }
}

}  // namespace
