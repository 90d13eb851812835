#include "platform/desktop/atlas_fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kGothic = "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E";  // 標準ゴシック
const std::string kLine = "PC\x82\xCCHP=5";                                      // PCのHP=5

os::text::FontDesc Desc(int height, int weight, bool italic = false, bool underline = false) {
    os::text::FontDesc desc;
    desc.height = height;
    desc.weight = weight;
    desc.italic = italic;
    desc.underline = underline;
    std::memcpy(desc.faceName, kGothic.data(), kGothic.size());
    return desc;
}

std::vector<uint32_t> Draw(const os::text::TextTarget& shape,
                           const std::function<void(const os::text::TextTarget&)>& draw) {
    std::vector<uint32_t> pixels(static_cast<size_t>(shape.width) * shape.height, 0x123456);
    os::text::TextTarget t = shape;
    t.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    draw(t);
    return pixels;
}

// The atlas's fonts, drawn from their glyphs, are the desktop's text to the pixel.
TEST(GlyphAtlas, FontsDrawnFromTheAtlasAreTheDesktopsText) {
    const os::text::TextStyle style{0xFFFFFF, 0x000080, true};
    for (const os::text::FontDesc& desc :
         {Desc(12, 400), Desc(24, 700), Desc(-16, 400, true), Desc(16, 400, false, true)}) {
        SCOPED_TRACE(desc.height);
        os::text::AtlasFont font;
        ASSERT_TRUE(os::text::MakeAtlasFont(desc, U"PC\u306EH=5", &font));
        std::vector<os::text::AtlasFont> read;
        const std::vector<uint8_t> bytes = os::text::WriteAtlas({font});
        ASSERT_TRUE(os::text::ReadAtlas(bytes.data(), bytes.size(), &read));
        ASSERT_EQ(read.size(), 1u);
        const os::text::AtlasFont& f = read[0];
        EXPECT_EQ(f.faceSjis, kGothic);
        EXPECT_EQ(f.height, desc.height);
        EXPECT_EQ(f.bold, desc.weight >= 600);
        EXPECT_EQ(f.italic, desc.italic != 0);
        ASSERT_EQ(f.glyphs.size(), 6u);

        const os::text::TextTarget shape{nullptr, 160 * 4, 160, 48, 4};
        os::text::Font* desktop = os::text::CreateFont(desc);
        const auto want = Draw(shape, [&](const os::text::TextTarget& t) {
            os::text::DrawText(t, desktop, 3, 5, kLine, style);
        });
        const auto got = Draw(shape, [&](const os::text::TextTarget& t) {
            int64_t advance = 0;
            const std::u32string text = U"PC\u306EHP=5";
            std::vector<const os::text::GlyphBits*> glyphs;
            for (char32_t cp : text)
                for (const os::text::AtlasGlyph& g : f.glyphs)
                    if (g.codePoint == cp) glyphs.push_back(&g.glyph);
            ASSERT_EQ(glyphs.size(), text.size());
            for (const os::text::GlyphBits* g : glyphs) advance += g->advance;
            os::text::DrawLine(t, f.line, desc.underline != 0, false, 3, 5, advance, style,
                               [&](auto&& each) {
                                   for (const os::text::GlyphBits* g : glyphs) each(*g);
                               });
        });
        EXPECT_EQ(got, want);
        EXPECT_NE(std::count(want.begin(), want.end(), 0xFFFFFFu), 0);
    }
}

std::vector<uint8_t> SmallAtlas() {
    os::text::AtlasFont font;
    EXPECT_TRUE(os::text::MakeAtlasFont(Desc(12, 400), U"A\u3042", &font));
    return os::text::WriteAtlas({font, font});
}

TEST(GlyphAtlas, EveryCutOfAnAtlasIsRefused) {
    const std::vector<uint8_t> whole = SmallAtlas();
    std::vector<os::text::AtlasFont> fonts;
    ASSERT_TRUE(os::text::ReadAtlas(whole.data(), whole.size(), &fonts));
    ASSERT_EQ(fonts.size(), 2u);
    for (size_t n = 0; n < whole.size(); ++n) {
        EXPECT_FALSE(os::text::ReadAtlas(whole.data(), n, &fonts)) << n;
        EXPECT_TRUE(fonts.empty()) << n;
    }
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    EXPECT_FALSE(os::text::ReadAtlas(longer.data(), longer.size(), &fonts));
}

TEST(GlyphAtlas, ValuesOutsideTheirRangesAreRefused) {
    const std::vector<uint8_t> whole = SmallAtlas();
    const size_t face = 8, fields = face + 1 + kGothic.size();
    const size_t layout = fields + 4 * 3 + 2;      // after height, width, escapement, bold, italic
    const size_t glyphs = layout + 4 * 9 + 8 * 2;  // the glyph count
    const size_t glyph = glyphs + 4;               // the first glyph's code point
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"magic", 0, {'M', 'G', 'A', '2'}},
        {"font count", 4, {0x01, 0x01, 0, 0}},
        {"face name of 32 bytes", face, {32}},
        {"bold other than 0 or 1", fields + 12, {2}},
        {"em of 0", layout, {0, 0, 0, 0}},
        {"cell height over the limit", layout + 8, {0x01, 0x04, 0, 0}},
        {"glyph count over the limit", glyphs, {0x01, 0x00, 0x01, 0}},
        {"code point past Unicode", glyph, {0, 0, 0x11, 0}},
        {"negative glyph width", glyph + 12, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"glyph taller than the limit", glyph + 16, {0x01, 0x04, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = whole;
        ASSERT_LE(c.at + c.bytes.size(), bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.at);
        std::vector<os::text::AtlasFont> fonts;
        EXPECT_FALSE(os::text::ReadAtlas(bytes.data(), bytes.size(), &fonts));
        EXPECT_TRUE(fonts.empty());
    }
}

}  // namespace
