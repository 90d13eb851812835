// Stretched drawing on both of its paths, and the mirror blit with its four types.
#include "platform/testing.h"
#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;
using effect_test::Pixels;

class StretchTest : public MotionTest, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        draw.stretchFlag = GetParam();
    }
    // 6 x 4 pixels, a black one among them.
    int Picture() {
        return Sprite(6, 4, [](int x, int y) { return x == 2 && y == 1 ? 0u : Named(x, y); });
    }
};

TEST_P(StretchTest, TheRectanglesOwnSizeDrawsItUnchangedWithItsColourKey) {
    const int o = Picture();
    Back(0x1234);
    DrawObject(100, 50, o, 1, 0, 6, 4);
    const Pixels expected = Screen();
    Back(0x1234);
    DrawStretch(100, 50, o, 1, 0, 6, 4, 5, 4);
    EXPECT_EQ(Screen(), expected) << effect_test::FirstDifference(Screen(), expected);
    Back(0x1234);
    DrawObjectOpaque(100, 50, o, 1, 0, 6, 4);
    const Pixels opaque = Screen();
    Back(0x1234);
    DrawStretchOpaque(100, 50, o, 1, 0, 6, 4, 5, 4);
    EXPECT_EQ(Screen(), opaque);
    EXPECT_EQ(At(101, 51), 0u);
}

TEST_P(StretchTest, ScaledPixelsTakeTheNearestSourcePixel) {
    const int o = Picture();
    Back(0x1234);
    DrawStretch(100, 50, o, 0, 0, 6, 4, 12, 12);  // twice as wide, three times as high
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 12; ++i) {
            const int sx = i / 2, sy = j / 3;
            const uint32_t expected = sx == 2 && sy == 1 ? 0x1234u : Named(sx, sy);
            ASSERT_EQ(At(100 + i, 50 + j), expected) << i << "," << j;
        }
    EXPECT_EQ(At(112, 50), 0x1234u);
    EXPECT_EQ(At(100, 62), 0x1234u);
    Back(0x1234);
    DrawStretchOpaque(100, 50, o, 0, 0, 6, 4, 3, 2);  // halved
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(At(100 + i, 50 + j), Named(2 * i, 2 * j));
    EXPECT_EQ(At(103, 50), 0x1234u);
}

TEST_P(StretchTest, EdgesOfTheBackBufferAndOfTheObject) {
    // The blitter draws a rectangle only wholly inside the back buffer; the GDI path draws the
    // stretched picture as a sprite, clipped.
    const int o = Picture();
    Back(0x1234);
    const Pixels before = Screen();
    DrawStretch(-4, 10, o, 0, 0, 6, 4, 12, 8);
    if (draw.stretchFlag) {
        EXPECT_EQ(Screen(), before);
    } else {
        EXPECT_EQ(At(0, 10), Named(2, 0));
        EXPECT_EQ(At(7, 17), Named(5, 3));
        EXPECT_EQ(At(8, 10), 0x1234u);
    }
    // A source rectangle reaching past the object: the blitter refuses it, GDI takes only the
    // object's pixels.
    Back(0x1234);
    DrawStretch(10, 10, o, 0, 0, 60, 4, 12, 8);
    EXPECT_EQ(At(10, 10), draw.stretchFlag ? 0x1234u : Named(0, 0));
}

TEST_P(StretchTest, TheBufferSpritesOldPixelsNeverShowWhereTheSourceLeavesTheObject) {
    if (draw.stretchFlag) GTEST_SKIP() << "the blitter refuses such a source rectangle";
    const int o = Picture();
    // What an earlier stretch left on the Buffer sprite.
    Back(0x0F0F);
    DrawStretchOpaque(0, 0, o, 0, 0, 6, 4, 200, 100);
    const struct {
        int left, top, right, bottom, width, height;
        int firstColumn, endColumn, firstRow, endRow;  // the destination taken from the object
    } cases[] = {
        {-3, 0, 6, 4, 18, 8, 6, 18, 0, 8},    // three columns before the object, doubled
        {0, -2, 6, 8, 12, 20, 0, 12, 4, 12},  // rows above and below
        {4, 2, 10, 4, 6, 2, 0, 2, 0, 2},      // past the right edge, unscaled
        {-10, 0, -4, 4, 6, 4, 0, 0, 0, 0},    // wholly beside the object
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Back(0x1234);
        DrawStretchOpaque(100, 50, o, c.left, c.top, c.right, c.bottom, c.width, c.height);
        const int sw = c.right - c.left, sh = c.bottom - c.top;
        for (int j = -1; j <= c.height; ++j)
            for (int i = -1; i <= c.width; ++i) {
                const bool on =
                    i >= c.firstColumn && i < c.endColumn && j >= c.firstRow && j < c.endRow;
                const uint32_t expected =
                    on ? (c.left + i * sw / c.width == 2 && c.top + j * sh / c.height == 1
                              ? 0u
                              : Named(c.left + i * sw / c.width, c.top + j * sh / c.height))
                       : 0x1234u;
                ASSERT_EQ(At(100 + i, 50 + j), expected) << i << "," << j;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, StretchTest, testing::Values(1, 0),
                         [](const testing::TestParamInfo<int>& p) {
                             return p.param ? std::string("Blitter") : std::string("Gdi");
                         });

class MirrorTest : public MotionTest {
  protected:
};

TEST_F(MirrorTest, FourTypesCopyTheNonBlackPixelsTurned) {
    // 4 x 3 pixels, one black.
    const int o = Sprite(4, 3, [](int x, int y) { return x == 0 && y == 0 ? 0u : Named(x, y); });
    const struct {
        int type;
        bool flipX, flipY;
    } types[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        Back(0x1234);
        EXPECT_EQ(DrawMirror(10, 20, t.type, o, 0, 0, 4, 3), 1);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) {
                const int sx = t.flipX ? 3 - i : i, sy = t.flipY ? 2 - j : j;
                const uint32_t expected = sx == 0 && sy == 0 ? 0x1234u : Named(sx, sy);
                EXPECT_EQ(At(10 + i, 20 + j), expected) << i << "," << j;
            }
        EXPECT_EQ(At(14, 20), 0x1234u);
        EXPECT_EQ(At(10, 23), 0x1234u);
    }
    Back(0x1234);
    const Pixels before = Screen();
    EXPECT_EQ(DrawMirror(10, 20, 4, o, 0, 0, 4, 3), 1);
    EXPECT_EQ(DrawMirror(10, 20, -1, o, 0, 0, 4, 3), 1);
    EXPECT_EQ(Screen(), before);
}

TEST_F(MirrorTest, AClippedMirrorShowsTheMirroredPictureCut) {
    // What a clipped draw shows is the part of the whole mirrored picture inside the clip
    // rectangle: the pixels drawn unclipped, within it.
    const int o = Sprite(20, 10, Named);
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        SetClip(0, 0, 800, 600);
        Back(0);
        DrawMirror(-5, 595, type, o, 2, 1, 18, 9);  // off the left and bottom edges
        const Pixels whole = Screen();
        SetClip(0, 0, 800, 600);
        Back(0);
        DrawMirror(95, 95, type, o, 2, 1, 18, 9);
        const Pixels free = Screen();
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 16; ++i) {
                const int x = -5 + i, y = 595 + j;
                if (x < 0 || y >= 600) continue;
                ASSERT_EQ(whole.At(x, y), free.At(95 + i, 95 + j)) << i << "," << j;
            }
        SetClip(100, 100, 106, 103);
        Back(0);
        DrawMirror(95, 95, type, o, 2, 1, 18, 9);
        const Pixels cut = Screen();
        for (int y = 90; y < 110; ++y)
            for (int x = 90; x < 115; ++x) {
                const bool inside = x >= 100 && x < 106 && y >= 100 && y < 103;
                ASSERT_EQ(cut.At(x, y), inside ? free.At(x, y) : 0u) << x << "," << y;
            }
    }
}

TEST_F(MirrorTest, ARectangleReachingPastTheObjectDrawsOnlyPixelsOfTheObject) {
    const int o = Sprite(4, 4, Named);
    Back(0);
    EXPECT_EQ(DrawMirror(10, 10, 1, o, -2, 0, 4, 4), 1);  // six columns, two of them missing
    // Destination column i shows source column 3 - i: columns 4 and 5 would be -1 and -2.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(10 + i, 10), i < 4 ? Named(3 - i, 0) : 0u) << i;
}

TEST_F(MirrorTest, LockFailuresReturnZero) {
    const int o = Sprite(4, 4, Named);
    Back(0);
    EXPECT_EQ(DrawMirror(10, 10, 1, 300, 0, 0, 4, 4), 0);
    int calls = 0;
    os::testing::SetFaultHook(
        [&](const char* op) { return std::string(op) == "Lock" && ++calls == 2; });
    EXPECT_EQ(DrawMirror(10, 10, 1, o, 0, 0, 4, 4), 0);
    os::testing::SetFaultHook(nullptr);
    EXPECT_EQ(At(10, 10), 0u);
    EXPECT_EQ(DrawMirror(10, 10, 1, o, 0, 0, 4, 4), 1);  // both unlocked again
    EXPECT_EQ(At(10, 10), Named(3, 0));
}

}  // namespace
