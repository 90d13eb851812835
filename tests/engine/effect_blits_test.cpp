#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "engine/draw/effect_box_blur.h"
#include "engine/draw/effect_fast.h"
#include "engine/draw/effect_neighbours.h"
#include "platform/testing.h"
#include "tests/engine/effect_support.h"

namespace {

using namespace elDraw;
using namespace effect_test;

using EffectBlitTest = EffectTest<2>;

// One pixel of source over one of destination, for every member, on both paths.
TEST_F(EffectBlitTest, OnePixelResults) {
    struct Case {
        const char* what;
        uint16_t src, dst, expected;
        std::function<int(int object)> draw;  // draws the object's 1 x 1 at (5, 5)
    };
    const Case cases[] = {
        {"fade 31 is the source", P5(3, 4, 5), P5(20, 21, 22), P5(3, 4, 5),
         [](int o) { return DrawFade(5, 5, 31, o, 0, 0, 1, 1); }},
        {"fade 0 is the destination", P5(3, 4, 5), P5(20, 21, 22), P5(20, 21, 22),
         [](int o) { return DrawFade(5, 5, 0, o, 0, 0, 1, 1); }},
        {"fade 10: source less 21, destination less 10", P5(30, 25, 21), P5(20, 9, 31),
         P5(9 + 10, 4 + 0, 0 + 21), [](int o) { return DrawFade(5, 5, 10, o, 0, 0, 1, 1); }},
        {"fade rgb", P5(31, 31, 31), P5(0, 0, 0) | 1, P5(31, 0, 16 - 0 + 0),
         [](int o) { return DrawFadeRGB(5, 5, 31, 0, 16, o, 0, 0, 1, 1); }},
        {"fade levels beyond 0 … 31 are held to it", P5(3, 4, 5), P5(20, 21, 22), P5(3, 21, 5),
         [](int o) { return DrawFadeRGB(5, 5, 99, -7, 32, o, 0, 0, 1, 1); }},
        {"half of white over black", 0xFFFF, 0x0000, 0x7BEF,
         [](int o) { return DrawHalf(5, 5, o, 0, 0, 1, 1); }},
        {"add saturates", P5(20, 20, 20), P5(20, 20, 20), P5(31, 31, 31),
         [](int o) { return DrawAdd(5, 5, o, 0, 0, 1, 1); }},
        {"add level 0.5: k = 15", P5(20, 10, 31), P5(1, 2, 20), P5(6, 2, 31),
         [](int o) { return DrawAddLevel(5, 5, 0.5f, o, 0, 0, 1, 1); }},
        {"add level above 1 is plain add", P5(20, 20, 20), P5(5, 5, 5), P5(25, 25, 25),
         [](int o) { return DrawAddLevel(5, 5, 3.0f, o, 0, 0, 1, 1); }},
        {"add level below 0 adds nothing", P5(20, 20, 20), P5(5, 5, 5), P5(5, 5, 5),
         [](int o) { return DrawAddLevel(5, 5, -1.0f, o, 0, 0, 1, 1); }},
        {"sub", P5(10, 0, 0), P5(5, 5, 5), P5(0, 5, 5),
         [](int o) { return DrawSub(5, 5, o, 0, 0, 1, 1); }},
        {"alpha 0.5 of red 31 over 0", P5(31, 0, 0), 0x0000, P5(15, 0, 0),
         [](int o) { return DrawAlpha(5, 5, 0.5f, o, 0, 0, 1, 1); }},
        {"alpha keeps the 6-bit green", 0x07E0, 0x0000, 0x03E0,  // 63 * 0.5 = 31.5 -> 31
         [](int o) { return DrawAlpha(5, 5, 0.5f, o, 0, 0, 1, 1); }},
        {"alpha rgb", 0xFFFF, 0x0000, static_cast<uint16_t>((31 << 11) | (31 << 5) | 0),
         [](int o) { return DrawAlphaRGB(5, 5, 1.0f, 0.5f, 0.0f, o, 0, 0, 1, 1); }},
        {"alpha beyond 1 is held to the component", P5(31, 0, 0), P5(10, 0, 0), P5(31, 0, 0),
         [](int o) { return DrawAlpha(5, 5, 2.0f, o, 0, 0, 1, 1); }},
        {"alpha 1.5 extrapolates: the contrast grows", P5(20, 0, 4), P5(10, 0, 4), P5(25, 0, 4),
         [](int o) { return DrawAlpha(5, 5, 1.5f, o, 0, 0, 1, 1); }},
        {"alpha -0.5 extrapolates the other way, cut at 0", P5(20, 0, 31), P5(10, 0, 0),
         P5(5, 0, 0), [](int o) { return DrawAlpha(5, 5, -0.5f, o, 0, 0, 1, 1); }},
        {"alpha NaN gives 0", P5(31, 31, 31), P5(10, 10, 10), 0,
         [](int o) {
             return DrawAlpha(5, 5, std::numeric_limits<float>::quiet_NaN(), o, 0, 0, 1, 1);
         }},
        {"bright 0.5", 0xFFFF, 0x1234, static_cast<uint16_t>((15 << 11) | (31 << 5) | 15),
         [](int o) { return DrawBright(5, 5, 0.5f, o, 0, 0, 1, 1); }},
        {"bright above 1 clamps, no carry into green", P5(20, 0, 0), 0, P5(31, 0, 0),
         [](int o) { return DrawBright(5, 5, 2.0f, o, 0, 0, 1, 1); }},
        {"bright rgb", P5(10, 10, 10), 0, static_cast<uint16_t>((20 << 11) | (10 << 5) | 0),
         [](int o) { return DrawBrightRGB(5, 5, 2.0f, 0.5f, -1.0f, o, 0, 0, 1, 1); }},
        {"dark 31 is the source", P5(3, 4, 5), 0x1234, P5(3, 4, 5),
         [](int o) { return DrawDark(5, 5, 31, o, 0, 0, 1, 1); }},
        {"dark 20 takes 11", P5(30, 11, 5), 0x1234, P5(19, 0, 0),
         [](int o) { return DrawDark(5, 5, 20, o, 0, 0, 1, 1); }},
        {"dark rgb", P5(30, 30, 30), 0x1234, P5(30, 0, 29),
         [](int o) { return DrawDarkRGB(5, 5, 31, 0, 30, o, 0, 0, 1, 1); }},
        {"gray: the integer third of the sum", P5(31, 20, 2), 0x1234, P5(17, 17, 17),
         [](int o) { return DrawGray(5, 5, o, 0, 0, 1, 1); }},
        {"channels red and blue", 0xFFFF, 0x1234, 0xF81F,
         [](int o) { return DrawChannels(5, 5, 1, 0, 7, o, 0, 0, 1, 1); }},
        {"channels none writes black", 0xFFFF, 0x1234, 0x0000,
         [](int o) { return DrawChannels(5, 5, 0, 0, 0, o, 0, 0, 1, 1); }},
        {"blur of one pixel is its 5-bit value", 0xFFFF, 0x1234, P5(31, 31, 31),
         [](int o) { return DrawBlur(5, 5, 3, o, 0, 0, 1, 1); }},
        {"soft edge with no neighbours is the source", 0x07E1, 0x1234, 0x07E1,
         [](int o) { return DrawSoftEdge(5, 5, o, 0, 0, 1, 1); }},
    };
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (reference ? " (tables)" : " (fast)"));
            const int o = Sprite(1, 1, c.src);
            Back(c.dst);
            EXPECT_EQ(c.draw(o), 1);
            EXPECT_EQ(At(5, 5), c.expected);
            EXPECT_EQ(At(4, 5), c.dst);
            EXPECT_EQ(At(6, 5), c.dst);
            ReleaseObject(o);
        }
    }
}

// Every member, one call each, with a transparent source: nothing changes.
using Member = std::function<int(int x, int y, int object, int l, int t, int r, int b)>;
const std::vector<std::pair<const char*, Member>>& AllMembers() {
    static const std::vector<std::pair<const char*, Member>> members = {
        {"DrawHalf", [](int x, int y, int o, int l, int t, int r,
                        int b) { return DrawHalf(x, y, o, l, t, r, b); }},
        {"DrawAlpha", [](int x, int y, int o, int l, int t, int r,
                         int b) { return DrawAlpha(x, y, 0.3f, o, l, t, r, b); }},
        {"DrawAlphaRGB", [](int x, int y, int o, int l, int t, int r,
                            int b) { return DrawAlphaRGB(x, y, 0.3f, 0.6f, 0.9f, o, l, t, r, b); }},
        {"DrawFade", [](int x, int y, int o, int l, int t, int r,
                        int b) { return DrawFade(x, y, 12, o, l, t, r, b); }},
        {"DrawFadeRGB", [](int x, int y, int o, int l, int t, int r,
                           int b) { return DrawFadeRGB(x, y, 3, 13, 23, o, l, t, r, b); }},
        {"DrawAdd", [](int x, int y, int o, int l, int t, int r,
                       int b) { return DrawAdd(x, y, o, l, t, r, b); }},
        {"DrawAddLevel", [](int x, int y, int o, int l, int t, int r,
                            int b) { return DrawAddLevel(x, y, 0.7f, o, l, t, r, b); }},
        {"DrawSub", [](int x, int y, int o, int l, int t, int r,
                       int b) { return DrawSub(x, y, o, l, t, r, b); }},
        {"DrawBright", [](int x, int y, int o, int l, int t, int r,
                          int b) { return DrawBright(x, y, 1.3f, o, l, t, r, b); }},
        {"DrawBrightRGB",
         [](int x, int y, int o, int l, int t, int r, int b) {
             return DrawBrightRGB(x, y, 0.2f, 1.0f, 1.7f, o, l, t, r, b);
         }},
        {"DrawDark", [](int x, int y, int o, int l, int t, int r,
                        int b) { return DrawDark(x, y, 17, o, l, t, r, b); }},
        {"DrawDarkRGB", [](int x, int y, int o, int l, int t, int r,
                           int b) { return DrawDarkRGB(x, y, 0, 15, 31, o, l, t, r, b); }},
        {"DrawGray", [](int x, int y, int o, int l, int t, int r,
                        int b) { return DrawGray(x, y, o, l, t, r, b); }},
        {"DrawAlphaGradient",
         [](int x, int y, int o, int l, int t, int r, int b) {
             return DrawAlphaGradient(x, y, 0.1f, 0.2f, 0.3f, 0, 3, 2, o, l, t, r, b);
         }},
        {"DrawAlphaGradient vertical",
         [](int x, int y, int o, int l, int t, int r, int b) {
             return DrawAlphaGradient(x, y, 0.1f, 0.2f, 0.3f, 1, 3, 2, o, l, t, r, b);
         }},
        {"DrawFadeGradient",
         [](int x, int y, int o, int l, int t, int r,
            int b) { return DrawFadeGradient(x, y, 1, 2, 3, 0, 2, 1, o, l, t, r, b); }},
        {"DrawFadeGradient vertical",
         [](int x, int y, int o, int l, int t, int r,
            int b) { return DrawFadeGradient(x, y, 1, 2, 3, 1, 2, 1, o, l, t, r, b); }},
        {"DrawSoftEdge", [](int x, int y, int o, int l, int t, int r,
                            int b) { return DrawSoftEdge(x, y, o, l, t, r, b); }},
        {"DrawChannels", [](int x, int y, int o, int l, int t, int r,
                            int b) { return DrawChannels(x, y, 1, 0, 1, o, l, t, r, b); }},
        {"DrawBlur", [](int x, int y, int o, int l, int t, int r,
                        int b) { return DrawBlur(x, y, 3, o, l, t, r, b); }},
    };
    return members;
}

TEST_F(EffectBlitTest, TransparentSourcePixelsLeaveTheBackBuffer) {
    Fill(draw.backBuffer,
         [](int x, int y) { return static_cast<uint32_t>(0x1111 + x * 7 + y * 3); });
    const Pixels before = Read(draw.backBuffer);
    const int o = Sprite(40, 30, 0);
    for (const auto& [name, blit] : AllMembers()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(blit(100, 100, o, 0, 0, 40, 30), 1);
        ASSERT_EQ(Read(draw.backBuffer), before);
    }
}

TEST_F(EffectBlitTest, ClippingFollowsDrawObject) {
    // DrawFade at level 31 draws what DrawObject draws, wherever the sprite stands (for pixels
    // that 5-bit components hold whole: green's lowest bit is not among them).
    const int o = CreateObject(32, 32, 2);
    Fill(draw.objects[o].surface, [](int x, int y) {
        return (x + y) % 5 == 0 ? 0u : static_cast<uint32_t>(P5(x, y, (x + y) % 32));
    });
    const struct {
        int x, y, l, t, r, b;
    } cases[] = {{-10, 0, 0, 0, 32, 32},   {790, 0, 0, 0, 32, 32},   {100, -5, 0, 0, 32, 32},
                 {100, 590, 0, 0, 32, 32}, {100, 100, 8, 4, 16, 12}, {800, 0, 0, 0, 32, 32},
                 {801, 0, 0, 0, 32, 32},   {-40, 0, 0, 0, 32, 32},   {100, 100, 20, 0, 10, 32},
                 {-5, -5, 0, 0, 40, 40}};
    for (const bool clipped : {false, true}) {
        if (clipped) SetClip(50, 40, 700, 500);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " clip " << clipped);
            Back(0x4321);
            DrawObject(c.x, c.y, o, c.l, c.t, std::min(c.r, 32), std::min(c.b, 32));
            const Pixels expected = Read(draw.backBuffer);
            Back(0x4321);
            EXPECT_EQ(DrawFade(c.x, c.y, 31, o, c.l, c.t, std::min(c.r, 32), std::min(c.b, 32)), 1);
            const Pixels got = Read(draw.backBuffer);
            EXPECT_EQ(got, expected) << FirstDifference(got, expected);
        }
    }
}

TEST_F(EffectBlitTest, ASpriteOutsideTheClipRectangleDrawsNothing) {
    const int o = Sprite(16, 16, 0xFFFF);
    SetClip(100, 100, 200, 200);
    Back(0x0841);
    const Pixels before = Read(draw.backBuffer);
    const struct {
        int x, y;
    } places[] = {{50, 150}, {201, 150}, {150, 40}, {150, 201}, {-1000, -1000}, {84, 84}};
    for (const auto& p : places)
        for (const auto& [name, blit] : AllMembers()) {
            SCOPED_TRACE(testing::Message() << name << " at " << p.x << "," << p.y);
            EXPECT_EQ(blit(p.x, p.y, o, 0, 0, 16, 16), 1);
            ASSERT_EQ(Read(draw.backBuffer), before);
        }
}

TEST_F(EffectBlitTest, SourceRectanglesAreCutToTheObject) {
    // Nothing outside the object is read: a rectangle reaching past it draws the part inside.
    const int o = Sprite(8, 8, 0xFFFF);
    const struct {
        int l, t, r, b;
        int firstX, firstY, lastX, lastY;  // the changed area, at drawing position (100, 100)
    } cases[] = {
        {-4, -4, 12, 12, 104, 104, 111, 111},
        {4, 4, 40, 40, 100, 100, 103, 103},
        {-100, 0, 2, 8, 200, 100, 201, 107},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
        Back(0);
        EXPECT_EQ(DrawHalf(100, 100, o, c.l, c.t, c.r, c.b), 1);
        const Pixels after = Read(draw.backBuffer);
        for (int y = 90; y < 120; ++y)
            for (int x = 90; x < 210; ++x) {
                const bool inside = x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                ASSERT_EQ(after.At(x, y), inside ? 0x7BEFu : 0u) << x << "," << y;
            }
    }
}

TEST_F(EffectBlitTest, LockFailuresReturnZeroAndChangeNothing) {
    const int o = Sprite(8, 8, 0xFFFF);
    Back(0x1234);
    const Pixels before = Read(draw.backBuffer);
    // No surface: an unused entry, a number outside the table.
    for (int object : {300, -1, 600}) {
        EXPECT_EQ(DrawHalf(10, 10, object, 0, 0, 8, 8), 0);
    }
    // The first lock (the object) or the second (the back buffer) refused.
    int calls = 0;
    for (int refused : {1, 2}) {
        calls = 0;
        os::testing::SetFaultHook(
            [&](const char* op) { return std::string(op) == "Lock" && ++calls == refused; });
        for (const auto& [name, blit] : AllMembers()) {
            SCOPED_TRACE(name);
            calls = 0;
            EXPECT_EQ(blit(10, 10, o, 0, 0, 8, 8), 0);
        }
        os::testing::SetFaultHook(nullptr);
    }
    EXPECT_EQ(Read(draw.backBuffer), before);
    // Both surfaces are unlocked again: the next call draws.
    EXPECT_EQ(DrawHalf(10, 10, o, 0, 0, 8, 8), 1);
    EXPECT_EQ(At(10, 10), ((0xFFFF >> 1) & 0x7BEF) + ((0x1234 >> 1) & 0x7BEF));
    // A busy surface is waited for.
    calls = 0;
    os::testing::SetFaultHook(
        [&](const char* op) { return std::string(op) == "LockBusy" && ++calls <= 3; });
    EXPECT_EQ(DrawHalf(20, 20, o, 0, 0, 8, 8), 1);
    EXPECT_EQ(At(20, 20), ((0xFFFF >> 1) & 0x7BEF) + ((0x1234 >> 1) & 0x7BEF));
}

// Which positions the gradient's weights grow before: start 2, step 3 grows before positions
// 5, 8, 11, ... (the counter counts from position 3).
TEST_F(EffectBlitTest, GradientCountersGrowAfterStartEveryStepPositions) {
    const struct {
        int start, step;
        std::vector<int> levels;  // the level at positions 0 … 9, from level 0
    } cases[] = {
        {2, 3, {0, 0, 0, 0, 0, 1, 1, 1, 2, 2}}, {0, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // a step below 1 grows at every position
        {7, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}, {20, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Fade of white over black at level L gives the 5-bit value L in every component.
    const int o = Sprite(10, 4, 0xFFFF), tall = Sprite(4, 10, 0xFFFF);
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        for (const auto& c : cases)
            for (int vertical : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << "start " << c.start << " step " << c.step << " vertical "
                             << vertical << " ref " << reference);
                Back(0);
                if (vertical)
                    DrawFadeGradient(0, 0, 0, 0, 0, 1, static_cast<uint16_t>(c.start), c.step, tall,
                                     0, 0, 4, 10);
                else
                    DrawFadeGradient(0, 0, 0, 0, 0, 0, static_cast<uint16_t>(c.start), c.step, o, 0,
                                     0, 10, 4);
                for (int p = 0; p < 10; ++p)
                    for (int q = 0; q < 4; ++q) {
                        const int x = vertical ? q : p, y = vertical ? p : q;
                        ASSERT_EQ(At(x, y), P5(c.levels[p], c.levels[p], c.levels[p]))
                            << "position " << p;
                    }
            }
    }
}

TEST_F(EffectBlitTest, GradientsStopAtOneAndThirtyOne) {
    const int o = Sprite(40, 1, 0xFFFF);
    Back(0);
    DrawFadeGradient(0, 0, 25, 29, 31, 0, 0, 1, o, 0, 0, 40, 1);
    EXPECT_EQ(At(0, 0), P5(25, 29, 31));
    EXPECT_EQ(At(3, 0), P5(28, 31, 31));
    EXPECT_EQ(At(39, 0), P5(31, 31, 31));
    // Weights grow by 1/32: red from 0.5 reaches 1 after 16 steps and stays there.
    Back(0);
    DrawAlphaGradient(0, 0, 0.5f, 0.0f, 0.0f, 0, 0, 1, o, 0, 0, 40, 1);
    EXPECT_EQ(At(0, 0) >> 11, 15u);
    EXPECT_EQ(At(8, 0) >> 11, 23u);  // 31 * 0.75
    EXPECT_EQ(At(16, 0) >> 11, 31u);
    EXPECT_EQ(At(39, 0) >> 11, 31u);
    EXPECT_EQ((At(39, 0) >> 5) & 63, 63u);  // green from 0 reaches 1 after 32 steps
}

TEST_F(EffectBlitTest, SoftEdgeAveragesWithTheBackgroundAtTransparentNeighbours) {
    // A 3 x 3 sprite with a hole in the middle of its top row, over a background of red 31.
    const int o = CreateObject(3, 3, 2);
    const uint16_t s = P5(0, 0, 30);
    Fill(draw.objects[o].surface, [&](int x, int y) { return (x == 1 && y == 0) ? 0u : s; });
    Back(P5(31, 0, 0));
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Back(P5(31, 0, 0));
        DrawSoftEdge(10, 10, o, 0, 0, 3, 3);
        EXPECT_EQ(At(11, 10), P5(31, 0, 0));           // the hole shows the background
        EXPECT_EQ(At(10, 10), P5(31 / 2, 0, 30 / 2));  // left of it: one transparent
        EXPECT_EQ(At(12, 10), P5(31 / 2, 0, 30 / 2));  // right of it
        EXPECT_EQ(At(11, 11), P5(31 / 2, 0, 30 / 2));  // below it
        EXPECT_EQ(At(10, 11), s);                      // no transparent neighbour
        EXPECT_EQ(At(11, 12), s);
        // Neighbours outside the drawn area do not count, even where the object goes on.
        Back(P5(31, 0, 0));
        DrawSoftEdge(10, 10, o, 0, 1, 3, 3);
        EXPECT_EQ(At(11, 10), s);
    }
    // Two transparent neighbours: (s + d1 + d2) / 3.
    const int p = CreateObject(3, 1, 2);
    Fill(draw.objects[p].surface, [&](int x, int) { return x == 1 ? s : 0u; });
    Back(P5(31, 0, 0));
    DrawSoftEdge(10, 10, p, 0, 0, 3, 1);
    EXPECT_EQ(At(11, 10), P5(62 / 3, 0, 30 / 3));
}

TEST_F(EffectBlitTest, BlurBlocksStayInsideTheDrawnArea) {
    // Columns of red 0, 3, 6, ... : a 2 x 2 block averages a column and the next one, and at
    // the right edge the block is moved left.
    const int o = CreateObject(5, 2, 2);
    Fill(draw.objects[o].surface,
         [](int x, int) { return static_cast<uint32_t>(P5(3 * x + 1, 0, 0)); });
    for (int reference : {1, 0}) {
        draw.effectReference = reference;
        Back(0);
        DrawBlur(0, 0, 2, o, 0, 0, 5, 2);
        for (int x = 0; x < 5; ++x) {
            const int b = std::min(x, 3);
            const int expected = ((3 * b + 1) * 2 + (3 * b + 4) * 2) / 4;
            EXPECT_EQ(At(x, 0), P5(expected, 0, 0)) << x;
            EXPECT_EQ(At(x, 1), P5(expected, 0, 0)) << x;
        }
        // Transparent pixels count as 0 but are not drawn; the block is cut to a narrower
        // area (decision: its pixel count divides).
        Back(0x0001);
        const int q = CreateObject(3, 1, 2);
        Fill(draw.objects[q].surface,
             [](int x, int) { return x == 1 ? 0u : static_cast<uint32_t>(P5(30, 0, 0)); });
        DrawBlur(0, 0, 8, q, 0, 0, 3, 1);
        EXPECT_EQ(At(0, 0), P5(20, 0, 0));
        EXPECT_EQ(At(1, 0), 0x0001u);
        EXPECT_EQ(At(2, 0), P5(20, 0, 0));
        ReleaseObject(q);
    }
    // A size below 1 draws nothing.
    Back(0x0001);
    EXPECT_EQ(DrawBlur(0, 0, 0, o, 0, 0, 5, 2), 1);
    EXPECT_EQ(At(0, 0), 0x0001u);
}

// The fast paths against the plain loops (the table loops on 16 bits), for every member.
using FastPathTest = DepthTest;

TEST_P(FastPathTest, BlitsMatchThePlainLoops) {
    ExpectFastPathsMatchThePlainLoops(BytesPerPixel(), BytesPerPixel() == 2 ? 60 : 40);
}

TEST_P(FastPathTest, BlocksOfEverySizeMatchThePlainLoops) {
    ExpectBlockSizesMatchThePlainLoops(BytesPerPixel());
}

TEST_P(FastPathTest, FiltersMatchThePlainLoops) {
    ExpectFilterFastPathsMatchThePlainLoops(BytesPerPixel(), 40);
}

INSTANTIATE_TEST_SUITE_P(BothDepths, FastPathTest, testing::Values(16, 32), DepthName);

}  // namespace

namespace {

TEST(EffectArithmetic, SmallDivisionsAreExact) {
    using namespace elDraw::effects;
    for (int x = 0; x <= 93; ++x) ASSERT_EQ(fast565::Third(static_cast<uint16_t>(x)), x / 3) << x;
    for (int n = 2; n <= 5; ++n)
        for (int x = 0; x <= 31 * n; ++x)
            ASSERT_EQ(fast565::DivideSmall(static_cast<uint16_t>(x), static_cast<uint16_t>(n)),
                      x / n)
                << x << " / " << n;
    // The block average's division, across block sizes and sums up to 2^24.
    for (uint32_t d : {1u, 2u, 3u, 4u, 7u, 9u, 25u, 49u, 100u, 961u, 4096u, 65535u, 65793u}) {
        const float inverse = 1.0f / static_cast<float>(d);
        for (uint32_t n = 0; n < (1u << 24); n += (n < 20000 ? 1 : 4099))
            ASSERT_EQ(DivideExact(n, d, inverse), n / d) << n << " / " << d;
        for (uint32_t n = (1u << 24) - 3000; n < (1u << 24); ++n)
            ASSERT_EQ(DivideExact(n, d, inverse), n / d) << n << " / " << d;
    }
}

// The block average's factors: for every pixel count whose sums fit 16 bits, every sum of 5-bit
// (or, up to 257 pixels, 8-bit) components divides exactly; and the soft edge's division by the
// count of 2 to 5 for sums of 8-bit components. A factor rounded up errs most just below a
// multiple of the count, one rounded down at a multiple, and both more the larger the sum: the
// sums on either side of every multiple are the ones to try.
TEST(EffectArithmetic, BlockFactorsDivideEverySumExactly) {
    using namespace elDraw::effects::neighbours;
    for (uint32_t n = 2; 31 * n <= 0xFFFF; ++n)
        for (const uint32_t component : {31u, 255u}) {
            const uint32_t largest = component * n;
            if (largest > 0xFFFF) continue;
            Divisor d;
            ASSERT_TRUE(FindDivisor(n, largest, &d)) << n;
            ASSERT_LE(d.multiplier, 0xFFFFu);
            auto check = [&](uint32_t x) {
                ASSERT_EQ((((x + d.increment) * d.multiplier) >> 16) >> d.shift, x / n)
                    << x << " / " << n;
            };
            for (uint32_t q = 0; q <= component; ++q) {
                if (q > 0) check(q * n - 1);
                check(q * n);
            }
            check(largest);
        }
    for (uint32_t n = 2; n <= 5; ++n)
        for (uint32_t x = 0; x <= 255 * n; ++x)
            ASSERT_EQ(QuotientBySmall<uint32_t>(x, n), x / n) << x << " / " << n;
}

}  // namespace
