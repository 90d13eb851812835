// Pixel access for the effect tests: surfaces filled from functions or random numbers, read
// back, saved and compared.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/el_draw.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace effect_test {

// Every pixel of a surface, rows top-down; pixel values of the surface's own format.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> v;
    uint32_t At(int x, int y) const { return v[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Pixels&) const = default;
};

// gtest prints the first pixel that differs from the other picture of a comparison, not the
// whole picture.
inline void PrintTo(const Pixels& p, std::ostream* os) {
    *os << p.width << "x" << p.height << " picture";
}

// "(x, y): a != b" for the first pixel where the two differ, or "same".
inline std::string FirstDifference(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                std::ostringstream s;
                s << "(" << x << ", " << y << "): " << std::hex << a.At(x, y)
                  << " != " << b.At(x, y);
                return s.str();
            }
    return "same";
}

inline int BytesPerPixel(os::Surface* s) {
    os::PixelFormat f;
    os::GetPixelFormat(s, &f);
    return static_cast<int>(f.bitCount / 8);
}

inline Pixels Read(os::Surface* s) {
    Pixels p;
    os::GetSurfaceDesc(s, &p.width, &p.height);
    p.v.resize(static_cast<size_t>(p.width) * p.height);
    void* bits = nullptr;
    int pitch = 0;
    EXPECT_EQ(os::Lock(s, &bits, &pitch), os::DD_OK);
    const int bpp = BytesPerPixel(s);
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* row = static_cast<uint8_t*>(bits) + y * pitch;
        uint32_t* out = &p.v[static_cast<size_t>(y) * p.width];
        for (int x = 0; x < p.width; ++x)
            out[x] = bpp == 2 ? reinterpret_cast<const uint16_t*>(row)[x]
                              : reinterpret_cast<const uint32_t*>(row)[x];
    }
    os::Unlock(s);
    return p;
}

inline void Write(os::Surface* s, const Pixels& p) {
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(os::Lock(s, &bits, &pitch), os::DD_OK);
    const int bpp = BytesPerPixel(s);
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(bits) + y * pitch;
        const uint32_t* in = &p.v[static_cast<size_t>(y) * p.width];
        for (int x = 0; x < p.width; ++x) {
            if (bpp == 2)
                reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(in[x]);
            else
                reinterpret_cast<uint32_t*>(row)[x] = in[x];
        }
    }
    os::Unlock(s);
}

template <class F>
void Fill(os::Surface* s, F&& colour) {
    Pixels p;
    os::GetSurfaceDesc(s, &p.width, &p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.v.push_back(colour(x, y));
    Write(s, p);
}

inline uint32_t PixelAt(os::Surface* s, int x, int y) {
    void* bits = nullptr;
    int pitch = 0;
    if (os::Lock(s, &bits, &pitch) != os::DD_OK) return 0xDEADBEEF;
    const uint8_t* at = static_cast<uint8_t*>(bits) + y * pitch + x * BytesPerPixel(s);
    const uint32_t v = BytesPerPixel(s) == 2 ? *reinterpret_cast<const uint16_t*>(at)
                                             : *reinterpret_cast<const uint32_t*>(at);
    os::Unlock(s);
    return v;
}

// A 16-bit 5-6-5 pixel from 5-bit components (green's lowest bit 0).
constexpr uint16_t P5(int r, int g, int b) {
    return static_cast<uint16_t>((r << 11) | (g << 6) | b);
}
// A 32-bit pixel from 8-bit components.
constexpr uint32_t P8(int r, int g, int b) {
    return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

// A random pixel of the surface's format; about one in `transparentOneIn` is 0.
inline uint32_t RandomPixel(std::mt19937& rng, int bytesPerPixel, int transparentOneIn = 4) {
    if (transparentOneIn > 0 && rng() % transparentOneIn == 0) return 0;
    return bytesPerPixel == 2 ? rng() & 0xFFFF : rng() & 0xFFFFFF;
}

// The display made as the game makes it on a desktop of that many bytes per pixel.
template <int kBytesPerPixel>
class EffectTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        os::testing::SetDesktopBitsPerPixel(kBytesPerPixel * 8);
        OpenDisplay();
    }
    // A w x h object filled with one pixel value.
    int Sprite(int w, int h, uint32_t value) {
        const int n = elDraw::CreateObject(w, h, 2);
        Fill(elDraw::draw.objects[n].surface, [&](int, int) { return value; });
        return n;
    }
    void Back(uint32_t value) {
        Fill(elDraw::draw.backBuffer, [&](int, int) { return value; });
    }
    uint32_t At(int x, int y) { return PixelAt(elDraw::draw.backBuffer, x, y); }
};

// The fast paths against the plain loops (effectReference = 1) for every blit: random sprites
// (some mostly transparent), random back buffers, rectangles, positions, clip rectangles and
// parameters, `rounds` of each; the back buffers and the results must come out the same.
inline void ExpectFastPathsMatchThePlainLoops(int bytesPerPixel, int rounds) {
    using namespace elDraw;
    std::mt19937 rng(1234);
    auto real = [&](float lo, float hi) {
        const float special[] = {
            0.0f, 1.0f, 0.5f, -0.25f, 1.5f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
        if (rng() % 5 == 0) return special[rng() % 7];
        return lo + (hi - lo) * static_cast<float>(rng() % 100000) / 100000.0f;
    };
    auto level = [&] { return static_cast<int>(rng() % 40) - 4; };
    struct Params {
        float a[3];
        int l[3];
        int vertical, step, size, flags[3];
        uint16_t start;
    };
    using Call = std::function<int(const Params&, int, int, int, int, int, int, int)>;
    const std::vector<std::pair<const char*, Call>>
        members =
            {
                {"DrawHalf", [](const Params&, int x, int y, int o, int l, int t, int r,
                                int b) { return DrawHalf(x, y, o, l, t, r, b); }},
                {"DrawAlpha", [](const Params& p, int x, int y, int o, int l, int t, int r,
                                 int b) { return DrawAlpha(x, y, p.a[0], o, l, t, r, b); }},
                {"DrawAlphaRGB",
                 [](const Params& p, int x, int y, int o, int l, int t, int r, int b) {
                     return DrawAlphaRGB(x, y, p.a[0], p.a[1], p.a[2], o, l, t, r, b);
                 }},
                {"DrawFade", [](const Params& p, int x, int y, int o, int l, int t, int r,
                                int b) { return DrawFade(x, y, p.l[0], o, l, t, r, b); }},
                {"DrawFadeRGB",
                 [](const Params& p, int x, int y, int o, int l, int t, int r, int b) {
                     return DrawFadeRGB(x, y, p.l[0], p.l[1], p.l[2], o, l, t, r, b);
                 }},
                {"DrawAdd", [](const Params&, int x, int y, int o, int l, int t, int r,
                               int b) { return DrawAdd(x, y, o, l, t, r, b); }},
                {"DrawAddLevel", [](const Params& p, int x, int y, int o, int l, int t, int r,
                                    int b) { return DrawAddLevel(x, y, p.a[0], o, l, t, r, b); }},
                {"DrawSub", [](const Params&, int x, int y, int o, int l, int t, int r,
                               int b) { return DrawSub(x, y, o, l, t, r, b); }},
                {"DrawBright", [](const Params& p, int x, int y, int o, int l, int t, int r,
                                  int b) { return DrawBright(x, y, p.a[0] * 2, o, l, t, r, b); }},
                {"DrawBrightRGB",
                 [](const Params& p, int x, int y, int o, int l, int t, int r, int b) {
                     return DrawBrightRGB(x, y, p.a[0] * 2, p.a[1], p.a[2] * 3, o, l, t, r, b);
                 }},
                {"DrawDark", [](const Params& p, int x, int y, int o, int l, int t, int r,
                                int b) { return DrawDark(x, y, p.l[0], o, l, t, r, b); }},
                {"DrawDarkRGB",
                 [](const Params& p, int x, int y, int o, int l, int t, int r, int b) {
                     return DrawDarkRGB(x, y, p.l[0], p.l[1], p.l[2], o, l, t, r, b);
                 }},
                {"DrawGray",
                 [](
                     const Params&, int x, int y, int o, int l, int t, int r,
                     int b) { return DrawGray(x, y, o, l, t, r, b); }},
                {"DrawAlphaGradient",
                 [](const Params& p, int x, int y, int o, int l, int t, int r, int b) {
                     return DrawAlphaGradient(x, y, p.a[0], p.a[1], p.a[2], p.vertical, p.start,
                                              p.step, o, l, t, r, b);
                 }},
                {"DrawFadeGradient",
                 [](const Params& p, int x, int y, int o, int l, int t, int r, int b) {
                     return DrawFadeGradient(x, y, p.l[0], p.l[1], p.l[2], p.vertical, p.start,
                                             p.step, o, l, t, r, b);
                 }},
                {"DrawSoftEdge", [](const Params&, int x, int y, int o, int l, int t, int r,
                                    int b) { return DrawSoftEdge(x, y, o, l, t, r, b); }},
                {"DrawChannels",
                 [](const Params& p, int x, int y, int o, int l, int t, int r, int b) {
                     return DrawChannels(x, y, p.flags[0], p.flags[1], p.flags[2], o, l, t, r, b);
                 }},
                {"DrawBlur", [](const Params& p, int x, int y, int o, int l, int t, int r,
                                int b) { return DrawBlur(x, y, p.size, o, l, t, r, b); }},
            };
    Pixels background;
    background.width = 800;
    background.height = 600;
    for (int i = 0; i < 800 * 600; ++i)
        background.v.push_back((bytesPerPixel == 2 ? rng() & 0xFFFF : rng() & 0xFFFFFF));
    for (const auto& [name, blit] : members) {
        SCOPED_TRACE(name);
        for (int round = 0; round < rounds; ++round) {
            const int w = 1 + static_cast<int>(rng() % (round % 10 == 0 ? 300 : 48));
            const int h = 1 + static_cast<int>(rng() % (round % 10 == 0 ? 200 : 40));
            const int o = CreateObject(w, h, 2);
            const int sparse = round % 3 == 0 ? 2 : 6;  // some sprites are mostly transparent
            Fill(draw.objects[o].surface, [&](int, int) {
                return RandomPixel(rng, bytesPerPixel, rng() % sparse == 0 ? 1 : 0);
            });
            const int l = static_cast<int>(rng() % (w + 6)) - 3;
            const int t = static_cast<int>(rng() % (h + 6)) - 3;
            const int r = l + static_cast<int>(rng() % (w + 6)) - 2;
            const int b = t + static_cast<int>(rng() % (h + 6)) - 2;
            const int x = static_cast<int>(rng() % 900) - 50;
            const int y = static_cast<int>(rng() % 700) - 50;
            if (round % 4 == 0)
                SetClip(static_cast<int>(rng() % 300), static_cast<int>(rng() % 200),
                        400 + static_cast<int>(rng() % 500), 300 + static_cast<int>(rng() % 400));
            else
                SetClip(0, 0, 800, 600);
            Params p{{real(0, 1), real(0, 1), real(0, 1)},
                     {level(), level(), level()},
                     static_cast<int>(rng() % 2),
                     static_cast<int>(rng() % 5) - 1,
                     1 + static_cast<int>(rng() % (round % 7 == 0 ? 40 : 6)),
                     {static_cast<int>(rng() % 2), static_cast<int>(rng() % 2),
                      static_cast<int>(rng() % 2)},
                     static_cast<uint16_t>(rng() % 20)};
            Write(draw.backBuffer, background);
            draw.effectReference = 1;
            const int expectedResult = blit(p, x, y, o, l, t, r, b);
            const Pixels expected = Read(draw.backBuffer);
            Write(draw.backBuffer, background);
            draw.effectReference = 0;
            const int result = blit(p, x, y, o, l, t, r, b);
            ASSERT_EQ(result, expectedResult);
            ASSERT_TRUE(Read(draw.backBuffer) == expected)
                << "round " << round << " sprite " << w << "x" << h << " rect " << l << "," << t
                << "," << r << "," << b << " at " << x << "," << y;
            ReleaseObject(o);
        }
    }
}

// DrawBlur's and DrawSoftEdge's fast paths against the plain loops for every block size up to
// past the largest whose sums fit 16-bit lanes (45 on 16 bits, 16 on 32), over areas wider and
// narrower than the block: sizes whose division needs a shift after the product (9 × 9 = 81),
// widths made of several powers of two, blocks cut to a narrow area.
inline void ExpectBlockSizesMatchThePlainLoops(int bytesPerPixel) {
    using namespace elDraw;
    std::mt19937 rng(77);
    const struct { int w, h; } areas[] = {{60, 40}, {1, 50}, {50, 1}, {13, 70}, {200, 3}, {46, 46}};
    const int sizes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                         14, 15, 16, 17, 18, 24, 31, 44, 45, 46, 47, 50};
    for (const auto& area : areas) {
        const int o = CreateObject(area.w, area.h, 2);
        Fill(draw.objects[o].surface, [&](int x, int y) {
            // Mostly opaque, with transparent holes and a saturated corner (the largest sums).
            if (x < 8 && y < 8) return bytesPerPixel == 2 ? 0xFFFFu : 0xFFFFFFu;
            return RandomPixel(rng, bytesPerPixel, 6);
        });
        Pixels background;
        background.width = 800;
        background.height = 600;
        for (int i = 0; i < 800 * 600; ++i)
            background.v.push_back(RandomPixel(rng, bytesPerPixel, 0));
        auto drawn = [&](int reference, const std::function<void()>& paint) {
            Write(draw.backBuffer, background);
            draw.effectReference = reference;
            paint();
            draw.effectReference = 0;
            return Read(draw.backBuffer);
        };
        for (int size : sizes) {
            SCOPED_TRACE(testing::Message()
                         << "area " << area.w << "x" << area.h << " size " << size);
            auto blur = [&] { DrawBlur(3, 5, size, o, 0, 0, area.w, area.h); };
            const Pixels expected = drawn(1, blur), got = drawn(0, blur);
            ASSERT_TRUE(got == expected) << FirstDifference(got, expected);
        }
        auto soft = [&] { DrawSoftEdge(3, 5, o, 0, 0, area.w, area.h); };
        const Pixels expected = drawn(1, soft), got = drawn(0, soft);
        ASSERT_TRUE(got == expected) << FirstDifference(got, expected);
        ReleaseObject(o);
    }
}

// The filters' fast paths against their plain loops (effectReference = 1): random pictures,
// rectangles, walks and flags, `rounds` of each; the pictures, the walks and the standard
// generator's state must come out the same.
inline void ExpectFilterFastPathsMatchThePlainLoops(int bytesPerPixel, int rounds) {
    using namespace elDraw;
    // The 32-bit display makes its random table on first use, from rand(): made here, it is not
    // made (and rand() not drawn from) by the first of the two runs only.
    if (!tables.randomTableBuilt) BuildRandomTable();
    std::mt19937 rng(99);
    Pixels picture;
    picture.width = 800;
    picture.height = 600;
    for (int i = 0; i < 800 * 600; ++i)
        picture.v.push_back(bytesPerPixel == 2 ? rng() & 0xFFFF : rng() & 0xFFFFFF);
    struct Call {
        const char* name;
        FilterWalk* walk;
        std::function<int(int x, int y, unsigned w, unsigned h, const int* f, int n)> run;
    };
    const Call calls[] = {
        {"RiseBlur", &draw.riseBlurWalk,
         [](int x, int y, unsigned w, unsigned h, const int*, int) {
             return RiseBlur(x, y, w, h);
         }},
        {"RiseBlurDecay", &draw.riseBlurDecayWalk,
         [](int x, int y, unsigned w, unsigned h, const int* f, int) {
             return RiseBlurDecay(f[0], f[1], f[2], x, y, w, h);
         }},
        {"Smooth", nullptr,
         [](int x, int y, unsigned w, unsigned h, const int*, int) { return Smooth(x, y, w, h); }},
        {"SmoothDecay", nullptr,
         [](int x, int y, unsigned w, unsigned h, const int* f, int) {
             return SmoothDecay(f[0], f[1], f[2], x, y, w, h);
         }},
        {"Noise", &draw.noiseWalk,
         [](int x, int y, unsigned w, unsigned h, const int*, int n) {
             return Noise(n, x, y, w, h);
         }},
        {"NoiseRGB", &draw.noiseRgbWalk,
         [](int x, int y, unsigned w, unsigned h, const int* f, int n) {
             return NoiseRGB(f[0], f[1], f[2], n, x, y, w, h);
         }},
        {"MosaicCircle", nullptr,
         [](int x, int y, unsigned w, unsigned, const int*, int n) {
             return MosaicCircle(x, y, static_cast<int>(w), n);
         }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < rounds; ++round) {
            const int x = static_cast<int>(rng() % 900) - 50,
                      y = static_cast<int>(rng() % 700) - 50;
            const unsigned w = rng() % (round % 8 == 0 ? 900 : 60),
                           h = rng() % (round % 8 == 0 ? 700 : 60);
            const int flags[3] = {static_cast<int>(rng() % 2), static_cast<int>(rng() % 2),
                                  static_cast<int>(rng() % 2)};
            const int n = static_cast<int>(rng() % 12) - 2;
            // Walks anywhere, also near the table's end and right after an average.
            const FilterWalk walk{round % 5 == 0 ? 9990 + static_cast<int>(rng() % 10)
                                                 : static_cast<int>(rng() % 10000),
                                  static_cast<int>(rng() % 3 == 0)};
            const unsigned seed = rng();
            Pixels results[2];
            FilterWalk walks[2];
            int returned[2], next[2];
            for (int reference : {1, 0}) {
                draw.effectReference = reference;
                Write(draw.backBuffer, picture);
                if (c.walk) *c.walk = walk;
                std::srand(seed);
                returned[reference] = c.run(x, y, w, h, flags, n);
                next[reference] = std::rand();
                results[reference] = Read(draw.backBuffer);
                if (c.walk) walks[reference] = *c.walk;
            }
            SCOPED_TRACE(testing::Message() << "round " << round << " at " << x << "," << y
                                            << " size " << w << "x" << h << " n " << n);
            ASSERT_EQ(returned[0], returned[1]);
            ASSERT_TRUE(results[0] == results[1]) << FirstDifference(results[0], results[1]);
            ASSERT_EQ(next[0], next[1]);
            if (c.walk) {
                ASSERT_EQ(walks[0].position, walks[1].position);
                ASSERT_EQ(walks[0].run, walks[1].run);
            }
        }
    }
}

}  // namespace effect_test
