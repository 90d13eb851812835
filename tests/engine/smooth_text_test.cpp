// Smooth text: the reduction of a double-size segment with soft edges, and blocks set line by
// line through it.
#include <climits>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/shared/surface.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elDraw;

// Raw pixels of a locked surface.
class Locked {
  public:
    explicit Locked(os::Surface* s) : s_(s) {
        ok_ = os::Lock(s, &bits_, &pitch_) == os::DD_OK;
        os::PixelFormat f;
        os::GetPixelFormat(s, &f);
        bpp_ = static_cast<int>(f.bitCount / 8);
    }
    ~Locked() {
        if (ok_) os::Unlock(s_);
    }
    bool ok() const { return ok_; }
    uint32_t Get(int x, int y) const {
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(bits_) + y * pitch_ + x * bpp_, bpp_);
        return v;
    }
    void Set(int x, int y, uint32_t v) {
        std::memcpy(static_cast<uint8_t*>(bits_) + y * pitch_ + x * bpp_, &v, bpp_);
    }

  private:
    os::Surface* s_;
    void* bits_ = nullptr;
    int pitch_ = 0, bpp_ = 2;
    bool ok_ = false;
};

void Fill(int object, uint32_t pixel) {
    os::Blt(object < 0 ? draw.backBuffer : draw.objects[object].surface, nullptr, nullptr, nullptr,
            os::DDBLT_COLORFILL, pixel);
}

struct Components {
    uint32_t r, g, b;
    bool operator==(const Components&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Components& c) {
        return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

class SmoothTextTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (bitsPerPixel() == 32) os::SetCurrentPixelFormat(32);
        OpenDisplay();
        draw.spriteFontHeight = 0;
        draw.boxCount = draw.revealedCount = 0;
        Clear();
    }
    void TearDown() override {
        ReleaseFont();
        EngineTest::TearDown();
        os::SetCurrentPixelFormat(os::DesktopBitsPerPixel());
    }

  public:
    virtual int bitsPerPixel() const { return 16; }

    // Components in the reduction's units: 5 bits at 16 bits per pixel, 8 at 32.
    Components Split(uint32_t p) const {
        const bool sixteen = bitsPerPixel() == 16;
        const uint32_t top = sixteen ? 31 : 255;
        const int16_t* shift = sixteen ? draw.pixelFormat.shift5 : draw.pixelFormat.shift;
        return {(p >> shift[0]) & top, (p >> shift[1]) & top, (p >> shift[2]) & top};
    }
    uint32_t Join(Components c) const {
        const int16_t* shift =
            bitsPerPixel() == 16 ? draw.pixelFormat.shift5 : draw.pixelFormat.shift;
        return (c.r << shift[0]) | (c.g << shift[1]) | (c.b << shift[2]);
    }
    uint32_t Top() const { return bitsPerPixel() == 16 ? 31 : 255; }

  protected:
    // A large Gothic sprite font: its em 24 pixels, so on the screen full-width characters
    // take 12 and a cell of 26 takes 13.
    static void LargeGothic() {
        SetSpriteFont(1, -12);
        SetTextColor(0xFFFFFF, 0x0000FF, 1);
    }
};

class SmoothLine32Test : public SmoothTextTest {
  public:
    int bitsPerPixel() const override { return 32; }
};

// Source pixels at double size over a back buffer of a quarter red, half green and an eighth
// blue; `lone` is what a white pixel alone in its neighbourhood becomes, `pair` a red and a blue
// one together.
void RunReduction(const SmoothTextTest* t, Components lone, Components pair) {
    const uint32_t top = t->Top();
    const Components under{top / 4, top / 2, top / 8};
    Fill(-1, t->Join(under));
    Fill(kFontSprite, 0);
    Fill(kFontBufferSprite, 0);
    {
        Locked buffer(draw.objects[kFontBufferSprite].surface);
        ASSERT_TRUE(buffer.ok());
        buffer.Set(2, 2, t->Join({top, top, top}));  // alone in its neighbourhood
        buffer.Set(9, 3, t->Join({top, 0, 0}));      // two pixels around (10, 2)
        buffer.Set(10, 2, t->Join({0, 0, top}));
        for (int y = 5; y <= 7; ++y)
            for (int x = 13; x <= 15; ++x) buffer.Set(x, y, t->Join({top, top, top}));
        buffer.Set(16, 2, t->Join({top, top, top}));  // just past the segment's last column
    }
    EXPECT_EQ(SmoothLine(100, 50, 16, 8), 1);
    struct Case {
        int ox, oy;
        bool written;
        Components value;
    };
    const Case cases[] = {
        {1, 1, true, lone},
        {5, 1, true, pair},
        {7, 3, true, {top, top, top}},  // a covered neighbourhood saturates
        {0, 0, false, {}},              // nothing lit around (0, 0)
        {0, 1, false, {}},              // (2, 2) is not a neighbour of (0, 2)
        {1, 0, false, {}},              // ... nor of (2, 0)
        {7, 1, false, {}},              // (16, 2) lies outside the 16-column segment
        {8, 1, false, {}},              // the output is 8 wide
        {1, 4, false, {}},              // and 4 high
    };
    Locked font(draw.objects[kFontSprite].surface);
    ASSERT_TRUE(font.ok());
    for (const Case& c : cases) {
        const uint32_t p = font.Get(100 + c.ox, 50 + c.oy);
        if (!c.written) {
            EXPECT_EQ(p, 0u) << c.ox << "," << c.oy;
            continue;
        }
        EXPECT_EQ(t->Split(p), c.value) << c.ox << "," << c.oy;
    }
}

// (S + M + (8 - n) x B) / 8 per component, M the largest component value.
TEST_F(SmoothTextTest, ReductionCountsLitNeighboursAndBlendsTheEdgesWithTheBackBuffer) {
    // B = (7, 15, 3) of 31: (31 + 31 + 7 x 7) / 8 = 13, (62 + 105) / 8 = 20, (62 + 21) / 8 = 10;
    // (62 + 6 x 7) / 8 = 13, (31 + 90) / 8 = 15, (62 + 18) / 8 = 10.
    RunReduction(this, {13, 20, 10}, {13, 15, 10});
}

TEST_F(SmoothLine32Test, ReductionAtThirtyTwoBitsUsesWholeBytes) {
    ASSERT_EQ(draw.backBuffer->bytesPerPixel, 4);
    // B = (63, 127, 31) of 255.
    RunReduction(this, {118, 174, 90}, {111, 127, 87});
}

TEST_F(SmoothTextTest, ReductionIsClippedAndTheSourceFollowsAtTwiceTheAmount) {
    Fill(kFontSprite, 0);
    Fill(kFontBufferSprite, 0);
    {
        Locked buffer(draw.objects[kFontBufferSprite].surface);
        buffer.Set(2, 2, Join({Top(), Top(), Top()}));
    }
    SetClip(101, 51, 800, 600);
    EXPECT_EQ(SmoothLine(100, 50, 16, 8), 1);
    {
        Locked font(draw.objects[kFontSprite].surface);
        EXPECT_NE(font.Get(101, 51), 0u);  // still the reduction of (2, 2)
        EXPECT_EQ(font.Get(100, 51), 0u);
        EXPECT_EQ(font.Get(101, 50), 0u);
    }
    // Wholly outside, or of no size: nothing to do.
    for (const auto& [x, y, w, h] : {std::tuple{0, 0, 16, 8}, std::tuple{900, 50, 16, 8},
                                     std::tuple{100, 50, 0, 8}, std::tuple{100, 50, -16, 8}}) {
        EXPECT_EQ(SmoothLine(x, y, w, h), 1);
    }
    Locked font(draw.objects[kFontSprite].surface);
    EXPECT_EQ(font.Get(0, 0), 0u);
}

TEST_F(SmoothTextTest, ASegmentWhoseSurfacesCannotBeLockedIsSkipped) {
    Fill(kFontSprite, 0);
    Fill(kFontBufferSprite, 0xFFFF);
    for (int failing = 0; failing < 3; ++failing) {
        int locks = 0;
        os::testing::SetFaultHook(
            [&](const char* op) { return std::strcmp(op, "Lock") == 0 && locks++ == failing; });
        EXPECT_EQ(SmoothLine(0, 0, 16, 8), 0) << failing;
        os::testing::SetFaultHook(nullptr);
        // Whatever was locked before the failure is unlocked again.
        for (os::Surface* s : {draw.objects[kFontBufferSprite].surface,
                               draw.objects[kFontSprite].surface, draw.backBuffer}) {
            Locked again(s);
            EXPECT_TRUE(again.ok()) << failing;
        }
        Locked font(draw.objects[kFontSprite].surface);
        EXPECT_EQ(font.Get(1, 1), 0u);
    }
}

TEST_F(SmoothTextTest, PrintSmoothSetsLinesWithSoftEdgesAndHangingPunctuation) {
    LargeGothic();
    PrintSmooth(100, 50, 137, 300, Sjis("あいう。え").c_str(), 0);
    ReleaseSpriteFont();
    const std::vector<os::Rect> boxes(draw.characterBoxes + 1, draw.characterBoxes + draw.boxCount);
    const int expected[][4] = {
        {100, 50, 112, 63}, {112, 50, 124, 63}, {124, 50, 136, 63}, {100, 63, 112, 76}};
    ASSERT_EQ(boxes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[i].left, expected[i][0]) << i;
        EXPECT_EQ(boxes[i].top, expected[i][1]) << i;
        EXPECT_EQ(boxes[i].right, expected[i][2]) << i;
        EXPECT_EQ(boxes[i].bottom, expected[i][3]) << i;
    }
    const os::Rect& whole = draw.characterBoxes[0];
    EXPECT_EQ((std::vector<int>{whole.left, whole.top, whole.right, whole.bottom}),
              (std::vector<int>{100, 50, 148, 76}));
    int white = 0, soft = 0, hanging = 0, outside = 0;
    for (int y = 40; y < 90; ++y)
        for (int x = 90; x < 160; ++x) {
            const uint32_t p = BackBufferPixel(x, y);
            const bool in = x >= 100 && x < 148 && y >= 50 && y < 76;
            if (p == 0) continue;
            // Full strength: every component at its top (green keeps 5 of its 6 bits).
            const bool full = (p >> 16) >= 0xF0 && ((p >> 8) & 0xFF) >= 0xF0 && (p & 0xFF) >= 0xF0;
            outside += !in;
            white += full;
            soft += !full;
            hanging += x >= 136 && y < 63;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(white, 5);
    EXPECT_GT(soft, 100);
    EXPECT_GT(hanging, 3);
}

TEST_F(SmoothTextTest, StyleBitsWidenTheBoxesAtHalfTheDoubleSize) {
    struct Case {
        uint16_t style;
        int width, height;  // of a full-width character on the screen
    };
    // At double size: 24 x 26, the shadow adds 2 to both, wide 1 across, tall 1 down.
    const Case cases[] = {{0, 12, 13},     {0x100, 13, 14}, {0x200, 12, 13},
                          {0x400, 12, 13}, {0x300, 13, 14}, {0x700, 13, 14}};
    for (const Case& c : cases) {
        Clear();
        LargeGothic();
        PrintSmooth(100, 50, 400, 300, Sjis("ああ").c_str(), c.style);
        ReleaseSpriteFont();
        ASSERT_EQ(draw.boxCount, 3);
        EXPECT_EQ(draw.characterBoxes[1].right - draw.characterBoxes[1].left, c.width) << c.style;
        EXPECT_EQ(draw.characterBoxes[1].bottom - draw.characterBoxes[1].top, c.height) << c.style;
        EXPECT_EQ(draw.characterBoxes[2].left, 100 + c.width) << c.style;
    }
    // The shadow, two double-size pixels right and down, shows in the background colour.
    Clear();
    LargeGothic();
    PrintSmooth(100, 50, 400, 300, Sjis("あ").c_str(), kTextShadow);
    ReleaseSpriteFont();
    int reddish = 0;
    for (int y = 50; y < 66; ++y)
        for (int x = 100; x < 116; ++x) {
            const uint32_t p = BackBufferPixel(x, y);
            reddish += (p >> 16) > 0x80 && (p & 0xFF) < 0x40;
        }
    EXPECT_GT(reddish, 5);
}

TEST_F(SmoothTextTest, ASegmentIsCutAtTheBottomLimit) {
    LargeGothic();
    PrintSmooth(100, 50, 400, 56, Sjis("あい").c_str(), 0);
    ReleaseSpriteFont();
    EXPECT_EQ(draw.characterBoxes[0].bottom, 56);
    int above = 0, below = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 90; x < 140; ++x) (y < 56 ? above : below) += BackBufferPixel(x, y) != 0;
    EXPECT_GT(above, 10);
    EXPECT_EQ(below, 0);
}

TEST_F(SmoothTextTest, ABlockTooNarrowForAnyCharacterEndsAboveTheBottomLimit) {
    struct Case {
        int bottom, reached;
    };
    // Each line puts "あ" back and reduces nothing; the last line reaches the bottom limit.
    for (const Case& c : {Case{100, 100}, Case{INT_MAX, INT_MAX}}) {
        LargeGothic();
        PrintSmooth(100, 50, 105, c.bottom, Sjis("あい").c_str(), 0);
        ReleaseSpriteFont();
        EXPECT_EQ(draw.boxCount, 1);
        EXPECT_EQ(draw.characterBoxes[0].right, 100);
        EXPECT_EQ(draw.characterBoxes[0].bottom, c.reached);
    }
}

TEST_F(SmoothTextTest, TheSpriteFontsContextIsKeptForItsRelease) {
    LargeGothic();
    EXPECT_EQ(draw.spriteFontHeight, -24);
    EXPECT_EQ(draw.textSurface, draw.objects[kFontBufferSprite].surface);
    PrintSmooth(100, 50, 400, 300, "AB", 0);
    EXPECT_EQ(draw.textSurface, draw.objects[kFontBufferSprite].surface);
    ReleaseSpriteFont();
    EXPECT_EQ(draw.textDC, nullptr);
    Locked buffer(draw.objects[kFontBufferSprite].surface);
    EXPECT_TRUE(buffer.ok());
}

TEST_F(SmoothTextTest, PrintSmoothLeavesAnyOtherContextAsItFoundIt) {
    SetSpriteFont(1, -12);
    ReleaseSpriteFont();
    SetTextColor(0xFFFFFF, 0, 1);
    PrintSmooth(100, 50, 400, 300, "AB", 0);  // no context taken: none left taken
    EXPECT_EQ(draw.textDC, nullptr);
    SetFont(1, 12, 0, 0, 0, 0);  // the back buffer's: given back to the caller
    PrintSmooth(100, 100, 400, 300, "AB", 0);
    EXPECT_EQ(draw.textSurface, draw.backBuffer);
    ReleaseFont();
    int first = 0, second = 0;
    for (int y = 40; y < 130; ++y)
        for (int x = 90; x < 140; ++x) (y < 80 ? first : second) += BackBufferPixel(x, y) != 0;
    EXPECT_GT(first, 10);
    EXPECT_GT(second, 10);  // the back buffer could be locked for the reduction
}

TEST_F(SmoothTextTest, PrepareSmoothLeavesTheRevealToTypeText) {
    LargeGothic();
    PrepareSmooth(100, 50, 400, 300, "AB", 0);
    ReleaseSpriteFont();
    for (int y = 40; y < 80; ++y)
        for (int x = 90; x < 140; ++x) ASSERT_EQ(BackBufferPixel(x, y), 0u);
    EXPECT_EQ(TypeText(0.0f), 1);
    int lit = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 90; x < 140; ++x) lit += BackBufferPixel(x, y) != 0;
    EXPECT_GT(lit, 10);
}

TEST_F(SmoothTextTest, SpriteFontByNameTakesTheListedCharacterSet) {
    ASSERT_GT(draw.fontCount, 0);
    SetSpriteFontByName(draw.fontList[0].face, 8);
    EXPECT_STREQ(draw.fontDescription->faceName, draw.fontList[0].face);
    EXPECT_EQ(draw.fontDescription->charSet, draw.fontList[0].charSet);
    EXPECT_EQ(draw.fontDescription->height, 16);
    EXPECT_EQ(draw.fontDescription->weight, 400);
    ReleaseSpriteFont();
    SetSpriteFontByName("no such face", 8);
    EXPECT_EQ(draw.fontDescription->charSet, 128);
    ReleaseSpriteFont();
}

}  // namespace
