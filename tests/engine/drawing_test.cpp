#include <cstdint>

#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elDraw;

class DrawingTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
        sprite = MakePatterned(32, 32);
    }
    // A blank object whose pixel (x, y) holds the 16-bit value Pattern(x, y).
    int MakePatterned(int w, int h) {
        const int n = CreateObject(w, h, 2);
        void* bits = nullptr;
        int pitch = 0;
        EXPECT_EQ(os::Lock(draw.objects[n].surface, &bits, &pitch), os::DD_OK);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x] =
                    Pattern(x, y);
        os::Unlock(draw.objects[n].surface);
        return n;
    }
    static uint16_t Pattern(int x, int y) { return static_cast<uint16_t>(1 + x + 64 * y); }
    uint16_t Back(int x, int y) {
        void* bits = nullptr;
        int pitch = 0;
        os::Lock(draw.backBuffer, &bits, &pitch);
        const uint16_t v = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x];
        os::Unlock(draw.backBuffer);
        return v;
    }
    int sprite = 0;
};

TEST_F(DrawingTest, ClippingTable) {
    // Where source pixel (sx, sy) of the sprite lands, or that nothing is drawn.
    const struct {
        int x, y, left, top, right, bottom;
        bool drawn;
        int destX, destY, srcX, srcY;  // one pixel to check
        int lastDestX, lastSrcX;       // the rightmost pixel drawn on that row
    } cases[] = {
        {-10, 0, 0, 0, 32, 32, true, 0, 0, 10, 0, 21, 31},        // left edge
        {790, 0, 0, 0, 32, 32, true, 790, 0, 0, 0, 799, 9},       // right edge
        {100, -5, 0, 0, 32, 32, true, 100, 0, 0, 5, 131, 31},     // top edge
        {100, 590, 0, 0, 32, 32, true, 100, 599, 0, 9, 131, 31},  // bottom edge
        {100, 100, 8, 4, 16, 12, true, 100, 100, 8, 4, 107, 15},  // part of the sprite
        {800, 0, 0, 0, 32, 32, false, 0, 0, 0, 0, 0, 0},          // at the right edge: empty
        {801, 0, 0, 0, 32, 32, false, 0, 0, 0, 0, 0, 0},          // beyond it: no copy at all
        {-40, 0, 0, 0, 32, 32, false, 0, 0, 0, 0, 0, 0},          // wholly left
        {100, 100, 20, 0, 10, 32, false, 0, 0, 0, 0, 0, 0},       // negative width
        {100, 100, 0, 0, 33, 32, false, 0, 0, 0, 0, 0, 0},        // outside the surface
    };
    for (const auto& c : cases) {
        Clear();
        DrawObjectOpaque(c.x, c.y, sprite, c.left, c.top, c.right, c.bottom);
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " y=" << c.y);
        if (!c.drawn) {
            for (int y = 0; y < 600; y += 7)
                for (int x = 0; x < 800; x += 3) ASSERT_EQ(Back(x, y), 0);
            continue;
        }
        EXPECT_EQ(Back(c.destX, c.destY), Pattern(c.srcX, c.srcY));
        EXPECT_EQ(Back(c.lastDestX, c.destY), Pattern(c.lastSrcX, c.srcY));
        if (c.lastDestX + 1 < 800) {
            EXPECT_EQ(Back(c.lastDestX + 1, c.destY), 0);
        }
        if (c.destX > 0) {
            EXPECT_EQ(Back(c.destX - 1, c.destY), 0);
        }
    }
}

// Positions and rectangles near the ends of int's range: the sums that clip them must not wrap,
// so each call draws its clipped part or nothing, never pixels from elsewhere.
TEST_F(DrawingTest, ExtremeArgumentsDrawTheClippedPartOrNothing) {
    const int wide = MakePatterned(900, 32);
    constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
    const struct {
        int x, y, left, top, right, bottom;
        bool drawn;
        int firstSrcX, lastSrcX;  // source columns at screen x 0 and 799 of row y = 10
    } cases[] = {
        {kMin, 10, 0, 0, 900, 32, false, 0, 0},
        {kMax, 10, 0, 0, 900, 32, false, 0, 0},
        {0, kMin, 0, 0, 900, 32, false, 0, 0},
        {0, kMax, 0, 0, 900, 32, false, 0, 0},
        {-2000000000, 10, 0, 0, 900, 32, false, 0, 0},
        {0, 10, kMin, 0, kMax, 32, false, 0, 0},
        {0, 10, kMax - 10, 0, kMax, 32, false, 0, 0},
        {0, 10, kMin, 0, kMin + 32, 32, false, 0, 0},
        {0, 10, 0, 0, kMax, 32, true, 0, 799},  // cut to the screen's width
        {kMax - 5, 10, kMin, 0, kMax, 32, false, 0, 0},
        // The unclipped width overflows an int; clipped, the rectangle lies on the sprite.
        {-2000000000, 10, -1999999990, 0, kMax, 32, true, 10, 809},
        {0, -2000000000, 0, -1999999990, 900, kMax, false, 0, 0},  // 600 rows of a 32-row one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "x=" << c.x << " y=" << c.y << " left=" << c.left << " right=" << c.right);
        for (bool keyed : {false, true}) {
            Clear();
            if (keyed)
                DrawObject(c.x, c.y, wide, c.left, c.top, c.right, c.bottom);
            else
                DrawObjectOpaque(c.x, c.y, wide, c.left, c.top, c.right, c.bottom);
            if (!c.drawn) {
                for (int y = 0; y < 600; y += 5)
                    for (int x = 0; x < 800; x += 3) ASSERT_EQ(Back(x, y), 0);
                continue;
            }
            EXPECT_EQ(Back(0, 10), Pattern(c.firstSrcX, 0));
            EXPECT_EQ(Back(799, 10), Pattern(c.lastSrcX, 0));
        }
    }
}

TEST_F(DrawingTest, BlitsRefuseRectanglesThatWouldWrapAroundTheSurface) {
    const os::Rect whole{0, 0, 32, 32};
    for (int x : {INT32_MAX, INT32_MAX - 16, INT32_MIN})
        EXPECT_EQ(os::BltFast(draw.backBuffer, x, 0, draw.objects[sprite].surface, &whole, 0),
                  os::DDERR_INVALIDRECT);
    EXPECT_EQ(
        os::BltFast(draw.backBuffer, 0, INT32_MAX - 16, draw.objects[sprite].surface, &whole, 0),
        os::DDERR_INVALIDRECT);
    const os::Rect wrapped{INT32_MIN, 0, INT32_MAX, 32};
    EXPECT_EQ(os::Blt(draw.backBuffer, &wrapped, draw.objects[sprite].surface, nullptr, 0, 0),
              os::DDERR_INVALIDRECT);
}

TEST_F(DrawingTest, ASpriteOverBothEdgesIsCutOnBothSides) {
    const int wide = MakePatterned(900, 2);
    Clear();
    DrawObjectOpaque(-50, 10, wide, 0, 0, 900, 2);
    EXPECT_EQ(Back(0, 10), Pattern(50, 0));
    EXPECT_EQ(Back(799, 10), Pattern(849, 0));
}

TEST_F(DrawingTest, TheClipRectangleLimitsDrawing) {
    SetClip(100, 100, 200, 200);
    Clear();
    DrawObjectOpaque(90, 190, sprite, 0, 0, 32, 32);
    EXPECT_EQ(Back(100, 190), Pattern(10, 0));
    EXPECT_EQ(Back(99, 190), 0);
    EXPECT_EQ(Back(100, 199), Pattern(10, 9));
    EXPECT_EQ(Back(100, 200), 0);
}

TEST_F(DrawingTest, KeyPixelsAreSkippedOnlyByTheKeyedDraw) {
    SetObjectColorKey(sprite, 0);  // the key rule on black gives 0; make pixel (0, 0) hold it
    void* bits = nullptr;
    int pitch = 0;
    os::Lock(draw.objects[sprite].surface, &bits, &pitch);
    static_cast<uint16_t*>(bits)[0] = 0;
    os::Unlock(draw.objects[sprite].surface);
    os::Blt(draw.backBuffer, nullptr, nullptr, nullptr, os::DDBLT_COLORFILL, 0x1234);
    DrawObject(10, 10, sprite, 0, 0, 32, 32);
    EXPECT_EQ(Back(10, 10), 0x1234);
    EXPECT_EQ(Back(11, 10), Pattern(1, 0));
    DrawObjectOpaque(10, 10, sprite, 0, 0, 32, 32);
    EXPECT_EQ(Back(10, 10), 0);
}

TEST_F(DrawingTest, CopyScreenCopiesTheTopLeftOfTheBackBuffer) {
    const int room = CreateObject(768, 576, 2);
    Clear();
    DrawObjectOpaque(0, 0, sprite, 0, 0, 32, 32);
    DrawObjectOpaque(736, 544, sprite, 0, 0, 32, 32);
    DrawObjectOpaque(768, 0, sprite, 0, 0, 32, 32);  // outside the copied part
    CopyScreen(room, 0, 0, 768, 576);
    Clear();
    DrawObjectOpaque(0, 0, room, 0, 0, 768, 576);
    EXPECT_EQ(Back(5, 6), Pattern(5, 6));
    EXPECT_EQ(Back(767, 575), Pattern(31, 31));
    EXPECT_EQ(Back(770, 0), 0);
}

TEST_F(DrawingTest, DrawObjectToTargetsAnObjectClippedByTheScreenClip) {
    const int target = CreateObject(64, 64, 2);
    DrawObjectOpaqueTo(target, 8, 8, sprite, 0, 0, 32, 32);
    DrawObjectOpaqueTo(target, 48, 0, sprite, 0, 0, 32, 32);  // past the target: refused
    Clear();
    DrawObjectOpaque(0, 0, target, 0, 0, 64, 64);
    EXPECT_EQ(Back(8, 8), Pattern(0, 0));
    EXPECT_EQ(Back(39, 39), Pattern(31, 31));
    EXPECT_EQ(Back(50, 2), 0);
}

TEST_F(DrawingTest, RefreshPresentsTheBackBufferUnchanged) {
    Clear();
    DrawObjectOpaque(400, 300, sprite, 0, 0, 32, 32);
    Refresh();
    ASSERT_EQ(headless::PresentCount(), 1u);
    const auto& frame = headless::LastPresentedFrame();
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 600);
    EXPECT_EQ(frame.rgb[300 * 800 + 400], BackBufferPixel(400, 300));
    EXPECT_EQ(Back(401, 300), Pattern(1, 0));      // presenting leaves the back buffer alone
    EXPECT_EQ(headless::VerticalBlankWaits(), 0);  // timer pacing excludes the blank wait
    SetVBlankWait(1);
    Refresh();
    EXPECT_EQ(headless::VerticalBlankWaits(), 1);
}

TEST_F(DrawingTest, ALostPresentRestoresAndTheNextFramePresents) {
    os::testing::LoseAllSurfaces();
    Refresh();
    EXPECT_EQ(headless::PresentCount(), 0u);
    EXPECT_FALSE(os::IsLost(draw.backBuffer));
    Refresh();
    EXPECT_EQ(headless::PresentCount(), 1u);
}

TEST_F(DrawingTest, ClearFillsTheWholeBackBufferWhateverTheClip) {
    os::Blt(draw.backBuffer, nullptr, nullptr, nullptr, os::DDBLT_COLORFILL, 0xFFFF);
    SetClip(10, 10, 20, 20);
    Clear();
    EXPECT_EQ(Back(0, 0), 0);
    EXPECT_EQ(Back(799, 599), 0);
}

}  // namespace
