#include <cstdlib>
#include <functional>
#include <random>

#include "platform/testing.h"
#include "tests/engine/effect_support.h"

namespace {

using namespace elDraw;
using namespace effect_test;

class ScreenFilterTest : public EffectTest<2> {
  protected:
    void SetUp() override {
        EffectTest<2>::SetUp();
        for (FilterWalk* w :
             {&draw.riseBlurWalk, &draw.riseBlurDecayWalk, &draw.noiseWalk, &draw.noiseRgbWalk})
            *w = FilterWalk{0, 0};
    }
    // Rows that differ from each other: pixel (x, y) has 5-bit components (y, x, x + y) mod 32.
    void Rows() {
        Fill(draw.backBuffer,
             [](int x, int y) { return uint32_t{P5(y % 32, x % 32, (x + y) % 32)}; });
    }
};

TEST_F(ScreenFilterTest, SmoothLeavesOneColourAndTooSmallRectanglesAsTheyAre) {
    Fill(draw.backBuffer, [](int, int) { return uint32_t{P5(9, 20, 31)}; });
    const Pixels flat = Read(draw.backBuffer);
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        EXPECT_EQ(Smooth(100, 100, 50, 40), 1);
        EXPECT_EQ(Read(draw.backBuffer), flat);
    }
    Rows();
    const Pixels rows = Read(draw.backBuffer);
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        for (unsigned w : {0u, 1u, 2u})
            for (unsigned h : {0u, 1u, 2u, 50u}) {
                EXPECT_EQ(Smooth(10, 10, w, h), 1);
                EXPECT_EQ(Smooth(10, 10, h, w), 1);
                EXPECT_EQ(RiseBlur(10, 10, w, h), 1);
                EXPECT_EQ(RiseBlur(10, 10, h, w), 1);
                EXPECT_EQ(SmoothDecay(1, 1, 1, 10, 10, w, h), 1);
                EXPECT_EQ(RiseBlurDecay(1, 1, 1, 10, 10, h, w), 1);
            }
        EXPECT_EQ(Read(draw.backBuffer), rows);
        EXPECT_EQ(draw.riseBlurWalk.position, 0);
        EXPECT_EQ(draw.riseBlurWalk.run, 0);
    }
}

TEST_F(ScreenFilterTest, SmoothAveragesFourNeighboursInPlace) {
    // White (green's lowest bit set) becomes the 5-bit white inside; the edge rows and columns
    // are read but not written.
    Fill(draw.backBuffer, [](int, int) { return 0xFFFFu; });
    Smooth(10, 10, 5, 4);
    EXPECT_EQ(At(11, 11), 0xFFDFu);
    EXPECT_EQ(At(13, 12), 0xFFDFu);
    EXPECT_EQ(At(10, 11), 0xFFFFu);
    EXPECT_EQ(At(14, 11), 0xFFFFu);
    EXPECT_EQ(At(11, 10), 0xFFFFu);
    EXPECT_EQ(At(11, 13), 0xFFFFu);
    // The left and upper neighbours are already smoothed when they are read.
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Fill(draw.backBuffer,
             [](int x, int y) { return x == 10 && y == 11 ? uint32_t{P5(31, 0, 0)} : 0u; });
        Smooth(10, 10, 5, 5);
        EXPECT_EQ(At(11, 11), P5(7, 0, 0));  // 31 / 4
        EXPECT_EQ(At(12, 11), P5(1, 0, 0));  // 7 / 4: its smoothed left neighbour
        EXPECT_EQ(At(11, 12), P5(1, 0, 0));  // 7 / 4 from above
        EXPECT_EQ(At(13, 11), P5(0, 0, 0));
    }
}

TEST_F(ScreenFilterTest, SmoothDecayLowersFlaggedComponentsAfterTheShift) {
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Fill(draw.backBuffer, [](int, int) { return uint32_t{P5(31, 31, 31)}; });
        SmoothDecay(1, 0, 0, 0, 0, 10, 10);
        EXPECT_EQ(At(1, 1), P5(30, 31, 31));
        EXPECT_EQ(At(2, 1), P5(29, 31, 31));  // (30 + 31 + 31 + 31) >> 2 = 30, less 1
        // With no flag it is Smooth.
        Rows();
        Smooth(3, 3, 60, 50);
        const Pixels smoothed = Read(draw.backBuffer);
        Rows();
        SmoothDecay(0, 0, 0, 3, 3, 60, 50);
        EXPECT_EQ(Read(draw.backBuffer), smoothed);
        // Components at 0 stay at 0.
        Fill(draw.backBuffer, [](int, int) { return uint32_t{P5(0, 4, 0)}; });
        SmoothDecay(1, 1, 1, 0, 0, 4, 4);
        EXPECT_EQ(At(1, 1), P5(0, 3, 0));
    }
}

TEST_F(ScreenFilterTest, RiseBlurMovesRowsUpByOne) {
    // A table of copies only: every written pixel is the one below it.
    for (uint8_t& v : tables.randomTable) v = 0;
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Rows();
        const Pixels before = Read(draw.backBuffer);
        EXPECT_EQ(RiseBlur(20, 30, 40, 12), 1);
        const Pixels after = Read(draw.backBuffer);
        for (int y = 25; y < 50; ++y)
            for (int x = 15; x < 65; ++x) {
                const bool written = x >= 21 && x <= 58 && y >= 31 && y <= 40;
                ASSERT_EQ(after.At(x, y), written ? before.At(x, y + 1) : before.At(x, y))
                    << x << "," << y;
            }
    }
}

TEST_F(ScreenFilterTest, RiseBlurAveragesAfterATwoAndCopiesAfterIt) {
    // Entries 2, 0, 2, ...: average, copy, copy, average, copy, ...
    for (uint8_t& v : tables.randomTable) v = 1;
    tables.randomTable[0] = 2;
    tables.randomTable[2] = 2;
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        draw.riseBlurWalk = FilterWalk{0, 0};
        Rows();
        const Pixels b = Read(draw.backBuffer);
        RiseBlur(0, 0, 8, 3);  // one row: columns 1 … 6 of row 2 write row 1
        auto average = [&](int c, int r) {
            int s[3] = {0, 0, 0};
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const uint32_t p = b.At(c + dx, r + dy);
                s[0] += p >> 11;
                s[1] += (p >> 6) & 31;
                s[2] += p & 31;
            }
            return uint32_t{P5(s[0] >> 2, s[1] >> 2, s[2] >> 2)};
        };
        EXPECT_EQ(At(1, 1), average(1, 2));
        EXPECT_EQ(At(2, 1), b.At(2, 2));
        EXPECT_EQ(At(3, 1), b.At(3, 2));
        EXPECT_EQ(At(4, 1), average(4, 2));
        EXPECT_EQ(At(5, 1), b.At(5, 2));
        EXPECT_EQ(At(6, 1), b.At(6, 2));
        EXPECT_EQ(draw.riseBlurWalk.position, 4);
        EXPECT_EQ(draw.riseBlurWalk.run, 0);
        // The walk carries over: stopping right after an average leaves the counter at 1.
        draw.riseBlurWalk = FilterWalk{0, 0};
        RiseBlur(0, 10, 3, 3);
        EXPECT_EQ(draw.riseBlurWalk.position, 0);
        EXPECT_EQ(draw.riseBlurWalk.run, 1);
        RiseBlur(0, 10, 3, 3);
        EXPECT_EQ(draw.riseBlurWalk.position, 1);
        EXPECT_EQ(draw.riseBlurWalk.run, 0);
    }
}

TEST_F(ScreenFilterTest, RiseBlurDecayIsRiseBlurWithItsOwnWalk) {
    Rows();
    draw.riseBlurWalk = FilterWalk{123, 0};
    std::srand(5);  // the walk passes the table's end
    RiseBlur(5, 5, 300, 200);
    const Pixels plain = Read(draw.backBuffer);
    const FilterWalk after = draw.riseBlurWalk;
    Rows();
    draw.riseBlurDecayWalk = FilterWalk{123, 0};
    std::srand(5);
    RiseBlurDecay(0, 0, 0, 5, 5, 300, 200);
    EXPECT_EQ(Read(draw.backBuffer), plain);
    EXPECT_EQ(draw.riseBlurDecayWalk.position, after.position);
    EXPECT_EQ(draw.riseBlurDecayWalk.run, after.run);
    EXPECT_EQ(draw.riseBlurWalk.position, after.position);  // untouched by the decay variant
}

TEST_F(ScreenFilterTest, RiseBlurNeverReadsBelowTheBackBuffer) {
    for (uint8_t& v : tables.randomTable) v = 0;
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Rows();
        const Pixels before = Read(draw.backBuffer);
        // Rows 590 … 599 asked for: the row below would be 600, so the rectangle ends at 598.
        EXPECT_EQ(RiseBlur(0, 590, 800, 10), 1);
        EXPECT_EQ(At(100, 597), before.At(100, 598));
        EXPECT_EQ(At(100, 598), before.At(100, 598));
        EXPECT_EQ(At(100, 599), before.At(100, 599));
        // Rectangles beyond every edge are cut to the back buffer.
        Rows();
        EXPECT_EQ(RiseBlur(-50, -50, 0xFFFFFFFFu, 0xFFFFFFFFu), 1);
        EXPECT_EQ(At(1, 1), before.At(1, 2));
        EXPECT_EQ(At(0, 1), before.At(0, 1));
        EXPECT_EQ(At(798, 597), before.At(798, 598));
        EXPECT_EQ(At(799, 597), before.At(799, 597));
        EXPECT_EQ(Smooth(700, 500, 0xFFFFFFFFu, 0xFFFFFFFFu), 1);
        EXPECT_EQ(Noise(0, 1000, 1000, 10, 10), 1);
        EXPECT_EQ(Smooth(-100, -100, 50, 50), 1);
    }
}

TEST_F(ScreenFilterTest, ZoomEnlargesThroughTheBufferSprite) {
    Rows();
    const Pixels before = Read(draw.backBuffer);
    Fill(draw.objects[0].surface, [](int, int) { return 0x1234u; });
    EXPECT_EQ(Zoom2(100, 100, 10, 10, 0), 1);
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 120; ++x)
            ASSERT_EQ(At(x, y), before.At(100 + (x - 100) / 2, 100 + (y - 100) / 2));
    EXPECT_EQ(At(120, 100), before.At(120, 100));
    EXPECT_EQ(At(100, 120), before.At(100, 120));
    // Sparse: only the top-left pixel of each 2 x 2 block is written into the Buffer sprite.
    Rows();
    Fill(draw.objects[0].surface, [](int, int) { return 0x1234u; });
    Zoom2(100, 100, 10, 10, 1);
    EXPECT_EQ(At(100, 100), before.At(100, 100));
    EXPECT_EQ(At(101, 100), 0x1234u);
    EXPECT_EQ(At(100, 101), 0x1234u);
    EXPECT_EQ(At(103, 103), 0x1234u);
    EXPECT_EQ(At(102, 102), before.At(101, 101));
    // Four times, sparse: the top-left 2 x 2 of each 4 x 4 block.
    Rows();
    Fill(draw.objects[0].surface, [](int, int) { return 0x1234u; });
    Zoom4(40, 40, 5, 5, 1);
    EXPECT_EQ(At(44, 44), before.At(41, 41));
    EXPECT_EQ(At(45, 45), before.At(41, 41));
    EXPECT_EQ(At(46, 44), 0x1234u);
    EXPECT_EQ(At(44, 46), 0x1234u);
    EXPECT_EQ(At(59, 59), 0x1234u);
    EXPECT_EQ(At(60, 60), before.At(60, 60));
    Rows();
    Zoom4(40, 40, 5, 5, 0);
    EXPECT_EQ(At(47, 47), before.At(41, 41));
    // The enlargement is clipped by the clip rectangle.
    Rows();
    SetClip(0, 0, 110, 600);
    Zoom2(100, 100, 10, 10, 0);
    EXPECT_EQ(At(109, 100), before.At(104, 100));
    EXPECT_EQ(At(110, 100), before.At(110, 100));
}

TEST_F(ScreenFilterTest, ZoomOfTheWholeScreenShowsItsTopLeftQuarter) {
    // 2w x 2h would not fit the Buffer sprite: the rectangle is cut to what it holds, which is
    // all the back buffer can show.
    Rows();
    const Pixels before = Read(draw.backBuffer);
    EXPECT_EQ(Zoom2(0, 0, 800, 600, 0), 1);
    EXPECT_EQ(At(0, 0), before.At(0, 0));
    EXPECT_EQ(At(799, 599), before.At(399, 299));
    Rows();
    EXPECT_EQ(Zoom4(-30, 1, 0xFFFFFFFFu, 20, 0), 1);
    EXPECT_EQ(At(0, 1), before.At(0, 1));
    EXPECT_EQ(At(799, 80), before.At(199, 20));
    EXPECT_EQ(At(0, 81), before.At(0, 81));
}

TEST_F(ScreenFilterTest, LockFailuresReturnZero) {
    Rows();
    const Pixels before = Read(draw.backBuffer);
    int calls = 0, refused = 1;
    os::testing::SetFaultHook(
        [&](const char* op) { return std::string(op) == "Lock" && ++calls == refused; });
    const std::vector<std::function<int()>> filters = {
        [] { return RiseBlur(0, 0, 100, 100); },
        [] { return RiseBlurDecay(1, 0, 0, 0, 0, 100, 100); },
        [] { return Smooth(0, 0, 100, 100); },
        [] { return SmoothDecay(1, 0, 0, 0, 0, 100, 100); },
        [] { return Zoom2(0, 0, 100, 100, 0); },
        [] { return Zoom4(0, 0, 100, 100, 1); },
        [] { return MosaicCircle(50, 50, 40, 8); },
        [] { return Noise(0, 0, 0, 100, 100); },
        [] { return NoiseRGB(1, 1, 0, 2, 0, 0, 100, 100); },
    };
    for (const auto& f : filters) {
        calls = 0;
        EXPECT_EQ(f(), 0);
    }
    // The zoom filters' second lock (the back buffer) refused: the Buffer sprite is unlocked.
    refused = 2;
    calls = 0;
    EXPECT_EQ(Zoom2(0, 0, 10, 10, 0), 0);
    os::testing::SetFaultHook(nullptr);
    EXPECT_EQ(Read(draw.backBuffer), before);
    void* bits = nullptr;
    int pitch = 0;
    EXPECT_EQ(os::Lock(draw.objects[0].surface, &bits, &pitch), os::DD_OK);
    os::Unlock(draw.objects[0].surface);
}

TEST_F(ScreenFilterTest, MosaicFollowsTheCirclePixelByPixel) {
    Rows();
    const Pixels before = Read(draw.backBuffer);
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Rows();
        for (int radius : {0, -5}) EXPECT_EQ(MosaicCircle(200, 200, radius, 8), 1);
        for (int size : {1, 0, -3}) EXPECT_EQ(MosaicCircle(200, 200, 50, size), 1);
        EXPECT_EQ(Read(draw.backBuffer), before);
        // Blocks are laid from the bounding square's corner (200 - 20, 200 - 20); a pixel takes
        // its block's top-left colour when trunc(sqrt(dx² + dy²)) < 20.
        MosaicCircle(200, 200, 20, 8);
        const Pixels after = Read(draw.backBuffer);
        for (int y = 175; y < 225; ++y)
            for (int x = 175; x < 225; ++x) {
                const int dx = x - 200, dy = y - 200;
                const bool inside = static_cast<int>(std::sqrt(double(dx * dx + dy * dy))) < 20;
                const int bx = 180 + (x - 180) / 8 * 8, by = 180 + (y - 180) / 8 * 8;
                ASSERT_EQ(after.At(x, y), inside ? before.At(bx, by) : before.At(x, y))
                    << x << "," << y;
            }
        // Near the top-left corner the blocks start at (0, 0).
        Rows();
        MosaicCircle(3, 2, 30, 8);
        EXPECT_EQ(At(7, 7), before.At(0, 0));
        EXPECT_EQ(At(8, 9), before.At(8, 8));
        // Circles over the right and bottom edges, and far outside, stay inside the surface.
        EXPECT_EQ(MosaicCircle(795, 598, 100, 7), 1);
        EXPECT_EQ(MosaicCircle(-100000, 300, 100, 7), 1);
        EXPECT_EQ(MosaicCircle(400, 300, 2000000000, 64), 1);
        EXPECT_EQ(MosaicCircle(2000000000, 2000000000, 2000000000, 5), 1);
    }
}

TEST_F(ScreenFilterTest, NoiseOnlyBrightens) {
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        for (const auto& [shift, step] : {std::pair{0, 1}, {3, 8}, {-2, 1}, {40, 32}}) {
            SCOPED_TRACE(testing::Message() << "shift " << shift);
            Fill(draw.backBuffer,
                 [](int x, int) { return x < 50 ? uint32_t{P5(4, 4, 4)} : 0xFFDFu; });
            draw.noiseWalk = FilterWalk{0, 0};
            EXPECT_EQ(Noise(shift, 0, 0, 100, 20), 1);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 100; ++x) {
                    const int v = tables.randomTable[y * 100 + x] * step;
                    const int c = std::min(4 + v, 31);
                    ASSERT_EQ(At(x, y), x < 50 ? P5(c, c, c) : 0xFFDFu) << x << "," << y;
                }
            EXPECT_EQ(draw.noiseWalk.position, 2000);
        }
        // NoiseRGB raises the flagged components only (the others are written back as 5-bit).
        Fill(draw.backBuffer, [](int, int) { return uint32_t{P5(4, 4, 4)} | 0x20; });
        draw.noiseRgbWalk = FilterWalk{0, 0};
        NoiseRGB(0, 1, 0, 2, 0, 0, 100, 1);
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(At(x, 0), P5(4, 4 + 4 * tables.randomTable[x], 4)) << x;
    }
}

TEST_F(ScreenFilterTest, RandomWalksWrapToARandomStartInTheFirstThousand) {
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        draw.noiseWalk = FilterWalk{9995, 0};
        std::srand(77);
        const int expected = std::rand() % 1000 + 15;
        std::srand(77);
        Noise(0, 0, 0, 20, 1);
        EXPECT_EQ(draw.noiseWalk.position, expected);
        // A walk set outside the table starts again at 0.
        draw.noiseWalk = FilterWalk{-40, 0};
        Noise(0, 0, 0, 7, 1);
        EXPECT_EQ(draw.noiseWalk.position, 7);
    }
}

}  // namespace
