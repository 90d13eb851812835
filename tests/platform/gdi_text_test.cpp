// Measuring text and rectangle text on a drawing context, with the 12-pixel Gothic face.
#include <cstring>
#include <memory>
#include <string>

#include "platform/gdi.h"
#include "platform/shared/surface.h"
#include "tests/support/engine_fixture.h"

namespace {

class GdiTextTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
        elDraw::Clear();
        font_ = Gothic(-12);
        ASSERT_NE(font_, nullptr);
        ASSERT_EQ(os::GetDC(elDraw::draw.backBuffer, &dc_), os::DD_OK);
        previous_ = os::SelectObject(dc_, font_);
        os::SetTextColor(dc_, 0xFFFFFF);
        os::SetBkColor(dc_, 0x800000);
        os::SetBkMode(dc_, os::OPAQUE);
    }
    void TearDown() override {
        os::SelectObject(dc_, previous_);
        os::ReleaseDC(elDraw::draw.backBuffer, dc_);
        os::DeleteObject(font_);
        EngineTest::TearDown();
    }
    // Height > 0 asks for that cell height, < 0 for that em height (as in a font description).
    static os::GdiFont* Gothic(int height) {
        os::LogFont f;
        f.height = height;
        f.weight = 400;
        f.charSet = 128;
        std::strcpy(f.faceName, Sjis("標準ゴシック").c_str());
        return os::CreateFontIndirect(f);
    }
    os::Size Extent(const std::string& sjis) {
        os::Size size{-1, -1};
        EXPECT_TRUE(
            os::GetTextExtentPoint32(dc_, sjis.data(), static_cast<int>(sjis.size()), &size));
        return size;
    }
    // DT_CALCRECT of the text in a box `width` wide at (10, 20): the height, and the box after.
    int Measure(const std::string& sjis, int width, uint32_t format, os::Rect* box) {
        *box = os::Rect{10, 20, 10 + width, 500};
        return os::DrawText(dc_, sjis.c_str(), -1, box, format | os::DT_CALCRECT);
    }
    uint32_t Pixel(int x, int y) { return os::GetPixel(dc_, x, y); }

    os::DeviceContext* dc_ = nullptr;
    os::GdiFont* font_ = nullptr;
    os::GdiFont* previous_ = nullptr;
};

constexpr uint32_t kDarkBlue = 0x840000;  // RGB(0, 0, 128) as the 16-bit surface gives it back
// The fixture's font has a 12-pixel em: full-width characters 12 wide, half-width ones 6, and
// the face's cell (its Windows ascent and descent) 13 high.
constexpr int kCell = 13;

TEST(LeadBytes, CodePage932) {
    struct Case {
        uint8_t byte;
        bool lead;
    };
    const Case cases[] = {{0x00, false}, {0x41, false}, {0x80, false}, {0x81, true},
                          {0x9F, true},  {0xA0, false}, {0xB1, false}, {0xDF, false},
                          {0xE0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false}};
    for (const Case& c : cases) EXPECT_EQ(os::IsDBCSLeadByte(c.byte), c.lead) << int{c.byte};
}

TEST_F(GdiTextTest, ExtentsAreTheFacesOwnAdvances) {
    struct Case {
        int fontHeight;
        const char* utf8;
        int width, height;
    };
    const Case cases[] = {
        {-12, "あ", 12, 13},
        {-12, "A", 6, 13},
        {-12, "。", 12, 13},
        {-12, " ", 6, 13},
        {-12, "　", 12, 13},
        {-12, "", 0, 13},
        {-12, "PCのHP", 36, 13},
        {-12, "ｱ", 6, 13},
        // A 12-pixel cell holds an em of 11 pixels of this face; its half-width characters
        // still take 6.
        {12, "あ", 11, 12},
        {12, "A", 6, 12},
        {12, "PCのHP", 35, 12},
        {24, "あ", 22, 24},
        {24, "A", 11, 24},
        {-24, "あ", 24, 26},
        {-24, "A", 12, 26},
    };
    for (const Case& c : cases) {
        os::GdiFont* font = Gothic(c.fontHeight);
        ASSERT_NE(font, nullptr);
        os::SelectObject(dc_, font);
        const os::Size size = Extent(Sjis(c.utf8));
        EXPECT_EQ(size.cx, c.width) << c.utf8 << " at " << c.fontHeight;
        EXPECT_EQ(size.cy, c.height) << c.utf8 << " at " << c.fontHeight;
        os::SelectObject(dc_, font_);
        os::DeleteObject(font);
    }
}

TEST_F(GdiTextTest, ExtentOfARunIsTheSumOfItsCharacters) {
    const std::string text = Sjis("ミルテラ！ Go");
    int sum = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = os::IsDBCSLeadByte(static_cast<uint8_t>(text[i])) ? 2 : 1;
        sum += Extent(text.substr(i, n)).cx;
        i += n;
    }
    EXPECT_EQ(Extent(text).cx, sum);
}

TEST_F(GdiTextTest, ALoneLeadByteIsMeasuredAsOneCharacter) {
    const std::string lone = "A\x82";
    const os::Size size = Extent(lone);
    EXPECT_GT(size.cx, 6);
    EXPECT_EQ(size.cx, Extent("A").cx + Extent("\x82").cx);
}

TEST_F(GdiTextTest, ExtentRefusesBadArguments) {
    os::Size size;
    EXPECT_FALSE(os::GetTextExtentPoint32(nullptr, "A", 1, &size));
    EXPECT_FALSE(os::GetTextExtentPoint32(dc_, "A", -1, &size));
    EXPECT_FALSE(os::GetTextExtentPoint32(dc_, "A", 1, nullptr));
}

TEST_F(GdiTextTest, LinesBreakAtSpacesAndBetweenJapaneseCharacters) {
    struct Case {
        const char* utf8;
        int width;
        int lines;
        int extent;  // right - left after DT_CALCRECT
    };
    const Case cases[] = {
        {"ABC DEF", 42, 1, 42},               // fits exactly
        {"ABC DEF", 41, 2, 18},               // the space hangs at the break
        {"ABC DEF GHI", 42, 2, 42},           // two words, then one
        {"ABCDEFGH", 12, 1, 48},              // one word wider than the box stays whole
        {"AB CDEFGH IJ", 24, 3, 36},          // ... on a line of its own
        {"あいうえお", 30, 3, 24},            // between any two Japanese characters
        {"あいう", 36, 1, 36},                //
        {"あい。", 24, 2, 24},                // "。" never starts a line: "い" goes down with it
        {"あいう、え", 36, 2, 36},            // "う、" go down together
        {"ミルテラ　です", 48, 2, 48},        // no break before the full-width space
        {"PCのHP", 24, 2, 24},                // Latin meets Japanese: a break on either side
        {"ｱｲｳｴｵ", 12, 3, 12},                 // single-byte katakana break like the others
        {"あいうえおかきくけこ", 0, 10, 12},  // a box narrower than anything: one each
    };
    for (const Case& c : cases) {
        os::Rect box;
        EXPECT_EQ(Measure(Sjis(c.utf8), c.width, os::DT_WORDBREAK, &box), c.lines * kCell)
            << c.utf8 << " in " << c.width;
        EXPECT_EQ(box.right - box.left, c.extent) << c.utf8 << " in " << c.width;
        EXPECT_EQ(box.bottom - box.top, c.lines * kCell) << c.utf8;
    }
}

TEST_F(GdiTextTest, LineFeedsAndCarriageReturnsEndLines) {
    struct Case {
        const char* text;
        int lines;
    };
    const Case cases[] = {{"", 0},           {"A", 1},        {"A\n", 1},     {"\n", 1},
                          {"A\nB", 2},       {"A\r\nB", 2},   {"A\rB", 2},    {"A\n\nB", 3},
                          {"A\r\n\r\nB", 3}, {"\n\n\n", 3},   {"A\n\rB", 2},  {"A\r\rB", 3},
                          {"A\n\r\n\rB", 3}, {"A\r\n\rB", 3}, {"A\n\r\rB", 3}};
    for (const Case& c : cases) {
        os::Rect box;
        EXPECT_EQ(Measure(c.text, 100, os::DT_WORDBREAK, &box), c.lines * kCell) << c.text;
        EXPECT_EQ(Measure(c.text, 100, 0, &box), c.lines * kCell) << c.text;
    }
}

TEST_F(GdiTextTest, WithoutWordBreakOnlyLineFeedsEndLines) {
    os::Rect box;
    EXPECT_EQ(Measure("ABC DEF GHI", 12, 0, &box), kCell);
    EXPECT_EQ(box.right - box.left, 66);
    EXPECT_EQ(Measure(Sjis("あいう\nえ"), 12, 0, &box), 2 * kCell);
    EXPECT_EQ(box.right - box.left, 36);
}

TEST_F(GdiTextTest, MeasuringDrawsNothing) {
    os::Rect box{0, 0, 100, 100};
    os::DrawText(dc_, "ABC", -1, &box, os::DT_CALCRECT);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(Pixel(x, y), 0u);
}

TEST_F(GdiTextTest, LinesAreAlignedLeftCentredOrRight) {
    struct Case {
        uint32_t format;
        int boxLeft;  // of the opaque cell of "AB" (12 wide) in [100, 200)
    };
    const Case cases[] = {{os::DT_LEFT, 100}, {os::DT_CENTER, 144}, {os::DT_RIGHT, 188}};
    for (const Case& c : cases) {
        elDraw::Clear();
        os::Rect box{100, 50, 200, 90};
        EXPECT_EQ(os::DrawText(dc_, "AB\nAB", -1, &box, c.format | os::DT_WORDBREAK), 2 * kCell);
        for (int row : {50, 50 + kCell - 1, 50 + kCell, 50 + 2 * kCell - 1}) {
            EXPECT_EQ(Pixel(c.boxLeft - 1, row), 0u) << c.format << " row " << row;
            EXPECT_NE(Pixel(c.boxLeft, row), 0u) << c.format << " row " << row;
            EXPECT_NE(Pixel(c.boxLeft + 11, row), 0u) << c.format << " row " << row;
            EXPECT_EQ(Pixel(c.boxLeft + 12, row), 0u) << c.format << " row " << row;
        }
        EXPECT_EQ(Pixel(c.boxLeft, 50 + 2 * kCell), 0u);
    }
}

TEST_F(GdiTextTest, SpacesHangingAtABreakAreNotSetForAlignment) {
    os::Rect box{100, 50, 140, 90};  // "ABC " then "DEF": the first line is 18 wide when right-set
    os::DrawText(dc_, "ABC DEF", -1, &box, os::DT_RIGHT | os::DT_WORDBREAK);
    EXPECT_EQ(Pixel(121, 50), 0u);
    EXPECT_EQ(Pixel(122, 50), kDarkBlue);
    EXPECT_EQ(Pixel(139, 50), kDarkBlue);
}

TEST_F(GdiTextTest, TextIsClippedToTheBoxUnlessAskedNotTo) {
    const std::string wide(30, 'W');
    for (const bool clip : {true, false}) {
        elDraw::Clear();
        os::Rect box{100, 50, 130, 56};  // narrower and less high than the text
        os::DrawText(dc_, wide.c_str(), -1, &box, clip ? 0 : os::DT_NOCLIP);
        int outside = 0, inside = 0;
        for (int y = 40; y < 70; ++y)
            for (int x = 90; x < 300; ++x) {
                const bool in = x >= 100 && x < 130 && y >= 50 && y < 56;
                (in ? inside : outside) += Pixel(x, y) != 0;
            }
        EXPECT_EQ(inside, 30 * 6) << clip;  // the opaque cell covers the whole box
        if (clip)
            EXPECT_EQ(outside, 0);
        else
            EXPECT_GT(outside, 180 * kCell - 200);
    }
}

TEST_F(GdiTextTest, BoxesOffTheSurfaceDrawNothingAndStillMeasure) {
    // Each 10 wide, so "AB CD" takes two lines.
    for (const os::Rect start : {os::Rect{-500, -500, -490, -490}, os::Rect{900, 700, 910, 710},
                                 os::Rect{INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX},
                                 os::Rect{INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10}}) {
        os::Rect box = start;
        EXPECT_EQ(os::DrawText(dc_, "AB CD", -1, &box, os::DT_WORDBREAK | os::DT_NOCLIP),
                  2 * kCell);
        box = start;
        EXPECT_EQ(os::DrawText(dc_, "AB CD", -1, &box, os::DT_CALCRECT | os::DT_WORDBREAK),
                  2 * kCell);
    }
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) ASSERT_EQ(Pixel(x, y), 0u);
}

TEST_F(GdiTextTest, ALoneLeadByteAtTheEndIsOneCharacter) {
    // Exactly the bytes and the terminator on the heap, so a read past them is caught.
    const auto text = std::make_unique<char[]>(3);
    text[0] = 'A';
    text[1] = '\x82';
    text[2] = '\0';
    os::Rect box{0, 0, 100, 100};
    EXPECT_EQ(os::DrawText(dc_, text.get(), -1, &box, os::DT_CALCRECT | os::DT_WORDBREAK), kCell);
    EXPECT_EQ(box.right, Extent("A\x82").cx);
    box = os::Rect{0, 0, 100, 100};
    EXPECT_EQ(os::DrawText(dc_, text.get(), 2, &box, os::DT_WORDBREAK), kCell);
}

TEST_F(GdiTextTest, DrawTextRefusesMissingArguments) {
    os::Rect box{0, 0, 10, 10};
    EXPECT_EQ(os::DrawText(nullptr, "A", -1, &box, 0), 0);
    EXPECT_EQ(os::DrawText(dc_, nullptr, -1, &box, 0), 0);
    EXPECT_EQ(os::DrawText(dc_, "A", -1, nullptr, 0), 0);
}

}  // namespace
