// The line effects, stretching, mirroring, rotations, ripple, wipes, smear, displacement, polar
// map and glow called many times with arbitrary parameters: extreme positions, sizes, angles,
// zooms, speeds and frame times, phases left at NaN or far away, clip rectangles beyond the back
// buffer and inside out (the wipes make those too), object numbers that name nothing. Nothing may
// touch memory outside a surface: the sanitizer build catches reads and writes past a surface's
// memory, and the unused bytes at the end of every row (the display is 797 pixels wide, the
// sprites have odd widths) hold a pattern that must survive. Every surface must be unlocked and
// free of drawing contexts again after each call.
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/robustness_fixture.h"

namespace {

using namespace elDraw;

class MotionRobustnessTest : public RobustnessTest {
  protected:
    MotionRobustnessTest() : RobustnessTest(9, false) {}
};

TEST_F(MotionRobustnessTest, ArbitraryParametersStayInsideTheSurfaces) {
    std::mt19937 rng(31);
    Arbitrary arbitrary(rng, {89, 90, 359, 360, 65535}, sprites_);
    auto any = [&] { return arbitrary.Int(); };
    auto real = [&]() -> float {
        const float specials[] = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  1e-30f,
                                  1e30f,
                                  -1e30f,
                                  std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()};
        if (rng() % 3 == 0) return specials[rng() % std::size(specials)];
        return static_cast<float>(rng() % 6000) / 1000.0f - 1.0f;
    };
    // Steps, strides and map sizes stay within what a screen could show, so that no call takes
    // long (a one-pixel step over a whole screen of rows is the most any call is given).
    auto small = [&]() { return static_cast<int>(rng() % 5 == 0 ? rng() % 900 : rng() % 20) - 3; };
    auto object = [&] { return arbitrary.Object(); };
    auto place = [&] { return arbitrary.Where(); };
    // Tiles and stretches of at least 16 pixels a side, so that the screen takes few of them.
    auto tile = [&]() {
        Place p = place();
        if (rng() % 8) {
            p.l = static_cast<int>(rng() % 100) - 20;
            p.t = static_cast<int>(rng() % 100) - 20;
            p.r = p.l + 16 + static_cast<int>(rng() % 100);
            p.b = p.t + 16 + static_cast<int>(rng() % 100);
        }
        return p;
    };
    using Call = std::function<void()>;
    const std::vector<std::pair<const char*, Call>> calls = {
        {"DrawWave",
         [&] {
             const Place p = place();
             DrawWave(p.x, p.y, any(), any(), real(), p.o, p.l, p.t, p.r, p.b, any());
         }},
        {"DrawTiled",
         [&] {
             const Place p = tile();
             DrawTiled(real(), real(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawWaveScroll",
         [&] {
             const Place p = place();
             DrawWaveScroll(p.x, p.y, any(), any(), real(), real(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawWaveBand",
         [&] {
             const Place p = tile();
             DrawWaveBand(any(), any(), any(), any(), real(), real(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawRowRepeat",
         [&] {
             const Place p = place();
             DrawRowRepeat(p.x, p.y, rng() % 3 ? small() : any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawScanlines",
         [&] {
             const Place p = place();
             DrawScanlines(p.x, p.y, rng() % 3 ? small() : any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawJitter",
         [&] {
             const Place p = place();
             DrawJitter(p.x, p.y, any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawRoll",
         [&] {
             const Place p = place();
             DrawRoll(p.x, p.y, any(), real(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawStretch",
         [&] {
             const Place p = place();
             draw.stretchFlag = static_cast<int32_t>(rng() % 2);
             DrawStretch(p.x, p.y, p.o, p.l, p.t, p.r, p.b, rng() % 3 ? small() : any(),
                         rng() % 3 ? small() : any());
             draw.stretchFlag = 1;
         }},
        {"DrawStretchOpaque",
         [&] {
             const Place p = place();
             draw.stretchFlag = static_cast<int32_t>(rng() % 2);
             DrawStretchOpaque(p.x, p.y, p.o, p.l, p.t, p.r, p.b, small(), small());
             draw.stretchFlag = 1;
         }},
        {"DrawMirror",
         [&] {
             const Place p = place();
             DrawMirror(p.x, p.y, rng() % 3 ? static_cast<int>(rng() % 4) : any(), p.o, p.l, p.t,
                        p.r, p.b);
         }},
        {"Rotate",
         [&] {
             const Place p = place(), d = place();
             Rotate(d.x, d.y, d.l, d.t, any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"RotateTile",
         [&] {
             const Place p = place(), d = place();
             RotateTile(d.x, d.y, d.l, d.t, any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"RotateZoom",
         [&] {
             const Place p = place(), d = place();
             RotateZoom(d.x, d.y, d.l, d.t, any(), real(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"RotateZoomTile",
         [&] {
             const Place p = place(), d = place();
             RotateZoomTile(d.x, d.y, d.l, d.t, any(), real(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"RotateZoomTint",
         [&] {
             const Place p = place(), d = place();
             RotateZoomTint(d.x, d.y, d.l, d.t, any(), real(), real(), real(), real(), real(),
                            real(), real(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawRipple",
         [&] {
             const Place p = place();
             DrawRipple(p.x, p.y, any(), any(), rng() % 3 ? small() : any(), real(), real(), p.o,
                        p.l, p.t, p.r, p.b);
         }},
        {"Wipes",
         [&] {
             if (rng() % 4 == 0) CloseClip();
             StartWipe(any(), static_cast<int>(rng() % 12) - 1, real(), any());
             for (int n = static_cast<int>(rng() % 8); n > 0; --n) StepWipe();
             const Place p = place();
             DrawObject(p.x, p.y, p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawSmear",
         [&] {
             const Place p = place();
             DrawSmear(p.x, p.y, static_cast<int>(rng() % 6) - 1, static_cast<uint16_t>(any()), p.o,
                       p.l, p.t, p.r, p.b);
         }},
        {"DrawDisplace",
         [&] {
             const Place p = place();
             DrawDisplace(p.x, p.y, real(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"MakePolarMap",
         [&] {
             MakePolarMap(rng() % 3 ? small() : any(), rng() % 3 ? small() : any(), small(),
                          small(), any(), any(), any(), static_cast<int>(rng() % 7) - 1,
                          static_cast<int>(rng() % 9) - 1, static_cast<int>(rng() % 8) - 1);
         }},
        {"DrawPolarMap", [&] { DrawPolarMap(any(), any(), any(), any(), object()); }},
        {"DrawGlow",
         [&] {
             const Place p = place();
             draw.glowRandomPosition = rng() % 8 ? draw.glowRandomPosition : any();
             DrawGlow(p.x, p.y, any(), any(), any(), static_cast<uint16_t>(rng()),
                      static_cast<int>(rng() % 2), p.o, p.l, p.t, static_cast<uint16_t>(p.r),
                      static_cast<uint16_t>(p.b));
         }},
    };
    for (int round = 0; round < 4000; ++round) {
        if (round % 4 == 0)
            SetClip(any(), any(), any(), any());
        else if (round % 4 == 1)
            SetClip(-1000, -1000, 100000, 100000);
        else if (draw.wipeState == 0)
            SetClip(0, 0, 797, 599);
        elSystem::frameTime = rng() % 4 ? 1.0f / 60.0f : real();
        if (round % 50 == 0) {
            // Phases far away or not numbers at all.
            const float v = real();
            draw.lineEffects = LineEffectState{v, rng() % 2 ? 1 : -1, v, -v, v, v, -v, v, v};
        }
        const auto& [name, call] = calls[rng() % calls.size()];
        draw.effectReference = round % 5 == 0 ? 1 : 0;
        call();
        ASSERT_EQ(Damaged(), nullptr) << name << " in round " << round;
    }
}

}  // namespace
