#include <climits>
#include <cstring>

#include "tests/support/engine_fixture.h"

namespace {

using namespace elDraw;

class TextTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
        Clear();
    }
};

constexpr uint32_t kWhite = 0xFFFFFF;

TEST_F(TextTest, PrintDrawsWhiteGlyphsOnADarkBlueBox) {
    Print(10, 10, Sjis("PCのHP=%d").c_str(), 5);
    const uint32_t darkBlue = BackBufferPixel(10, 10);
    EXPECT_EQ(darkBlue, 0x000084u);  // RGB(0, 0, 128) in 5-6-5, expanded again
    // The box: 12 pixels high from (10, 10); find its right end on its top row.
    int right = 10;
    while (right < 800 && BackBufferPixel(right, 10) == darkBlue) ++right;
    EXPECT_GT(right - 10, 40);  // eight characters, one of them double width
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = BackBufferPixel(x, y);
            const bool inBox = x >= 10 && x < right && y >= 10 && y < 22;
            if (inBox) {
                ASSERT_TRUE(p == darkBlue || p == kWhite) << x << "," << y;
                white += p == kWhite;
            } else {
                ASSERT_EQ(p, 0u) << x << "," << y;
            }
        }
    EXPECT_GT(white, 40);
}

TEST_F(TextTest, JapaneseTextDrawsGlyphs) {
    Print(0, 100, "%s", Sjis("あたった！！").c_str());
    int white = 0;
    for (int y = 100; y < 112; ++y)
        for (int x = 0; x < 80; ++x) white += BackBufferPixel(x, y) == kWhite;
    EXPECT_GT(white, 30);
}

TEST_F(TextTest, AnEmptyLineDrawsNothing) {
    Print(50, 50, "%s", "");
    for (int y = 45; y < 70; ++y)
        for (int x = 45; x < 80; ++x) ASSERT_EQ(BackBufferPixel(x, y), 0u);
}

TEST_F(TextTest, TheBackBufferTakesBlitsRightAfterPrint) {
    Print(0, 0, "%d", 1);
    const int n = CreateObject(4, 4, 2);
    os::Blt(draw.objects[n].surface, nullptr, nullptr, nullptr, os::DDBLT_COLORFILL, 0xFFFF);
    DrawObject(300, 300, n, 0, 0, 4, 4);
    EXPECT_EQ(BackBufferPixel(301, 301), kWhite);
}

TEST_F(TextTest, SetFontWithAnotherFaceKeepsThePreviousFaceName) {
    SetFont(0, 20, 0, 1, 0, 0);
    ReleaseFont();
    EXPECT_EQ(Utf8(draw.fontDescription->faceName), "標準明朝");
    EXPECT_EQ(draw.fontDescription->weight, 700);
    SetFont(2, 12, 45, 5, 1, 1);
    ReleaseFont();
    EXPECT_EQ(Utf8(draw.fontDescription->faceName), "標準明朝");
    EXPECT_EQ(draw.fontDescription->escapement, 450);
    EXPECT_EQ(draw.fontDescription->weight, 0);
    EXPECT_EQ(draw.fontDescription->italic, 1);
    EXPECT_EQ(draw.fontDescription->charSet, 128);
}

TEST_F(TextTest, TheAngleIsKeptInTenthsOfADegree) {
    struct Case {
        int angle, escapement;
    };
    // Turns too large for tenths in 32 bits lose whole circles: INT_MAX degrees are 127 more
    // than a whole number of circles.
    const Case cases[] = {{45, 450},       {-90, -900},     {400, 4000}, {214748364, 2147483640},
                          {INT_MAX, 1270}, {INT_MIN, -1280}};
    for (const Case& c : cases) {
        SetFont(1, 12, c.angle, 0, 0, 0);
        PutText(400, 300, "A");
        ReleaseFont();
        EXPECT_EQ(draw.fontDescription->escapement, c.escapement) << c.angle;
    }
}

TEST_F(TextTest, AMissingTextOrFaceNameDrawsNothing) {
    SetFont(1, 12, 0, 0, 0, 0);
    SetTextColor(kWhite, 0x800000, 0);
    PutText(10, 10, nullptr);
    ReleaseFont();
    Print(10, 30, nullptr);
    PrintText(10, 50, nullptr);
    SetFontByName(nullptr, 12, 0, 0, 0, 0);
    EXPECT_EQ(draw.textDC, nullptr);
    EXPECT_EQ(Utf8(draw.fontDescription->faceName), "標準ゴシック");
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(BackBufferPixel(x, y), 0u) << x << "," << y;
}

TEST_F(TextTest, TransparentTextLeavesTheBackgroundAlone) {
    os::Blt(draw.backBuffer, nullptr, nullptr, nullptr, os::DDBLT_COLORFILL, 0x07E0);
    SetFont(1, 12, 0, 0, 0, 0);
    SetTextColor(0x0000FF, 0, 1);
    PutText(0, 0, "MMMM");
    ReleaseFont();
    int red = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t p = BackBufferPixel(x, y);
            ASSERT_TRUE(p == 0xFF0000 || p == BackBufferPixel(700, 500));
            red += p == 0xFF0000;
        }
    EXPECT_GT(red, 20);
}

TEST_F(TextTest, ALineLongerThanTheBufferIsCut) {
    std::string longLine(600, 'W');
    Print(0, 200, "%s", longLine.c_str());
    EXPECT_EQ(BackBufferPixel(799, 200), BackBufferPixel(10, 200));  // it still reaches the edge
}

TEST_F(TextTest, FontListHoldsTheInstalledJapaneseFaces) {
    ASSERT_GT(draw.fontCount, 0);
    bool gothic = false;
    for (int i = 0; i < draw.fontCount; ++i) {
        if (Utf8(draw.fontList[i].face).find("IPAGothic") != std::string::npos) {
            gothic = true;
            EXPECT_EQ(draw.fontList[i].kind, 1);
            EXPECT_EQ(draw.fontList[i].charSet, 128);
        }
    }
    EXPECT_TRUE(gothic);
    for (int i = draw.fontCount; i < 200; ++i) EXPECT_EQ(draw.fontList[i].kind, -1);
}

}  // namespace
