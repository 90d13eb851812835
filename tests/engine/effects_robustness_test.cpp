// Every effect, filter, fill and primitive called many times with arbitrary parameters: extreme
// positions, sizes, levels and weights, clip rectangles beyond the back buffer, object numbers
// that name nothing. Nothing may touch memory outside a surface: the sanitizer build catches reads
// and writes past a surface's memory, and the unused bytes at the end of every row (the
// display is 797 pixels wide, the sprites have odd widths) hold a pattern that must survive.
// Every surface must also be unlocked again after each call.
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/robustness_fixture.h"

namespace {

using namespace elDraw;

class EffectsRobustnessTest : public RobustnessTest {
  protected:
    EffectsRobustnessTest() : RobustnessTest(5, true) {}
};

TEST_F(EffectsRobustnessTest, ArbitraryParametersStayInsideTheSurfaces) {
    std::mt19937 rng(2024);
    Arbitrary arbitrary(rng, {3, 32, 255}, sprites_);
    auto any = [&] { return arbitrary.Int(); };
    // Sizes and radii are kept within what a screen could show, so that no call takes long.
    auto size = [&]() { return static_cast<int>(rng() % 5 == 0 ? rng() % 2000 : rng() % 20) - 2; };
    auto weight = [&]() -> float {
        const float specials[] = {0.0f,
                                  1.0f,
                                  -1.0f,
                                  1e30f,
                                  -1e30f,
                                  std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity()};
        if (rng() % 3 == 0) return specials[rng() % std::size(specials)];
        return static_cast<float>(rng() % 3000) / 1000.0f - 0.5f;
    };
    auto object = [&] { return arbitrary.Object(); };
    auto count = [&]() { return static_cast<int>(rng() % 12); };
    auto place = [&] { return arbitrary.Where(); };
    std::vector<os::Point> points(12);
    using Call = std::function<void()>;
    const std::vector<std::pair<const char*, Call>> calls = {
        {"DrawHalf",
         [&] {
             const Place p = place();
             DrawHalf(p.x, p.y, p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawAlphaRGB",
         [&] {
             const Place p = place();
             DrawAlphaRGB(p.x, p.y, weight(), weight(), weight(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawFadeRGB",
         [&] {
             const Place p = place();
             DrawFadeRGB(p.x, p.y, any(), any(), any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawAdd",
         [&] {
             const Place p = place();
             DrawAdd(p.x, p.y, p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawAddLevel",
         [&] {
             const Place p = place();
             DrawAddLevel(p.x, p.y, weight(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawSub",
         [&] {
             const Place p = place();
             DrawSub(p.x, p.y, p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawBrightRGB",
         [&] {
             const Place p = place();
             DrawBrightRGB(p.x, p.y, weight(), weight(), weight(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawDarkRGB",
         [&] {
             const Place p = place();
             DrawDarkRGB(p.x, p.y, any(), any(), any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawGray",
         [&] {
             const Place p = place();
             DrawGray(p.x, p.y, p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawAlphaGradient",
         [&] {
             const Place p = place();
             DrawAlphaGradient(p.x, p.y, weight(), weight(), weight(), any(),
                               static_cast<uint16_t>(any()), any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawFadeGradient",
         [&] {
             const Place p = place();
             DrawFadeGradient(p.x, p.y, any(), any(), any(), any(), static_cast<uint16_t>(any()),
                              any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawSoftEdge",
         [&] {
             const Place p = place();
             DrawSoftEdge(p.x, p.y, p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawChannels",
         [&] {
             const Place p = place();
             DrawChannels(p.x, p.y, any(), any(), any(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"DrawBlur",
         [&] {
             const Place p = place();
             DrawBlur(p.x, p.y, size(), p.o, p.l, p.t, p.r, p.b);
         }},
        {"RiseBlurDecay",
         [&] {
             RiseBlurDecay(any(), any(), any(), any(), any(), static_cast<unsigned>(any()),
                           static_cast<unsigned>(any()));
         }},
        {"SmoothDecay",
         [&] {
             SmoothDecay(any(), any(), any(), any(), any(), static_cast<unsigned>(any()),
                         static_cast<unsigned>(any()));
         }},
        {"Zoom2",
         [&] {
             Zoom2(any(), any(), static_cast<unsigned>(any()), static_cast<unsigned>(any()), any());
         }},
        {"Zoom4",
         [&] {
             Zoom4(any(), any(), static_cast<unsigned>(any()), static_cast<unsigned>(any()), any());
         }},
        {"MosaicCircle", [&] { MosaicCircle(any(), any(), size(), size()); }},
        {"NoiseRGB",
         [&] {
             NoiseRGB(any(), any(), any(), any(), any(), any(), static_cast<unsigned>(any()),
                      static_cast<unsigned>(any()));
         }},
        {"ClearObject", [&] { ClearObject(object()); }},
        {"FillRectColor",
         [&] { FillRectColor(any(), any(), any(), any(), static_cast<uint32_t>(any())); }},
        {"FrameRect", [&] { FrameRect(any(), any(), any(), any()); }},
        {"BlendRect", [&] { BlendRect(any(), any(), any(), any(), static_cast<uint32_t>(any())); }},
        {"InvertRect", [&] { InvertRect(any(), any(), any(), any()); }},
        {"SetPixel", [&] { SetPixel(any(), any(), static_cast<uint32_t>(any())); }},
        {"Line", [&] { Line(any(), any(), any(), any(), 0xFFFFFF, size()); }},
        {"Rectangle", [&] { Rectangle(any(), any(), any(), any(), 0x00FF00, 0xFF0000, size()); }},
        {"Polygon",
         [&] {
             for (auto& p : points) p = os::Point{any(), any()};
             Polygon(points.data(), count(), 0xFFFF00, 0x0000FF, size(), any());
         }},
        {"Bezier",
         [&] {
             for (auto& p : points) p = os::Point{any(), any()};
             Bezier(points.data(), count(), 0x00FFFF, size());
         }},
    };
    for (int round = 0; round < 4000; ++round) {
        // Clip rectangles anywhere, also beyond the back buffer and inside out.
        if (round % 4 == 0)
            SetClip(any(), any(), any(), any());
        else if (round % 4 == 1)
            SetClip(-1000, -1000, 100000, 100000);
        else
            SetClip(0, 0, 797, 599);
        const auto& [name, call] = calls[rng() % calls.size()];
        // The table loops as well, but not for the blur (they cost the block size per pixel).
        draw.effectReference = round % 5 == 0 && std::string(name) != "DrawBlur" ? 1 : 0;
        call();
        ASSERT_EQ(Damaged(), nullptr) << name << " in round " << round;
    }
}

}  // namespace
