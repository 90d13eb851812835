// A glyph atlas: fonts laid out and their glyphs rendered ahead of time by the desktop's own
// text code, so that another backend (the page) draws the same pixels without the fonts' files.
// Each font is kept with the description it was made from (face name, height, width, bold,
// italic, escapement), its line layout, and the glyphs of a fixed set of characters.
//
// The file, little-endian: "MGA1", the font count (u32); per font the face name (u8 length, at
// most 31 Shift-JIS bytes), height, width, escapement (i32), bold, italic (u8), the layout (em,
// emX as i32; cell height, ascent, bold px, underline top and rows, strikeout top and rows as
// i32; cosine and sine as f64), the glyph count (u32); per glyph the code point (u32), left,
// top, width, height, advance (i32) and the bitmap, a bit a pixel, rows padded to bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared/text_layout.h"

namespace os::text {

struct AtlasGlyph {
    char32_t codePoint = 0;
    GlyphBits glyph;
};

struct AtlasFont {
    std::string faceSjis;
    int32_t height = 0, width = 0, escapement = 0;
    bool bold = false, italic = false;
    LineLayout line;
    std::vector<AtlasGlyph> glyphs;
};

// The most of each the reader takes: more is a malformed atlas.
constexpr uint32_t kAtlasFontLimit = 256;
constexpr uint32_t kAtlasGlyphLimit = 65536;
constexpr int32_t kAtlasGlyphSideLimit = 1024;

std::vector<uint8_t> WriteAtlas(const std::vector<AtlasFont>& fonts);
// False, with `fonts` emptied, for anything that is not a whole, well-formed atlas.
bool ReadAtlas(const uint8_t* data, size_t size, std::vector<AtlasFont>* fonts);

}  // namespace os::text
