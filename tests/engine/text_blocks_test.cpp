// Text blocks: wrapping with hanging punctuation, line feeds, the bottom limit, the character
// boxes, the style strokes, the colour rule, the reveal, and rectangle text.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared/surface.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elDraw;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;  // 0x0000FF as a COLORREF
// The blocks here are set in the Gothic face at a 12-pixel em: full-width characters 12 wide,
// half-width ones 6, in a 13-pixel cell.
constexpr int kCell = 13;

// A surface's pixels as 0x00RRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    // Pixels that are not black inside [x0, x1) x [y0, y1).
    int Lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y) != 0;
        return n;
    }
    // The lit pixels' bounding box; empty (x0 >= x1) when there are none.
    os::Rect LitBounds() const {
        os::Rect b{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != 0)
                    b = os::Rect{std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                                 std::max(b.bottom, y + 1)};
        return b;
    }
};

Picture Capture(os::Surface* s) {
    Picture p;
    void* bits = nullptr;
    int pitch = 0;
    if (os::Lock(s, &bits, &pitch) != os::DD_OK) return p;
    os::GetSurfaceDesc(s, &p.width, &p.height);
    os::PixelFormat format;
    os::GetPixelFormat(s, &format);
    const int bpp = static_cast<int>(format.bitCount / 8);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, static_cast<uint8_t*>(bits) + y * pitch + x * bpp, bpp);
            const uint32_t c = os::PixelToColor(v, bpp);
            p.rgb.push_back(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
        }
    os::Unlock(s);
    return p;
}

// A rectangle that compares and prints.
struct Box {
    int left, top, right, bottom;
    Box(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    Box(const os::Rect& r) : Box(r.left, r.top, r.right, r.bottom) {}  // NOLINT: implicit
    bool operator==(const Box&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Box& r) {
        return o << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
    }
};

std::vector<Box> Boxes() {
    return std::vector<Box>(draw.characterBoxes + 1, draw.characterBoxes + draw.boxCount);
}

class TextBlockTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
        draw.spriteFontHeight = 0;
        draw.boxCount = draw.revealedCount = 0;
        draw.revealTimer = 0;
        Clear();
    }
    void TearDown() override {
        ReleaseFont();
        EngineTest::TearDown();
    }
    // White text, a red shadow colour.
    static void Gothic() {
        SetFont(1, -12, 0, 0, 0, 0);
        SetTextColor(kWhite, 0x0000FF, 1);
    }
    static void Block(int x, int y, int right, int bottom, const std::string& text,
                      uint16_t style = 0) {
        Gothic();
        PrintBlock(x, y, right, bottom, text.c_str(), style);
        ReleaseFont();
    }
    static Picture Screen() { return Capture(draw.backBuffer); }
};

TEST_F(TextBlockTest, WrapsAtTheRightLimitWithPunctuationHangingPastIt) {
    Block(100, 50, 136, 300, Sjis("あいう。えおか、き"));
    const std::vector<Box> expected = {
        {100, 50, 112, 63}, {112, 50, 124, 63}, {124, 50, 136, 63},  // あいう, "。" hangs
        {100, 63, 112, 76}, {112, 63, 124, 76}, {124, 63, 136, 76},  // えおか, "、" hangs
        {100, 76, 112, 89}};                                         // き
    EXPECT_EQ(Boxes(), expected);
    EXPECT_EQ(Box(draw.characterBoxes[0]), Box(100, 50, 148, 89));
    const Picture p = Screen();
    EXPECT_GT(p.Lit(136, 50, 148, 63), 3);  // "。" past the limit on the first line
    EXPECT_GT(p.Lit(136, 63, 148, 76), 1);  // "、" (a few pixels) on the second
    EXPECT_EQ(p.Lit(112, 76, 148, 89), 0);  // the last line holds き alone
    const os::Rect lit = p.LitBounds();
    EXPECT_GE(lit.left, 100);
    EXPECT_LE(lit.right, 148);
    EXPECT_LE(lit.bottom, 89);
}

TEST_F(TextBlockTest, EveryLineEndCharacterHangsAndNoOtherDoes) {
    struct Case {
        const char* utf8;
        bool hangs;
    };
    const Case cases[] = {
        {"、", true},  {"。", true}, {"，", true}, {"．", true},  {"・", true},  {"…", true},
        {"‥", true},   {"”", true},  {"’", true},  {"（", true},  {"」", true},  {",", true},
        {".", true},   {"　", true}, {" ", true},  {"）", false}, {"「", false}, {"“", false},
        {"ー", false}, {"-", false}, {"A", false}, {"!", false},  {"､", false},  {"｡", false},
    };
    for (const Case& c : cases) {
        const std::string last = Sjis(c.utf8);
        // A limit one pixel short of the character after "あい".
        const int width = last.size() == 2 ? 12 : 6;
        Block(100, 50, 124 + width - 1, 300, Sjis("あい") + last);
        EXPECT_EQ(draw.boxCount, c.hangs ? 3 : 4) << c.utf8;
        EXPECT_EQ(Box(draw.characterBoxes[0]),
                  c.hangs ? Box(100, 50, 124 + width, 63) : Box(100, 50, 124, 63 + kCell))
            << c.utf8;
    }
}

TEST_F(TextBlockTest, AnOrdinaryCharacterPastTheLimitGoesToTheNextLine) {
    Block(100, 50, 136, 300, Sjis("あいうえ"));
    ASSERT_EQ(draw.boxCount, 5);
    EXPECT_EQ(Box(draw.characterBoxes[4]), Box(100, 63, 112, 76));
    EXPECT_EQ(Box(draw.characterBoxes[0]), Box(100, 50, 136, 76));
    EXPECT_EQ(Screen().Lit(136, 40, 200, 100), 0);
}

TEST_F(TextBlockTest, ALineFeedStartsANewLineAndHasNoBox) {
    struct Case {
        int spriteHeight;
        uint16_t style;
        int secondTop;  // the line height is the largest of the style's plus the sprite font
                        // height and the characters' heights
    };
    for (const Case& c : {Case{0, 0, 63}, Case{0, 20, 70}, Case{10, 6, 66}}) {
        draw.spriteFontHeight = c.spriteHeight;
        Block(100, 50, 400, 300, Sjis("あ\nい"), c.style);
        const std::vector<Box> expected = {{100, 50, 112, 63},
                                           {100, c.secondTop, 112, c.secondTop + kCell}};
        EXPECT_EQ(Boxes(), expected) << c.style;
    }
}

TEST_F(TextBlockTest, TheBottomLimitStopsTheBlock) {
    Block(100, 50, 136, 85, Sjis("あいうえおかきくけこ"));
    // A third line would start at 76 and reach 89, past 85.
    EXPECT_EQ(draw.boxCount, 7);
    EXPECT_EQ(Box(draw.characterBoxes[6]), Box(124, 63, 136, 76));
    EXPECT_EQ(draw.characterBoxes[0].bottom, 76);
    EXPECT_EQ(Screen().Lit(0, 76, 800, 600), 0);
}

TEST_F(TextBlockTest, ABlockNarrowerThanItsFirstCharacterDrawsNothing) {
    Block(100, 50, 105, 500, Sjis("あい"));
    EXPECT_EQ(draw.boxCount, 1);
    EXPECT_EQ(Box(draw.characterBoxes[0]), Box(100, 50, 100, 50));
    EXPECT_EQ(Screen().LitBounds().left, 800);
}

TEST_F(TextBlockTest, EntryZeroCoversExactlyTheCharactersOfAShortBlock) {
    Block(10, 20, 400, 300, "AB");
    const std::vector<Box> expected = {{10, 20, 16, 33}, {16, 20, 22, 33}};
    EXPECT_EQ(Boxes(), expected);
    EXPECT_EQ(Box(draw.characterBoxes[0]), Box(10, 20, 22, 33));
    const os::Rect lit = Screen().LitBounds();
    EXPECT_GE(lit.left, 10);
    EXPECT_GE(lit.top, 20);
    EXPECT_LE(lit.right, 22);
    EXPECT_LE(lit.bottom, 33);
    EXPECT_LT(lit.left, lit.right);
}

TEST_F(TextBlockTest, ShadowWideAndTallStrokesAreOffsetCopies) {
    // The plain character's pixels, relative to its corner.
    Block(200, 100, 400, 300, Sjis("あ"));
    const Picture plain = Screen();
    std::set<std::pair<int, int>> strokes;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (plain.At(200 + x, 100 + y) == kWhite) strokes.insert({x, y});
    ASSERT_GT(strokes.size(), 20u);

    struct Case {
        uint16_t style;
        std::vector<std::pair<int, int>> strokeOffsets;
        bool shadow;
        std::pair<int, int> shadowOffset;
        int boxWidth, boxHeight;
    };
    const std::pair<int, int> o{0, 0}, r{1, 0}, d{0, 1}, rd{1, 1};
    const Case cases[] = {
        {0x100, {o}, true, {1, 1}, 13, 14},           {0x200, {o, r}, false, {}, 13, 13},
        {0x400, {o, d}, false, {}, 12, 14},           {0x600, {o, r, rd, d}, false, {}, 13, 14},
        {0x300, {o, r}, true, {2, 1}, 14, 14},        {0x500, {o, d}, true, {1, 2}, 13, 15},
        {0x700, {o, r, rd, d}, true, {2, 2}, 14, 15},
    };
    for (const Case& c : cases) {
        Clear();
        Block(200, 100, 400, 300, Sjis("あ"), c.style);
        EXPECT_EQ(Box(draw.characterBoxes[1]), Box(200, 100, 200 + c.boxWidth, 100 + c.boxHeight))
            << c.style;
        const Picture p = Screen();
        int wrong = 0;
        for (int y = -2; y < 24; ++y)
            for (int x = -2; x < 24; ++x) {
                bool white = false, red = false;
                for (auto [dx, dy] : c.strokeOffsets) white |= strokes.count({x - dx, y - dy}) > 0;
                if (c.shadow)
                    red = !white &&
                          strokes.count({x - c.shadowOffset.first, y - c.shadowOffset.second}) > 0;
                const uint32_t expected = white ? kWhite : red ? kRed : 0;
                wrong += p.At(200 + x, 100 + y) != expected;
            }
        EXPECT_EQ(wrong, 0) << "style " << std::hex << c.style;
    }
}

TEST_F(TextBlockTest, ColoursTooDarkForTheKeyBecomeDarkGrey) {
    struct Case {
        uint32_t color, becomes;
    };
    const Case cases[] = {{0x000000, 0x101010}, {0x0F0F0F, 0x101010}, {0x000010, 0x000010},
                          {0x100000, 0x100000}, {0x0F0F10, 0x0F0F10}, {0xFFFFFF, 0xFFFFFF}};
    for (const Case& c : cases) {
        SetFont(1, -12, 0, 0, 0, 0);
        SetTextColor(c.color, c.color, 1);
        PrintBlock(10, 10, 400, 300, "A", 0);
        ReleaseFont();
        EXPECT_EQ(draw.textColor, c.becomes) << std::hex << c.color;
        EXPECT_EQ(draw.backgroundColor, c.becomes) << std::hex << c.color;
    }
    // Black text is set in RGB(16, 16, 16), which the key colour does not hide.
    Clear();
    SetFont(1, -12, 0, 0, 0, 0);
    SetTextColor(0x000000, 0x000000, 1);
    PrintBlock(10, 10, 400, 300, Sjis("あ").c_str(), kTextShadow);
    ReleaseFont();
    const Picture p = Screen();
    int grey = 0;
    for (uint32_t v : p.rgb) grey += v == 0x101010;
    EXPECT_GT(grey, 20);
    EXPECT_EQ(p.Lit(0, 0, 800, 600), grey);
}

TEST_F(TextBlockTest, PrepareBlockSetsTheBlockWithoutDrawingIt) {
    Gothic();
    PrepareBlock(10, 10, 400, 300, "ABC", 0);
    ReleaseFont();
    EXPECT_EQ(draw.boxCount, 4);
    EXPECT_EQ(draw.spriteTextDrawFlag, 1);
    EXPECT_EQ(Screen().Lit(0, 0, 800, 600), 0);
    EXPECT_GT(Capture(draw.objects[kFontSprite].surface).Lit(10, 10, 28, 23), 10);
}

// Which of the boxes show characters on the back buffer.
std::vector<bool> Shown(const std::vector<Box>& boxes) {
    const Picture p = Capture(draw.backBuffer);
    std::vector<bool> shown;
    for (const Box& b : boxes) shown.push_back(p.Lit(b.left, b.top, b.right, b.bottom) > 0);
    return shown;
}

TEST_F(TextBlockTest, TypeTextRevealsOneCharacterPerIntervalAndReturnsOneAtTheEnd) {
    Gothic();
    PrepareBlock(10, 10, 400, 300, "ABC", 0);
    ReleaseFont();
    const std::vector<Box> boxes = Boxes();
    elSystem::frameTime = 0.25f;
    // An interval of two frames: the first character after two intervals, then one more each.
    struct Step {
        int shown, result;
    };
    const Step steps[] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0},
                          {2, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 1}, {3, 1}};
    int frame = 0;
    for (const Step& s : steps) {
        ++frame;
        Clear();
        EXPECT_EQ(TypeText(0.5f), s.result) << "frame " << frame;
        const std::vector<bool> shown = Shown(boxes);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[i], i < s.shown) << "frame " << frame;
    }
}

TEST_F(TextBlockTest, AHangingCharacterShowsOnlyWithTheWholeBlock) {
    Gothic();
    PrepareBlock(100, 50, 136, 300, Sjis("あいう。").c_str(), 0);
    ReleaseFont();
    ASSERT_EQ(draw.boxCount, 4);
    elSystem::frameTime = 1.0f;
    int frame = 0, result = 0;
    while (result == 0 && frame < 20) {
        ++frame;
        Clear();
        result = TypeText(1.0f);  // a reveal every frame
        const Picture p = Screen();
        if (result == 0) {
            EXPECT_EQ(p.Lit(136, 50, 148, 63), 0) << "frame " << frame;
        } else {
            EXPECT_GT(p.Lit(136, 50, 148, 63), 3);
        }
    }
    EXPECT_EQ(result, 1);
}

TEST_F(TextBlockTest, TypeTextWithIntervalZeroShowsTheWholeBlockAtOnce) {
    Gothic();
    PrepareBlock(10, 10, 400, 300, "ABC", 0);
    ReleaseFont();
    EXPECT_EQ(TypeText(0.0f), 1);
    EXPECT_EQ(Shown(Boxes()), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(draw.revealedCount, draw.boxCount + 1);
}

TEST_F(TextBlockTest, CharactersPastTheTableAreDrawnButNotRecorded) {
    // 4000 characters, 100 to a line of 6-pixel characters: 40 lines.
    const std::string text(4000, 'M');
    Block(10, 10, 610, 600, text);
    EXPECT_EQ(draw.boxCount, kCharacterBoxes);
    EXPECT_EQ(Box(draw.characterBoxes[3199]),
              Box(10 + 98 * 6, 10 + 31 * kCell, 10 + 99 * 6, 10 + 32 * kCell));
    EXPECT_EQ(Box(draw.characterBoxes[0]), Box(10, 10, 610, 10 + 40 * kCell));
    const Picture p = Screen();
    EXPECT_GT(p.Lit(10, 10 + 39 * kCell, 610, 10 + 40 * kCell), 100);  // the 40th line
    // The reveal runs through the recorded characters, then shows everything.
    elSystem::frameTime = 1.0f;
    draw.revealedCount = kCharacterBoxes;
    Clear();
    EXPECT_EQ(TypeText(1.0f), 0);
    EXPECT_EQ(Screen().Lit(10, 10 + 39 * kCell, 610, 10 + 40 * kCell), 0);
    Clear();
    EXPECT_EQ(TypeText(1.0f), 1);
    EXPECT_GT(Screen().Lit(10, 10 + 39 * kCell, 610, 10 + 40 * kCell), 100);
}

TEST_F(TextBlockTest, AStringEndingInALoneLeadByte) {
    // Exactly the bytes and the terminator on the heap, so a read past them is caught.
    const auto text = std::make_unique<char[]>(3);
    text[0] = 'A';
    text[1] = '\x82';
    text[2] = '\0';
    Gothic();
    PrintBlock(10, 10, 400, 300, text.get(), 0);
    EXPECT_EQ(draw.boxCount, 3);
    EXPECT_EQ(draw.characterBoxes[2].left, 16);
    EXPECT_GT(draw.characterBoxes[2].right, 16);
    EXPECT_EQ(MeasureTextBox(0, 0, 400, 300, text.get()), kCell);
    DrawTextBox(0, 100, 400, 300, text.get(), 0);
    ReleaseFont();
}

TEST_F(TextBlockTest, PrintBlockGivesTheCallerItsContextBack) {
    Gothic();
    PrintBlock(10, 10, 400, 300, "A", 0);
    EXPECT_EQ(draw.textSurface, draw.backBuffer);
    SetTextColor(kWhite, 0, 1);
    PutText(300, 300, "W");
    ReleaseFont();
    EXPECT_GT(Screen().Lit(300, 300, 320, 320), 3);
    // Without a context taken, none is left taken.
    PrintBlock(10, 100, 400, 300, "A", 0);
    EXPECT_EQ(draw.textDC, nullptr);
    const int n = CreateObject(4, 4, 2);
    os::Blt(draw.objects[n].surface, nullptr, nullptr, nullptr, os::DDBLT_COLORFILL, 0xFFFF);
    DrawObject(500, 500, n, 0, 0, 4, 4);
    EXPECT_EQ(BackBufferPixel(501, 501), kWhite);
}

TEST_F(TextBlockTest, MeasureTextBoxGivesTheHeightOfTheLines) {
    struct Case {
        const char* utf8;
        int width, lines;
    };
    const Case cases[] = {{"あいう", 36, 1},      {"あいうえ", 36, 2},    {"あいうえおかき", 36, 3},
                          {"あ\nい\nう", 100, 3}, {"ABC DEF GHI", 42, 2}, {"", 100, 0}};
    Gothic();
    for (const Case& c : cases)
        EXPECT_EQ(MeasureTextBox(10, 10, 10 + c.width, 20, Sjis(c.utf8).c_str()), c.lines * kCell)
            << c.utf8;
    ReleaseFont();
    EXPECT_EQ(MeasureTextBox(10, 10, 46, 20, "ABC"), 0);  // no text context
}

TEST_F(TextBlockTest, DrawTextBoxAlignsLeftCentreOrRightAndNothingElse) {
    struct Case {
        int align;
        int boxLeft;  // of the opaque cell of "AB" in [100, 200); -1: nothing drawn
    };
    for (const Case& c : {Case{0, 100}, Case{1, 144}, Case{2, 188}, Case{3, -1}, Case{-1, -1}}) {
        Clear();
        SetFont(1, -12, 0, 0, 0, 0);
        SetTextColor(kWhite, 0x800000, 0);
        DrawTextBox(100, 50, 200, 90, "AB", c.align);
        ReleaseFont();
        const os::Rect lit = Screen().LitBounds();
        if (c.boxLeft < 0) {
            EXPECT_EQ(lit.left, 800) << c.align;
            continue;
        }
        EXPECT_EQ(Box(lit), Box(c.boxLeft, 50, c.boxLeft + 12, 50 + kCell)) << c.align;
    }
}

// One text device context at a time: taking another gives the first back, whichever release
// ends it.
TEST_F(TextBlockTest, ANewTextContextGivesTheOneStillTakenBack) {
    SetFont(1, 12, 0, 0, 0, 0);
    SetFont(1, 20, 0, 0, 0, 0);
    SetSpriteFont(1, 12);
    EXPECT_EQ(draw.textSurface, draw.objects[kFontBufferSprite].surface);
    ReleaseFont();
    EXPECT_EQ(draw.textDC, nullptr);
    EXPECT_EQ(draw.currentFont, nullptr);
    for (os::Surface* s : {draw.backBuffer, draw.objects[kFontBufferSprite].surface}) {
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(os::Lock(s, &bits, &pitch), os::DD_OK);
        os::Unlock(s);
    }
    Print(10, 10, "%s", "HP");
    EXPECT_GT(Screen().Lit(10, 10, 30, 22), 20);
}

}  // namespace
