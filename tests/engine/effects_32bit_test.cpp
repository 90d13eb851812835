// The effects on the 32-bit display: the 5-bit members on 8-bit components with their levels
// widened, the filters likewise.
#include <functional>
#include <random>

#include "tests/engine/effect_support.h"

namespace {

using namespace elDraw;
using namespace effect_test;

using ThirtyTwoBitEffects = EffectTest<4>;

TEST_F(ThirtyTwoBitEffects, TheDisplayHasNoSixteenBitTables) {
    EXPECT_EQ(tables.colorTablesBuilt, 0);
    EXPECT_EQ(draw.pixelFormat.halfMask, 0x7F7F7Fu);
}

TEST_F(ThirtyTwoBitEffects, OnePixelResults) {
    struct Case {
        const char* what;
        uint32_t src, dst, expected;
        std::function<int(int)> draw;
    };
    // Level L widened: k = 31 - L shown as k << 3 | k >> 2.
    const Case cases[] = {
        {"fade 31 is the source", P8(1, 2, 3), P8(200, 100, 50), P8(1, 2, 3),
         [](int o) { return DrawFade(5, 5, 31, o, 0, 0, 1, 1); }},
        {"fade 0 is the destination", P8(1, 2, 3), P8(200, 100, 50), P8(200, 100, 50),
         [](int o) { return DrawFade(5, 5, 0, o, 0, 0, 1, 1); }},
        {"fade 16: source less 123, destination less 132", P8(200, 100, 255), P8(140, 20, 255),
         P8(77 + 8, 0, 132 + 123), [](int o) { return DrawFade(5, 5, 16, o, 0, 0, 1, 1); }},
        {"half of white over black", P8(255, 255, 255), 0, 0x7F7F7F,
         [](int o) { return DrawHalf(5, 5, o, 0, 0, 1, 1); }},
        {"add saturates at 255", P8(200, 20, 100), P8(100, 20, 155), P8(255, 40, 255),
         [](int o) { return DrawAdd(5, 5, o, 0, 0, 1, 1); }},
        {"add level 0.5 takes 123 first", P8(200, 100, 255), P8(1, 2, 200), P8(78, 2, 255),
         [](int o) { return DrawAddLevel(5, 5, 0.5f, o, 0, 0, 1, 1); }},
        {"sub", P8(100, 0, 0), P8(50, 50, 50), P8(0, 50, 50),
         [](int o) { return DrawSub(5, 5, o, 0, 0, 1, 1); }},
        {"alpha 0.5 of red 255 over 0", P8(255, 0, 0), 0, P8(127, 0, 0),
         [](int o) { return DrawAlpha(5, 5, 0.5f, o, 0, 0, 1, 1); }},
        {"bright above 1 clamps without carrying", P8(200, 0, 1), 0, P8(255, 0, 2),
         [](int o) { return DrawBright(5, 5, 2.0f, o, 0, 0, 1, 1); }},
        {"dark 20 takes 90", P8(200, 90, 5), 0x123456, P8(110, 0, 0),
         [](int o) { return DrawDark(5, 5, 20, o, 0, 0, 1, 1); }},
        {"gray", P8(255, 100, 2), 0x123456, P8(119, 119, 119),
         [](int o) { return DrawGray(5, 5, o, 0, 0, 1, 1); }},
        {"channels green", P8(255, 255, 255), 0x123456, P8(0, 255, 0),
         [](int o) { return DrawChannels(5, 5, 0, 1, 0, o, 0, 0, 1, 1); }},
        {"blur of one pixel is the pixel", P8(9, 99, 199), 0x123456, P8(9, 99, 199),
         [](int o) { return DrawBlur(5, 5, 4, o, 0, 0, 1, 1); }},
        {"fade gradient starts at its levels", P8(255, 255, 255), 0, P8(255, 0, 0),
         [](int o) { return DrawFadeGradient(5, 5, 31, 0, 0, 0, 0, 1, o, 0, 0, 1, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int o = Sprite(1, 1, c.src);
        Fill(draw.backBuffer, [&](int, int) { return c.dst; });
        EXPECT_EQ(c.draw(o), 1);
        EXPECT_EQ(At(5, 5), c.expected);
        EXPECT_EQ(At(6, 5), c.dst);
        ReleaseObject(o);
    }
}

TEST_F(ThirtyTwoBitEffects, FadeAtThirtyOneIsDrawObject) {
    const int o = CreateObject(32, 32, 2);
    std::mt19937 rng(5);
    Fill(draw.objects[o].surface, [&](int, int) { return RandomPixel(rng, 4); });
    for (int x : {-10, 100, 790}) {
        Fill(draw.backBuffer, [](int, int) { return 0x102030u; });
        DrawObject(x, 580, o, 0, 0, 32, 32);
        const Pixels expected = Read(draw.backBuffer);
        Fill(draw.backBuffer, [](int, int) { return 0x102030u; });
        DrawFade(x, 580, 31, o, 0, 0, 32, 32);
        const Pixels got = Read(draw.backBuffer);
        EXPECT_EQ(got, expected) << FirstDifference(got, expected);
    }
}

// Blur and soft edge against their definitions, computed here pixel by pixel.
TEST_F(ThirtyTwoBitEffects, BlurAndSoftEdgeFollowTheirRules) {
    std::mt19937 rng(17);
    auto comp = [](uint32_t p, int c) { return static_cast<int>((p >> (16 - 8 * c)) & 255); };
    for (int round = 0; round < 30; ++round) {
        const int w = 1 + static_cast<int>(rng() % 30), h = 1 + static_cast<int>(rng() % 30);
        const int o = CreateObject(w, h, 2);
        Fill(draw.objects[o].surface, [&](int, int) { return RandomPixel(rng, 4, 3); });
        const Pixels s = Read(draw.objects[o].surface);
        Fill(draw.backBuffer, [&](int, int) { return RandomPixel(rng, 4, 0); });
        const Pixels d = Read(draw.backBuffer);
        const int size = 1 + static_cast<int>(rng() % 8);
        DrawBlur(10, 10, size, o, 0, 0, w, h);
        const Pixels blurred = Read(draw.backBuffer);
        Write(draw.backBuffer, d);
        DrawSoftEdge(10, 10, o, 0, 0, w, h);
        const Pixels soft = Read(draw.backBuffer);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const uint32_t sp = s.At(i, j);
                if (sp == 0) {
                    ASSERT_EQ(blurred.At(10 + i, 10 + j), d.At(10 + i, 10 + j));
                    ASSERT_EQ(soft.At(10 + i, 10 + j), d.At(10 + i, 10 + j));
                    continue;
                }
                const int x0 = std::max(0, std::min(i, w - size)),
                          y0 = std::max(0, std::min(j, h - size));
                const int x1 = std::min(w, x0 + size), y1 = std::min(h, y0 + size);
                uint32_t expected = 0;
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int v = y0; v < y1; ++v)
                        for (int u = x0; u < x1; ++u) sum += comp(s.At(u, v), c);
                    expected |= static_cast<uint32_t>(sum / ((x1 - x0) * (y1 - y0)))
                                << (16 - 8 * c);
                }
                ASSERT_EQ(blurred.At(10 + i, 10 + j), expected)
                    << i << "," << j << " size " << size;
                int n = 1, sums[3] = {comp(sp, 0), comp(sp, 1), comp(sp, 2)};
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int u = i + dx, v = j + dy;
                    if (u < 0 || v < 0 || u >= w || v >= h || s.At(u, v) != 0) continue;
                    ++n;
                    for (int c = 0; c < 3; ++c) sums[c] += comp(d.At(10 + u, 10 + v), c);
                }
                const uint32_t edge = n == 1 ? sp : P8(sums[0] / n, sums[1] / n, sums[2] / n);
                ASSERT_EQ(soft.At(10 + i, 10 + j), edge) << i << "," << j;
            }
        ReleaseObject(o);
    }
}

TEST_F(ThirtyTwoBitEffects, FiltersWorkOnEightBitComponents) {
    // Smooth keeps any one colour (8-bit components are whole).
    Fill(draw.backBuffer, [](int, int) { return P8(201, 7, 99); });
    Smooth(0, 0, 100, 100);
    EXPECT_EQ(At(50, 50), P8(201, 7, 99));
    // The decay is one 5-bit step: 8.
    Fill(draw.backBuffer, [](int, int) { return P8(255, 255, 255); });
    SmoothDecay(1, 0, 0, 0, 0, 10, 10);
    EXPECT_EQ(At(1, 1), P8(247, 255, 255));
    EXPECT_EQ(At(2, 1), P8(245, 255, 255));  // (247 + 3 * 255) >> 2 = 253, less 8
    // Rising blur with copies only.
    for (uint8_t& v : tables.randomTable) v = 0;
    tables.randomTableBuilt = 1;  // counts as built, so the filters take this table as it is
    Fill(draw.backBuffer, [](int x, int y) { return P8(y % 256, x % 256, 7); });
    RiseBlur(0, 0, 50, 50);
    EXPECT_EQ(At(10, 10), P8(11, 10, 7));
    // Noise adds 0, 8 or 16 (the 5-bit amounts 0, 1, 2 widened).
    for (int i = 0; i < 3; ++i) tables.randomTable[i] = static_cast<uint8_t>(i);
    draw.noiseWalk = FilterWalk{0, 0};
    Fill(draw.backBuffer, [](int, int) { return P8(100, 250, 0); });
    Noise(0, 0, 0, 3, 1);
    EXPECT_EQ(At(0, 0), P8(100, 250, 0));
    EXPECT_EQ(At(1, 0), P8(108, 255, 8));
    EXPECT_EQ(At(2, 0), P8(116, 255, 16));
    // Zoom and mosaic copy whole pixels.
    Fill(draw.backBuffer, [](int x, int y) { return P8(x % 256, y % 256, 1); });
    Zoom2(10, 10, 5, 5, 0);
    EXPECT_EQ(At(19, 19), P8(14, 14, 1));
    MosaicCircle(200, 200, 30, 10);
    EXPECT_EQ(At(205, 205), P8(200, 200, 1));
}

TEST_F(ThirtyTwoBitEffects, MosaicSpansMatchTheSquareRoot) {
    std::mt19937 rng(3);
    Pixels picture;
    picture.width = 800;
    picture.height = 600;
    for (int i = 0; i < 800 * 600; ++i) picture.v.push_back(rng() & 0xFFFFFF);
    for (int round = 0; round < 30; ++round) {
        const int x = static_cast<int>(rng() % 1000) - 100, y = static_cast<int>(rng() % 800) - 100;
        const int radius = static_cast<int>(rng() % 300), size = 1 + static_cast<int>(rng() % 20);
        Pixels results[2];
        for (int reference : {1, 0}) {
            draw.effectReference = reference;
            Write(draw.backBuffer, picture);
            MosaicCircle(x, y, radius, size);
            results[reference] = Read(draw.backBuffer);
        }
        ASSERT_TRUE(results[0] == results[1]) << FirstDifference(results[0], results[1]);
    }
}

}  // namespace
