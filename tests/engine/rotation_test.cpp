// Rotation and zoom on the sine table's fixed point: the edge cases worked out by hand, the
// clipping, the tint, and the faster loop against the plain one.
#include <cmath>
#include <limits>
#include <random>

#include "platform/testing.h"
#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;
using effect_test::P5;
using effect_test::Pixels;

// Every rotation blit as one call: kind 0 Rotate, 1 RotateTile, 2 RotateZoom, 3 RotateZoomTile,
// 4 RotateZoomTint.
struct Call {
    int kind = 0;
    int dl = 0, dt = 0, dr = 0, db = 0, angle = 0;
    float z = 1, dz = 0, zy = 1, dzy = 0, k[3] = {1, 1, 1};
    int object = 0, sl = 0, st = 0, sr = 0, sb = 0;
    int operator()() const {
        switch (kind) {
            case 0:
                return Rotate(dl, dt, dr, db, angle, object, sl, st, sr, sb);
            case 1:
                return RotateTile(dl, dt, dr, db, angle, object, sl, st, sr, sb);
            case 2:
                return RotateZoom(dl, dt, dr, db, angle, z, object, sl, st, sr, sb);
            case 3:
                return RotateZoomTile(dl, dt, dr, db, angle, z, object, sl, st, sr, sb);
            default:
                return RotateZoomTint(dl, dt, dr, db, angle, z, dz, zy, dzy, k[0], k[1], k[2],
                                      object, sl, st, sr, sb);
        }
    }
};

class RotationTest : public MotionTest {
  protected:
};

// An 800 x 600 screen of random pixels, to draw on.
Pixels RandomScreen(std::mt19937& rng) {
    Pixels screen;
    screen.width = 800;
    screen.height = 600;
    for (int i = 0; i < 800 * 600; ++i) screen.v.push_back(rng() & 0xFFFF);
    return screen;
}

TEST_F(RotationTest, AngleZeroWithEqualSizesCopiesTheSpriteUnchanged) {
    // Green's lowest bit is 0 in every pixel, so that the tint's 5-bit components keep it too.
    const int o = Sprite(20, 14, [](int x, int y) {
        return (x * y) % 5 == 1 ? 0u : static_cast<uint32_t>(P5(x, y, (x + y) % 32));
    });
    Back(0x0841);
    DrawObject(100, 50, o, 0, 0, 20, 14);
    const Pixels expected = Screen();
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        Back(0x0841);
        Call c;
        c.kind = kind;
        c.dl = 100, c.dt = 50, c.dr = 120, c.db = 64, c.object = o, c.sr = 20, c.sb = 14;
        EXPECT_EQ(c(), 1);
        EXPECT_EQ(Screen(), expected) << effect_test::FirstDifference(Screen(), expected);
    }
}

TEST_F(RotationTest, QuarterTurnsOfASixtyFourByThirtyTwoSprite) {
    // Into 64 x 64: hw = hh = 32, cx = 0, cy = 16. At 90° (sine 360, cosine 0) pixel (i, j)
    // samples (64 - j, i - 16); at 270° (sine -360, cosine 0) it samples (j, 48 - i).
    const int o = Sprite(64, 32, Named);
    const struct {
        int angle;
        std::function<bool(int, int, int*, int*)> source;
    } cases[] = {
        {90,
         [](int i, int j, int* p, int* q) {
             *p = 64 - j, *q = i - 16;
             return j >= 1 && i >= 16 && i < 48;
         }},
        {270,
         [](int i, int j, int* p, int* q) {
             *p = j, *q = 48 - i;
             return i >= 17 && i <= 48;
         }},
    };
    for (const auto& c : cases)
        for (int angle : {c.angle, c.angle + 360, c.angle - 360}) {
            SCOPED_TRACE(angle);
            Back(0x0841);
            EXPECT_EQ(Rotate(200, 100, 264, 164, angle, o, 0, 0, 64, 32), 1);
            const Pixels got = Screen();
            for (int j = 0; j < 64; ++j)
                for (int i = 0; i < 64; ++i) {
                    int p = 0, q = 0;
                    const uint32_t expected = c.source(i, j, &p, &q) ? Named(p, q) : 0x0841u;
                    ASSERT_EQ(got.At(200 + i, 100 + j), expected) << i << "," << j;
                }
        }
}

TEST_F(RotationTest, ZoomTwoDoublesAndZoomAHalfHalvesAboutTheCentre) {
    const int o = Sprite(32, 32, Named);
    const struct {
        float z;
        int first, end, scale2;  // pixel (i, j) of [first, end)² shows ((i - first) s, …)
    } cases[] = {{2.0f, 0, 64, 1}, {0.5f, 24, 40, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        Back(0x0841);
        EXPECT_EQ(RotateZoom(300, 200, 364, 264, 0, c.z, o, 0, 0, 32, 32), 1);
        const Pixels got = Screen();
        for (int j = 0; j < 64; ++j)
            for (int i = 0; i < 64; ++i) {
                const bool inside = i >= c.first && i < c.end && j >= c.first && j < c.end;
                const int p = (i - c.first) * c.scale2 / 2, q = (j - c.first) * c.scale2 / 2;
                ASSERT_EQ(got.At(300 + i, 200 + j), inside ? Named(p, q) : 0x0841u)
                    << i << "," << j;
            }
    }
}

TEST_F(RotationTest, TilesCoverTheWholeDestinationMirroredAboutTheCentre) {
    const int o = Sprite(16, 16, [](int x, int y) { return x == 3 && y == 5 ? 0u : Named(x, y); });
    Back(0x0841);
    EXPECT_EQ(RotateTile(100, 100, 164, 164, 0, o, 0, 0, 16, 16), 1);
    const Pixels got = Screen();
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            const int p = std::abs(i - 24) % 16, q = std::abs(j - 24) % 16;
            ASSERT_EQ(got.At(100 + i, 100 + j), p == 3 && q == 5 ? 0x0841u : Named(p, q))
                << i << "," << j;
        }
    // Zoomed by 2, each repetition is twice as large: (|trunc((i - 24) / 2)| mod 16).
    Back(0x0841);
    RotateZoomTile(100, 100, 164, 164, 0, 2.0f, o, 0, 0, 16, 16);
    EXPECT_EQ(At(100 + 27, 100 + 24), Named(1, 0));
    EXPECT_EQ(At(100 + 0, 100 + 24), Named(12, 0));
}

TEST_F(RotationTest, TintWithoutChangeIsTheZoomedTileLessGreensLowestBit) {
    std::mt19937 rng(3);
    const int o = Sprite(40, 30, [&](int, int) { return effect_test::RandomPixel(rng, 2); });
    for (int angle : {0, 17, 90, 133, 301})
        for (float z : {1.0f, 0.7f, 2.5f}) {
            SCOPED_TRACE(testing::Message() << angle << " " << z);
            Back(0);
            RotateZoomTile(100, 100, 300, 260, angle, z, o, 0, 0, 40, 30);
            const Pixels tiled = Screen();
            Back(0);
            RotateZoomTint(100, 100, 300, 260, angle, z, 0, z, 0, 1, 1, 1, o, 0, 0, 40, 30);
            const Pixels tinted = Screen();
            for (size_t n = 0; n < tiled.v.size(); ++n)
                ASSERT_EQ(tinted.v[n], tiled.v[n] & ~0x20u) << n;
        }
}

TEST_F(RotationTest, TintScalesFiveBitComponentsAndZoomsChangeRowByRow) {
    const int o = Sprite(8, 8, [](int, int) { return static_cast<uint32_t>(P5(20, 10, 30)); });
    Back(0);
    RotateZoomTint(0, 0, 8, 8, 0, 1, 0, 1, 0, 0.5f, 2.0f, 0.25f, o, 0, 0, 8, 8);
    EXPECT_EQ(At(3, 3), P5(10, 20, 7));
    Back(0);
    RotateZoomTint(0, 0, 8, 8, 0, 1, 0, 1, 0, 4.0f, -1.0f, std::nanf(""), o, 0, 0, 8, 8);
    EXPECT_EQ(At(3, 3), P5(31, 0, 0));  // held to 0 … 31
    // Row j samples with zx = 1 + j / 2: columns of a 16-pixel-wide picture, destination
    // column 40 at cx = (80 - 16) / 2 = 32 samples |trunc(8 / zx)| mod 16.
    const int wide =
        Sprite(16, 4, [](int x, int) { return static_cast<uint32_t>(P5(x + 1, 0, 0)); });
    Back(0);
    RotateZoomTint(0, 0, 80, 20, 0, 1.0f, 0.5f, 1.0f, 0.0f, 1, 1, 1, wide, 0, 0, 16, 4);
    for (int j = 0; j < 20; ++j) {
        const float zx = 1.0f + 0.5f * static_cast<float>(j);
        const int p = static_cast<int>(8.0f / zx) % 16;
        EXPECT_EQ(At(40, j), P5(p + 1, 0, 0)) << j;
    }
}

TEST_F(RotationTest, AZoomOfZeroDrawsNothing) {
    const int o = Sprite(8, 8, Named);
    Back(0x0841);
    const Pixels before = Screen();
    EXPECT_EQ(RotateZoom(0, 0, 64, 64, 30, 0.0f, o, 0, 0, 8, 8), 1);
    EXPECT_EQ(RotateZoomTile(0, 0, 64, 64, 30, -0.0f, o, 0, 0, 8, 8), 1);
    EXPECT_EQ(Screen(), before);
    // The tint leaves out the rows whose zoom is 0: here row 2 (zx = 1 - 0.5 j).
    EXPECT_EQ(RotateZoomTint(0, 0, 64, 4, 0, 1.0f, -0.5f, 1.0f, 0.0f, 1, 1, 1, o, 0, 0, 8, 8), 1);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(At(40, j) == 0x0841u, j == 2) << j;
}

TEST_F(RotationTest, AZoomThatIsNotANumberSamplesTheFirstPixelEverywhere) {
    // trunc(NaN) is held to 0, so every position is (0, 0); on both loops.
    const int o = Sprite(8, 8, Named);
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Back(0x0841);
        EXPECT_EQ(RotateZoom(100, 100, 140, 120, 33, std::nanf(""), o, 0, 0, 8, 8), 1);
        for (int y = 90; y < 130; ++y)
            for (int x = 90; x < 150; ++x) {
                const bool inside = x >= 100 && x < 140 && y >= 100 && y < 120;
                ASSERT_EQ(At(x, y), inside ? Named(0, 0) : 0x0841u) << x << "," << y;
            }
    }
}

TEST_F(RotationTest, ClippedCallsDrawTheUnclippedPictureWithinTheClipRectangle) {
    std::mt19937 rng(11);
    const int o = Sprite(50, 40, [&](int, int) { return effect_test::RandomPixel(rng, 2); });
    const struct {
        int l, t, r, b;
    } clips[] = {{0, 0, 800, 600}, {250, 230, 420, 330}, {0, 300, 800, 301}, {500, 0, 800, 600}};
    for (int kind = 0; kind < 5; ++kind)
        for (int angle : {0, 45, 200}) {
            Call c;
            c.kind = kind;
            c.dl = 200, c.dt = 150, c.dr = 520, c.db = 400, c.angle = angle, c.object = o;
            c.sr = 50, c.sb = 40, c.z = 1.3f, c.dz = 0.01f, c.zy = 0.8f, c.dzy = -0.002f;
            SetClip(0, 0, 800, 600);
            Back(0);
            c();
            const Pixels whole = Screen();
            for (const auto& k : clips) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " angle " << angle << " clip "
                                                << k.l << "," << k.t);
                SetClip(k.l, k.t, k.r, k.b);
                Back(0);
                EXPECT_EQ(c(), 1);
                const Pixels got = Screen();
                for (int y = 0; y < 600; ++y)
                    for (int x = 0; x < 800; ++x) {
                        const bool inside = x >= k.l && x < k.r && y >= k.t && y < k.b;
                        ASSERT_EQ(got.At(x, y), inside ? whole.At(x, y) : 0u) << x << "," << y;
                    }
            }
        }
}

TEST_F(RotationTest, SourcesReachingPastTheObjectTakeOnlyItsPixels) {
    // A rectangle of the object's size moved half off it: only the part on the object shows.
    const int o = Sprite(8, 8, Named);
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        Back(0);
        Call c;
        c.kind = kind;
        c.dl = 100, c.dt = 100, c.dr = 108, c.db = 108, c.object = o;
        c.sl = 4, c.st = -4, c.sr = 12, c.sb = 4;
        EXPECT_EQ(c(), 1);
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                const bool on = i < 4 && j >= 4;
                EXPECT_EQ(At(100 + i, 100 + j), on ? Named(4 + i, j - 4) : 0u) << i << "," << j;
            }
    }
}

TEST_F(RotationTest, LockFailuresReturnZeroAndNothingToDrawReturnsOne) {
    const int o = Sprite(8, 8, Named);
    Back(0);
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        Call c;
        c.kind = kind;
        c.dl = 10, c.dt = 10, c.dr = 30, c.db = 30, c.object = 300, c.sr = 8, c.sb = 8;
        EXPECT_EQ(c(), 0);  // no surface
        int calls = 0;
        os::testing::SetFaultHook(
            [&](const char* op) { return std::string(op) == "Lock" && ++calls == 2; });
        c.object = o;
        EXPECT_EQ(c(), 0);  // the back buffer refused
        os::testing::SetFaultHook(nullptr);
        c.dl = 900, c.dr = 920, c.object = 300;
        EXPECT_EQ(c(), 1);  // clipped away before anything is locked
    }
    EXPECT_EQ(At(20, 20), 0u);
    EXPECT_EQ(Rotate(10, 10, 30, 30, 0, o, 0, 0, 8, 8), 1);
    EXPECT_EQ(At(16, 16), Named(0, 0));
}

// The faster loop against the plain one on random sprites, rectangles (also reaching past the
// object and the screen), angles, zooms, tints and clip rectangles.
TEST_F(RotationTest, TheFasterLoopMatchesThePlainOne) {
    std::mt19937 rng(2024);
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
    const float zooms[] = {1.0f,
                           0.5f,
                           2.0f,
                           -1.0f,
                           0.013f,
                           40.0f,
                           1e-7f,
                           1e7f,
                           -0.37f,
                           0.999f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    const Pixels background = RandomScreen(rng);
    for (int kind = 0; kind < 5; ++kind)
        for (int round = 0; round < 120; ++round) {
            const int w = pick(1, round % 10 == 0 ? 300 : 70),
                      h = pick(1, round % 10 == 0 ? 200 : 60);
            const int o = Sprite(w, h, [&](int, int) { return effect_test::RandomPixel(rng, 2); });
            Call c;
            c.kind = kind;
            c.object = o;
            c.sl = pick(-3, 3), c.st = pick(-3, 3);
            c.sr = c.sl + pick(-1, w + 3), c.sb = c.st + pick(-1, h + 3);
            c.dl = pick(-120, 820), c.dt = pick(-120, 620);
            c.dr = c.dl + pick(-2, round % 7 == 0 ? 900 : 300);
            c.db = c.dt + pick(-2, round % 7 == 0 ? 700 : 300);
            const int angles[] = {0, 90, 180, 270, pick(0, 359), pick(-1000, 1000)};
            c.angle = angles[rng() % 6];
            c.z = rng() % 3 ? zooms[rng() % std::size(zooms)]
                            : static_cast<float>(pick(1, 400)) / 100.0f;
            c.zy = rng() % 2 ? c.z : zooms[rng() % std::size(zooms)];
            c.dz = rng() % 2 ? 0.0f : static_cast<float>(pick(-100, 100)) / 1000.0f;
            c.dzy = rng() % 2 ? 0.0f : static_cast<float>(pick(-100, 100)) / 1000.0f;
            for (float& k : c.k) k = static_cast<float>(pick(-20, 250)) / 100.0f;
            if (round % 4 == 0)
                SetClip(pick(0, 300), pick(0, 200), pick(300, 900), pick(200, 700));
            else
                SetClip(0, 0, 800, 600);
            effect_test::Write(draw.backBuffer, background);
            draw.effectReference = 1;
            const int expectedResult = c();
            const Pixels expected = Screen();
            effect_test::Write(draw.backBuffer, background);
            draw.effectReference = 0;
            ASSERT_EQ(c(), expectedResult);
            ASSERT_TRUE(Screen() == expected)
                << "kind " << kind << " round " << round << " sprite " << w << "x" << h << " src "
                << c.sl << "," << c.st << "," << c.sr << "," << c.sb << " dst " << c.dl << ","
                << c.dt << "," << c.dr << "," << c.db << " angle " << c.angle << " z " << c.z
                << ": " << effect_test::FirstDifference(Screen(), expected);
            ReleaseObject(o);
        }
}

// The tinted tile over large areas, where the faster loop tints through one table of every texel
// (made again when the factors change) and takes the remainders of tiles with sides of powers of
// two by masks: against the plain loop for tile sizes of both sorts.
TEST_F(RotationTest, TheFasterTintOverLargeAreasMatchesThePlainOne) {
    std::mt19937 rng(77);
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
    struct Tile {
        int w, h;
    };
    const Tile tiles[] = {{256, 256}, {64, 32}, {1, 1}, {128, 1}, {48, 40}, {200, 120}, {3, 64}};
    const float factors[] = {1.0f,
                             0.5f,
                             1.3f,
                             -0.4f,
                             0.0f,
                             31.0f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
    const Pixels background = RandomScreen(rng);
    for (const Tile& tile : tiles) {
        const int o =
            Sprite(tile.w, tile.h, [&](int, int) { return effect_test::RandomPixel(rng, 2); });
        for (int round = 0; round < 6; ++round) {
            Call c;
            c.kind = 4;
            c.object = o;
            c.sr = tile.w;
            c.sb = tile.h;
            c.dl = pick(-100, 100), c.dt = pick(-100, 100);
            c.dr = c.dl + pick(400, 900), c.db = c.dt + pick(300, 700);
            c.angle = round == 0 ? 0 : pick(0, 359);
            c.z = static_cast<float>(pick(10, 300)) / 100.0f;
            c.zy = round % 2 ? c.z : static_cast<float>(pick(-300, 300)) / 100.0f;
            c.dz = static_cast<float>(pick(-10, 10)) / 1000.0f;
            c.dzy = static_cast<float>(pick(0, 10)) / 1000.0f;
            for (float& k : c.k) k = factors[rng() % std::size(factors)];
            SetClip(0, 0, 800, 600);
            effect_test::Write(draw.backBuffer, background);
            draw.effectReference = 1;
            ASSERT_EQ(c(), 1);
            const Pixels expected = Screen();
            effect_test::Write(draw.backBuffer, background);
            draw.effectReference = 0;
            ASSERT_EQ(c(), 1);
            ASSERT_TRUE(Screen() == expected)
                << "tile " << tile.w << "x" << tile.h << " round " << round << " angle " << c.angle
                << " z " << c.z << "," << c.zy << " k " << c.k[0] << "," << c.k[1] << "," << c.k[2]
                << ": " << effect_test::FirstDifference(Screen(), expected);
        }
        ReleaseObject(o);
    }
}

}  // namespace
