// The ripple: a flat field copies the sprite, the slant shears it, the height lifts the centre
// most and the edges least (the radial damping), and pixels land only inside the clip rectangle.
#include "platform/testing.h"
#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;
using effect_test::Pixels;

class RippleTest : public MotionTest {
  protected:
};

TEST_F(RippleTest, AFlatFieldCopiesTheRectangleBlackIncludedAndTheSlantShearsIt) {
    const int o = Sprite(20, 12, [](int x, int y) { return (x + y) % 4 ? Named(x, y) : 0u; });
    for (const float slant : {0.0f, 1.0f}) {
        SCOPED_TRACE(slant);
        Back(0x1234);
        EXPECT_EQ(DrawRipple(100, 50, 0, 3, 1, 1.0f, slant, o, 2, 1, 20, 12), 1);
        for (int j = 0; j < 11; ++j)
            for (int i = 0; i < 18; ++i) {
                const int x = 100 + i + static_cast<int>(slant) * j;
                EXPECT_EQ(At(x, 50 + j), (i + 2 + j + 1) % 4 ? Named(i + 2, j + 1) : 0u)
                    << i << "," << j;
            }
        EXPECT_EQ(At(100, 49), 0x1234u);
        EXPECT_EQ(At(99, 50), 0x1234u);
    }
}

TEST_F(RippleTest, TheHeightLiftsTheCentreMostAndTheEdgesLeast) {
    // Frequency 0: every cosine is 1, so z = (damping + 1) × height / 2 + j. Step 10 takes the
    // pixels (0, 0), (10, 0), (0, 10) and (10, 10) of a 20 x 20 sprite, at u, v = -1 or 0.
    // The radial damping exp(-(u² + v²)) is 1 in the centre, e^-1 at the edges' middles and
    // e^-2 in the corner.
    const int o = Sprite(20, 20, Named);
    Back(0x1234);
    EXPECT_EQ(DrawRipple(100, 50, 10, 0, 10, 1.0f, 0.0f, o, 0, 0, 20, 20), 1);
    const struct {
        int i, j, y;
    } lifted[] = {
        {10, 10, 50 + 10 + 10},  // the whole height
        {0, 0, 50 + 5},          // 5 × (1 + e^-2) = 5.68
        {10, 0, 50 + 6},         // 5 × (1 + e^-1) = 6.84
        {0, 10, 50 + 6 + 10},
    };
    for (const auto& l : lifted)
        EXPECT_EQ(At(100 + l.i, l.y), Named(l.i, l.j)) << l.i << "," << l.j;
    EXPECT_EQ(At(100, 50), 0x1234u);
    // A negative height lowers instead; the scale scales both ways.
    Back(0x1234);
    DrawRipple(100, 50, -10, 0, 10, 2.0f, 0.0f, o, 0, 0, 20, 20);
    EXPECT_EQ(At(100 + 20, 50 + 0), Named(10, 10));  // 2 × (-10 + 10)
    EXPECT_EQ(At(100, 50 - 11), Named(0, 0));        // 2 × -5.68
}

TEST_F(RippleTest, StepsLeaveOutRowsAndColumnsAndBadStepsDrawNothing) {
    const int o = Sprite(8, 8, Named);
    Back(0x1234);
    DrawRipple(100, 50, 0, 0, 2, 1.0f, 0.0f, o, 0, 0, 8, 8);
    EXPECT_EQ(At(100, 50), Named(0, 0));
    EXPECT_EQ(At(102, 50), Named(2, 0));
    EXPECT_EQ(At(101, 50), 0x1234u);
    EXPECT_EQ(At(100, 51), 0x1234u);
    Back(0x1234);
    const Pixels before = Screen();
    EXPECT_EQ(DrawRipple(100, 50, 0, 0, 0, 1.0f, 0.0f, o, 0, 0, 8, 8), 1);
    EXPECT_EQ(DrawRipple(100, 50, 0, 0, -3, 1.0f, 0.0f, o, 0, 0, 8, 8), 1);
    EXPECT_EQ(Screen(), before);
}

TEST_F(RippleTest, PixelsLandOnlyInsideTheClipRectangle) {
    const int o = Sprite(40, 40, Named);
    SetClip(100, 100, 140, 140);
    Back(0x1234);
    DrawRipple(90, 90, 25, 7, 1, 3.0f, -2.5f, o, 0, 0, 40, 40);
    DrawRipple(100, 100, 2000000000, 7, 1, 1e30f, 1e30f, o, -5, -5, 60, 60);
    const Pixels got = Screen();
    int inside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (x >= 100 && x < 140 && y >= 100 && y < 140) {
                inside += got.At(x, y) != 0x1234u;
                continue;
            }
            ASSERT_EQ(got.At(x, y), 0x1234u) << x << "," << y;
        }
    EXPECT_GT(inside, 0);
}

TEST_F(RippleTest, LockFailuresReturnZero) {
    const int o = Sprite(8, 8, Named);
    EXPECT_EQ(DrawRipple(100, 50, 0, 0, 1, 1.0f, 0.0f, 300, 0, 0, 8, 8), 0);
    int calls = 0;
    os::testing::SetFaultHook(
        [&](const char* op) { return std::string(op) == "Lock" && ++calls == 2; });
    EXPECT_EQ(DrawRipple(100, 50, 0, 0, 1, 1.0f, 0.0f, o, 0, 0, 8, 8), 0);
    os::testing::SetFaultHook(nullptr);
    EXPECT_EQ(DrawRipple(100, 50, 0, 0, 1, 1.0f, 0.0f, o, 0, 0, 8, 8), 1);
}

}  // namespace
