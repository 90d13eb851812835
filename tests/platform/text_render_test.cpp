#include "platform/shared/text_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shift-JIS spelled as bytes, so the tests do not depend on the execution character set.
const std::string kGothic = "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E";  // 標準ゴシック
const std::string kMincho = "\x95\x57\x8F\x80\x96\xBE\x92\xA9";                  // 標準明朝
const std::string kHitPoints = "PC\x82\xCCHP=5";                                 // PCのHP=5
const std::string kA = "\x82\xA0", kI = "\x82\xA2", kMi = "\x83\x7E";            // あ い ミ

constexpr uint8_t kUntouched = 0xA5;

struct FontRequest {
    std::string face = kGothic;
    int height = 12;
    int weight = 0;
    bool italic = false, underline = false, strikeOut = false;
    int escapement = 0;
    int width = 0;
};

using FontPtr = std::unique_ptr<os::text::Font, decltype(&os::text::DeleteFont)>;

FontPtr MakeFont(const FontRequest& request) {
    os::text::FontDesc desc;
    desc.height = request.height;
    desc.width = request.width;
    desc.weight = request.weight;
    desc.italic = request.italic;
    desc.underline = request.underline;
    desc.strikeOut = request.strikeOut;
    desc.escapement = request.escapement;
    desc.charSet = 128;
    std::memcpy(desc.faceName, request.face.data(), std::min<size_t>(request.face.size(), 31));
    return FontPtr(os::text::CreateFont(desc), &os::text::DeleteFont);
}

struct Box {
    int x0, y0, x1, y1;  // half-open
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// A surface whose rows and columns are padded with guard pixels the renderer must not touch.
class Surface {
  public:
    static constexpr int kPad = 8;
    Surface(int width, int height, int bpp)
        : width_(width),
          height_(height),
          bpp_(bpp),
          pitch_((width + 2 * kPad) * bpp),
          bytes_(static_cast<size_t>(pitch_) * (height + 2 * kPad), kUntouched) {}

    os::text::TextTarget Target() {
        return {bytes_.data() + kPad * pitch_ + kPad * bpp_, pitch_, width_, height_, bpp_};
    }
    uint32_t Untouched() const { return bpp_ == 2 ? 0xA5A5u : 0xA5A5A5A5u; }
    uint32_t Text() const { return bpp_ == 2 ? 0xFFFFu : 0x00FFFFFFu; }
    uint32_t Back() const { return bpp_ == 2 ? 0x0010u : 0x00000080u; }
    os::text::TextStyle Style(bool opaque) const { return {Text(), Back(), opaque}; }

    uint32_t At(int x, int y) const {  // x, y may reach into the guard
        const uint8_t* p = bytes_.data() + (y + kPad) * pitch_ + (x + kPad) * bpp_;
        uint32_t v = 0;
        std::memcpy(&v, p, bpp_);
        return v;
    }
    bool GuardsIntact() const {
        for (int y = -kPad; y < height_ + kPad; ++y) {
            for (int x = -kPad; x < width_ + kPad; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
                if (!inside && At(x, y) != Untouched()) return false;
            }
        }
        return true;
    }
    int Count(uint32_t value) const {
        int n = 0;
        ForEach([&](int, int, uint32_t v) { n += v == value; });
        return n;
    }
    // Bounding box of the pixels holding `value`; empty box when there are none.
    Box Bounds(uint32_t value) const {
        Box b{width_, height_, 0, 0};
        ForEach([&](int x, int y, uint32_t v) {
            if (v == value)
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1),
                     std::max(b.y1, y + 1)};
        });
        return b;
    }
    template <typename F>
    void ForEach(F f) const {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) f(x, y, At(x, y));
    }
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> pixels;
        ForEach([&](int, int, uint32_t v) { pixels.push_back(v); });
        return pixels;
    }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_, height_, bpp_, pitch_;
    std::vector<uint8_t> bytes_;
};

Box Measured(os::text::Font* font, const std::string& text, int x, int y) {
    int w = 0, h = 0;
    os::text::MeasureText(font, text, &w, &h);
    return {x, y, x + w, y + h};
}

class TextOnSurface : public testing::TestWithParam<int> {
  protected:
    int bpp() const { return GetParam(); }
};

TEST_P(TextOnSurface, OpaqueFillsExactlyTheMeasuredBox) {
    Surface s(120, 40, bpp());
    FontPtr font = MakeFont({});
    ASSERT_NE(font, nullptr);
    os::text::DrawText(s.Target(), font.get(), 10, 10, kHitPoints, s.Style(true));
    const Box box = Measured(font.get(), kHitPoints, 10, 10);
    EXPECT_GT(box.x1 - box.x0, 40);
    EXPECT_EQ(box.y1 - box.y0, 12);
    s.ForEach([&](int x, int y, uint32_t v) {
        if (box.Contains(x, y)) {
            ASSERT_TRUE(v == s.Text() || v == s.Back()) << x << "," << y << ": " << v;
        } else {
            ASSERT_EQ(v, s.Untouched()) << x << "," << y;
        }
    });
    EXPECT_GT(s.Count(s.Text()), 40);
    EXPECT_TRUE(s.GuardsIntact());
}

TEST_P(TextOnSurface, TransparentWritesTheSameTextPixelsOnly) {
    Surface opaque(120, 40, bpp()), transparent(120, 40, bpp());
    FontPtr font = MakeFont({});
    os::text::DrawText(opaque.Target(), font.get(), 10, 10, kHitPoints, opaque.Style(true));
    os::text::DrawText(transparent.Target(), font.get(), 10, 10, kHitPoints,
                       transparent.Style(false));
    transparent.ForEach([&](int x, int y, uint32_t v) {
        const bool text = opaque.At(x, y) == opaque.Text();
        ASSERT_EQ(v, text ? transparent.Text() : transparent.Untouched()) << x << "," << y;
    });
    EXPECT_GT(transparent.Count(transparent.Text()), 40);
}

struct StyleCase {
    const char* name;
    FontRequest request;
};

class StyledText : public testing::TestWithParam<StyleCase> {};

// Whatever the style, a pixel is text or background: no blended fringe.
TEST_P(StyledText, WritesOnlyTheTwoGivenValues) {
    Surface s(160, 60, 2);
    FontPtr font = MakeFont(GetParam().request);
    ASSERT_NE(font, nullptr);
    os::text::DrawText(s.Target(), font.get(), 20, 20, kHitPoints + kA + kMi, s.Style(true));
    EXPECT_GT(s.Count(s.Text()), 20);
    EXPECT_GT(s.Count(s.Back()), 20);
    EXPECT_EQ(s.Count(s.Text()) + s.Count(s.Back()) + s.Count(s.Untouched()),
              s.width() * s.height());
}

INSTANTIATE_TEST_SUITE_P(
    Styles, StyledText,
    testing::Values(StyleCase{"Plain", {}}, StyleCase{"Mincho", {.face = kMincho}},
                    StyleCase{"BoldItalic", {.weight = 700, .italic = true}},
                    StyleCase{"Decorated", {.underline = true, .strikeOut = true}},
                    StyleCase{"Large", {.height = 32}}, StyleCase{"Turned", {.escapement = 300}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeightCase {
    int requested;
    int minCell, maxCell;
};

class CellHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(CellHeight, FollowsTheRequest) {
    for (const std::string& face : {kGothic, kMincho}) {
        FontPtr font = MakeFont({.face = face, .height = GetParam().requested});
        int w = 0, h = 0;
        os::text::MeasureText(font.get(), "H", &w, &h);
        EXPECT_GE(h, GetParam().minCell);
        EXPECT_LE(h, GetParam().maxCell);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, CellHeight,
                         testing::Values(HeightCase{12, 12, 12}, HeightCase{0, 12, 12},
                                         HeightCase{25, 25, 25},
                                         // an em height leaves room for ascent and descent
                                         HeightCase{-16, 17, 19}));

TEST(Text, JapaneseGlyphsDrawDistinctShapes) {
    FontPtr font = MakeFont({});
    std::vector<std::vector<uint32_t>> shapes;
    for (const std::string& text : {kA, kI, kMi}) {
        Surface s(30, 20, 4);
        os::text::DrawText(s.Target(), font.get(), 2, 2, text, s.Style(false));
        EXPECT_GT(s.Count(s.Text()), 10);
        shapes.push_back(s.Pixels());
    }
    EXPECT_NE(shapes[0], shapes[1]);
    EXPECT_NE(shapes[1], shapes[2]);
}

TEST(Text, GothicAndMinchoNamesPickDifferentFaces) {
    Surface gothic(60, 30, 2), mincho(60, 30, 2), named(60, 30, 2);
    const std::string text = kA + kMi;
    os::text::DrawText(gothic.Target(), MakeFont({}).get(), 2, 2, text, gothic.Style(false));
    os::text::DrawText(mincho.Target(), MakeFont({.face = kMincho}).get(), 2, 2, text,
                       mincho.Style(false));
    os::text::DrawText(named.Target(), MakeFont({.face = "IPAGothic"}).get(), 2, 2, text,
                       named.Style(false));
    int differing = 0, same = 0;
    gothic.ForEach([&](int x, int y, uint32_t v) {
        differing += v != mincho.At(x, y);
        same += v == named.At(x, y);
    });
    EXPECT_GT(differing, 10);
    EXPECT_EQ(same, gothic.width() * gothic.height());
}

TEST(Text, UnknownFaceNameStillDraws) {
    Surface s(60, 30, 2);
    FontPtr font = MakeFont({.face = "NoSuchFaceAnywhere"});
    ASSERT_NE(font, nullptr);
    os::text::DrawText(s.Target(), font.get(), 2, 2, kHitPoints, s.Style(false));
    EXPECT_GT(s.Count(s.Text()), 20);
}

TEST(Text, BoldSetsMorePixelsAndWidens) {
    Surface normal(120, 30, 2), bold(120, 30, 2);
    FontPtr plain = MakeFont({}), heavy = MakeFont({.weight = 700});
    os::text::DrawText(normal.Target(), plain.get(), 2, 2, kHitPoints, normal.Style(false));
    os::text::DrawText(bold.Target(), heavy.get(), 2, 2, kHitPoints, bold.Style(false));
    EXPECT_GT(bold.Count(bold.Text()), normal.Count(normal.Text()) * 5 / 4);
    EXPECT_GT(Measured(heavy.get(), kHitPoints, 0, 0).x1,
              Measured(plain.get(), kHitPoints, 0, 0).x1);
    // Semi-bold weights still draw normal; 600 and above draw bold.
    EXPECT_EQ(Measured(MakeFont({.weight = 500}).get(), "HH", 0, 0).x1,
              Measured(plain.get(), "HH", 0, 0).x1);
    EXPECT_GT(Measured(MakeFont({.weight = 600}).get(), "HH", 0, 0).x1,
              Measured(plain.get(), "HH", 0, 0).x1);
}

TEST(Text, ItalicLeansTheTopToTheRight) {
    Surface upright(40, 30, 4), italic(40, 30, 4);
    os::text::DrawText(upright.Target(), MakeFont({.height = 24}).get(), 4, 2, "|",
                       upright.Style(false));
    os::text::DrawText(italic.Target(), MakeFont({.height = 24, .italic = true}).get(), 4, 2, "|",
                       italic.Style(false));
    const auto leftmostIn = [](const Surface& s, int row) {
        for (int x = 0; x < s.width(); ++x)
            if (s.At(x, row) == s.Text()) return x;
        return -1;
    };
    const Box stem = upright.Bounds(upright.Text());
    const int top = stem.y0, bottom = stem.y1 - 1;
    EXPECT_EQ(leftmostIn(upright, top), leftmostIn(upright, bottom));
    EXPECT_GE(leftmostIn(italic, top) - leftmostIn(italic, bottom), 2);
}

// Underline and strike-out are rules across the whole advance: the underline under the baseline
// (one row below the capitals' last row at this size), the strike-out through the capitals.
TEST(Text, DecorationsAreFullWidthRules) {
    Surface plain(60, 30, 2), underlined(60, 30, 2), struck(60, 30, 2);
    FontPtr font = MakeFont({});
    os::text::DrawText(plain.Target(), font.get(), 5, 5, "HH", plain.Style(false));
    os::text::DrawText(underlined.Target(), MakeFont({.underline = true}).get(), 5, 5, "HH",
                       underlined.Style(false));
    os::text::DrawText(struck.Target(), MakeFont({.strikeOut = true}).get(), 5, 5, "HH",
                       struck.Style(false));
    const Box box = Measured(font.get(), "HH", 5, 5);
    const Box caps = plain.Bounds(plain.Text());
    const int baseline = caps.y1 + 1;  // first row under the baseline
    // Rows that differ from the plain drawing; each must be text across exactly the box.
    const auto addedRows = [&](const Surface& s) {
        std::vector<int> rows;
        for (int y = 0; y < s.height(); ++y) {
            bool added = false;
            for (int x = 0; x < s.width(); ++x) added |= s.At(x, y) != plain.At(x, y);
            if (!added) continue;
            rows.push_back(y);
            for (int x = 0; x < s.width(); ++x) {
                const bool inBox = x >= box.x0 && x < box.x1;
                EXPECT_EQ(s.At(x, y) == s.Text(), inBox || plain.At(x, y) == s.Text()) << x;
            }
        }
        return rows;
    };
    const std::vector<int> under = addedRows(underlined);
    ASSERT_FALSE(under.empty());
    for (int y : under) {
        EXPECT_GE(y, baseline);
        EXPECT_LT(y, box.y1);
    }
    const std::vector<int> strike = addedRows(struck);
    ASSERT_FALSE(strike.empty());
    for (int y : strike) {
        EXPECT_GT(y, caps.y0);
        EXPECT_LT(y, caps.y1 - 1);
    }
}

struct ClipCase {
    int x, y;
};

class ClippedText : public testing::TestWithParam<std::tuple<int, ClipCase>> {};

// Drawing near or past the edges gives the same pixels as drawing in a larger surface and
// cutting out the window, and nothing lands outside.
TEST_P(ClippedText, MatchesTheUnclippedDrawingInsideAndWritesNothingOutside) {
    const auto [bpp, pos] = GetParam();
    constexpr int kMargin = 200;
    Surface small(40, 16, bpp), large(40 + 2 * kMargin, 16 + 2 * kMargin, bpp);
    FontPtr font = MakeFont({.underline = true});
    const std::string text = kHitPoints + kA;
    os::text::DrawText(small.Target(), font.get(), pos.x, pos.y, text, small.Style(true));
    os::text::DrawText(large.Target(), font.get(), pos.x + kMargin, pos.y + kMargin, text,
                       large.Style(true));
    EXPECT_TRUE(small.GuardsIntact());
    small.ForEach([&](int x, int y, uint32_t v) {
        ASSERT_EQ(v, large.At(x + kMargin, y + kMargin)) << x << "," << y;
    });
}

INSTANTIATE_TEST_SUITE_P(Positions, ClippedText,
                         testing::Combine(testing::Values(2, 4),
                                          testing::Values(ClipCase{-7, -5}, ClipCase{-45, 2},
                                                          ClipCase{30, 10}, ClipCase{5, -11},
                                                          ClipCase{-150, -150}, ClipCase{39, 15},
                                                          ClipCase{150, 0})));

TEST(Text, Escapement900RunsUpwardFromTheStartPoint) {
    Surface s(60, 120, 4);
    FontPtr font = MakeFont({.escapement = 900});
    const int x = 20, y = 100;
    os::text::DrawText(s.Target(), font.get(), x, y, kHitPoints, s.Style(true));
    int w = 0, h = 0;
    os::text::MeasureText(font.get(), kHitPoints, &w, &h);
    EXPECT_EQ(h, 12);
    // The cell box turns about (x, y): its length goes up, its height to the right.
    const Box back = s.Bounds(s.Back());
    EXPECT_EQ(back.x0, x);
    EXPECT_EQ(back.x1, x + h);
    EXPECT_EQ(back.y1, y);
    EXPECT_EQ(back.y0, y - w);
    const Box text = s.Bounds(s.Text());
    EXPECT_GE(text.x0, x);
    EXPECT_LE(text.x1, x + h);
    EXPECT_GE(text.y0, y - w);
    EXPECT_LE(text.y1, y);
    EXPECT_EQ(s.Count(s.Text()) + s.Count(s.Back()), w * h);
}

TEST(Text, EscapementIsTakenModuloAFullTurn) {
    const auto draw = [](int escapement) {
        Surface s(60, 120, 2);
        os::text::DrawText(s.Target(), MakeFont({.escapement = escapement}).get(), 20, 100,
                           kHitPoints, s.Style(true));
        return s.Pixels();
    };
    const auto reference = draw(900);
    EXPECT_EQ(draw(900 + 3600), reference);
    EXPECT_EQ(draw(900 - 3600), reference);
    EXPECT_NE(draw(0), reference);
}

// IPAGothic puts 1802 of its 2203 cell units above the baseline and rests its capitals 104
// units above it: a 12-row cell (11 px em) has the baseline under row 9 and capitals ending on
// row 8; a 48-row cell (45 px em) has it under row 38 and capitals ending on row 36.
TEST(Text, CapitalsStandOnTheBaseline) {
    for (const auto& [height, lastCapRow] : {std::pair{12, 8}, std::pair{48, 36}}) {
        Surface caps(120, 80, 2), descender(120, 80, 2);
        FontPtr font = MakeFont({.height = height});
        os::text::DrawText(caps.Target(), font.get(), 4, 6, "HE", caps.Style(false));
        os::text::DrawText(descender.Target(), font.get(), 4, 6, "gjy", descender.Style(false));
        EXPECT_EQ(caps.Bounds(caps.Text()).y1 - 1, 6 + lastCapRow) << height;
        const int bottom = descender.Bounds(descender.Text()).y1;
        EXPECT_GT(bottom, 6 + lastCapRow + 2) << height;
        EXPECT_LE(bottom, 6 + height) << height;
    }
}

// A face without Japanese still draws Japanese text, taking the glyphs from a Japanese face.
TEST(Text, LatinFaceBorrowsJapaneseGlyphs) {
    bool installed = false;
    os::text::EnumerateFonts([&](const char* face, uint8_t charSet) {
        installed |= std::string(face) == "DejaVu Sans" && charSet == 0;
        return !installed;
    });
    if (!installed) GTEST_SKIP() << "needs the DejaVu Sans face";
    FontPtr font = MakeFont({.face = "DejaVu Sans"});
    std::vector<std::vector<uint32_t>> shapes;
    for (const std::string& text : {kA, kI}) {
        Surface s(30, 20, 2);
        os::text::DrawText(s.Target(), font.get(), 2, 2, text, s.Style(false));
        EXPECT_GT(s.Count(s.Text()), 10);
        shapes.push_back(s.Pixels());
    }
    EXPECT_NE(shapes[0], shapes[1]);  // not the same missing-glyph box twice
}

TEST(Text, FarOffPositionsDrawNothing) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    for (int escapement : {0, 900, 450}) {
        FontPtr font = MakeFont({.escapement = escapement});
        for (const auto& [x, y] :
             {std::pair{kMax - 3, 0}, std::pair{0, kMax}, std::pair{kMin, kMin}, std::pair{kMin, 5},
              std::pair{kMax, kMin}}) {
            Surface s(30, 20, 2);
            os::text::DrawText(s.Target(), font.get(), x, y, kHitPoints, s.Style(true));
            EXPECT_EQ(s.Count(s.Untouched()), s.width() * s.height()) << x << "," << y;
            EXPECT_TRUE(s.GuardsIntact());
        }
    }
}

TEST(Text, EmptyStringDrawsNothing) {
    Surface s(30, 20, 2);
    FontPtr font = MakeFont({});
    os::text::DrawText(s.Target(), font.get(), 2, 2, "", s.Style(true));
    EXPECT_EQ(s.Count(s.Untouched()), s.width() * s.height());
    int w = -1, h = -1;
    os::text::MeasureText(font.get(), "", &w, &h);
    EXPECT_EQ(w, 0);
}

TEST(Text, OddBytesStayInsideTheirBox) {
    FontPtr font = MakeFont({});
    for (const std::string& text : {std::string("A\x81"), std::string("\x81"),
                                    std::string("A\0B", 3), std::string("\xFF\xFD\x80\xA0"),
                                    std::string("\x81\x7F"
                                                "Z")}) {
        Surface s(80, 30, 2);
        os::text::DrawText(s.Target(), font.get(), 3, 3, text, s.Style(true));
        const Box box = Measured(font.get(), text, 3, 3);
        EXPECT_GT(box.x1, box.x0);
        s.ForEach([&](int x, int y, uint32_t v) {
            ASSERT_EQ(box.Contains(x, y), v != s.Untouched()) << x << "," << y;
        });
        EXPECT_TRUE(s.GuardsIntact());
    }
}

// Fonts of several sizes share one face; glyphs first drawn after another size was used must
// still come out at their own size. The characters appear in no other test, so none is cached.
TEST(Text, InterleavedSizesRenderAtTheirOwnSize) {
    FontPtr small = MakeFont({.height = 12}), large = MakeFont({.height = 48});
    const auto glyphHeight = [](os::text::Font* font, const std::string& text) {
        Surface s(120, 120, 2);
        os::text::DrawText(s.Target(), font, 30, 30, text, s.Style(false));
        const Box b = s.Bounds(s.Text());
        const Box cell = Measured(font, text, 30, 30);
        EXPECT_TRUE(cell.Contains(b.x0, b.y0) && cell.Contains(b.x1 - 1, b.y1 - 1));
        return b.y1 - b.y0;
    };
    EXPECT_LE(glyphHeight(small.get(), "W"), 10);
    EXPECT_GE(glyphHeight(large.get(), "X"), 30);
    EXPECT_LE(glyphHeight(small.get(), "Y"), 10);
    EXPECT_GE(glyphHeight(large.get(), "Z"), 30);
}

// A positive height counts the whole cell, a negative one only the em: -40 draws larger.
TEST(Text, EmHeightDrawsLargerGlyphsThanCellHeight) {
    const auto capHeight = [](int height) {
        Surface s(60, 60, 2);
        os::text::DrawText(s.Target(), MakeFont({.height = height}).get(), 0, 0, "H",
                           s.Style(false));
        const Box b = s.Bounds(s.Text());
        return b.y1 - b.y0;
    };
    EXPECT_GT(capHeight(-40), capHeight(40));
}

TEST(Text, WidthScalesTheCharacters) {
    const int natural = Measured(MakeFont({}).get(), "HHHH", 0, 0).x1;
    const int narrow = Measured(MakeFont({.width = 3}).get(), "HHHH", 0, 0).x1;
    const int wide = Measured(MakeFont({.width = 12}).get(), "HHHH", 0, 0).x1;
    EXPECT_LT(narrow, natural);
    EXPECT_GT(wide, natural);
}

TEST(Text, NullFontDrawsAndMeasuresNothing) {
    Surface s(20, 20, 2);
    os::text::DrawText(s.Target(), nullptr, 0, 0, "A", s.Style(true));
    EXPECT_EQ(s.Count(s.Untouched()), s.width() * s.height());
    int w = -1, h = -1;
    os::text::MeasureText(nullptr, "A", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(EnumerateFonts, ListsJapaneseFacesUnderBothNames) {
    std::vector<std::pair<std::string, int>> faces;
    os::text::EnumerateFonts([&](const char* face, uint8_t charSet) {
        faces.emplace_back(face, charSet);
        return true;
    });
    const auto charSetOf = [&](const std::string& name) {
        for (const auto& [face, charSet] : faces)
            if (face == name) return charSet;
        return -1;
    };
    EXPECT_EQ(charSetOf("IPAGothic"), 128);
    EXPECT_EQ(charSetOf("IPAMincho"), 128);
    EXPECT_EQ(charSetOf("IPA\x83\x53\x83\x56\x83\x62\x83\x4E"), 128);  // IPAゴシック
    for (const auto& [face, charSet] : faces) {
        EXPECT_FALSE(face.empty());
        EXPECT_LE(face.size(), 31u);
        EXPECT_TRUE(charSet == 0 || charSet == 2 || charSet == 128) << face;
    }
    int calls = 0;
    os::text::EnumerateFonts([&](const char*, uint8_t) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
}

INSTANTIATE_TEST_SUITE_P(PixelSizes, TextOnSurface, testing::Values(2, 4));

}  // namespace
