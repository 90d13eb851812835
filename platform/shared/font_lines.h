// The fonts CreateFont hands out, whoever renders their glyphs: each is one of the four
// decorations (plain, underlined, struck out, both) of a shared instance that holds the line's
// layout (`line`), its glyphs and their Shift-JIS walk (`sjis`); and the measuring and drawing
// of a line in one. `glyphFor(instance, codePoint)`, a function, gives a code point's glyph.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/shared/text_layout.h"
#include "platform/shared/text_render.h"

namespace os::text {

// Each text backend's own: a font's layout, glyphs and Shift-JIS walk (`line`, `glyphs`, `sjis`),
// shared by the fonts made alike.
struct FontInstance;

// What CreateFont hands out: one of the four decorations of a shared instance. Fonts live as
// long as their instance, the whole run, so making and deleting one costs nothing.
struct Font {
    FontInstance* instance = nullptr;
    bool underline = false;
    bool strikeOut = false;
};

// The description's face name, without the rest of its field.
inline std::string_view FaceNameOf(const FontDesc& desc) {
    return std::string_view(desc.faceName, strnlen(desc.faceName, sizeof desc.faceName));
}
// Its escapement in [0, 3600) tenths of a degree.
inline int EscapementOf(const FontDesc& desc) {
    return ((desc.escapement % 3600) + 3600) % 3600;
}
inline bool BoldOf(const FontDesc& desc) {
    return desc.weight >= 600;
}

// The instance's glyph of a code point, made by `make()` the first time it is asked for.
template <class Instance, class Make>
const GlyphBits& CachedGlyph(Instance& fi, char32_t cp, Make&& make) {
    auto it = fi.glyphs.find(cp);
    if (it != fi.glyphs.end()) return it->second;
    return fi.glyphs.emplace(cp, make()).first->second;
}

template <class Font, class Instance>
Font* DecorationOf(Instance& instance, const FontDesc& desc) {
    Font& font =
        instance.decorations[(desc.underline != 0 ? 1 : 0) + (desc.strikeOut != 0 ? 2 : 0)];
    font = Font{&instance, desc.underline != 0, desc.strikeOut != 0};
    return &font;
}

template <auto glyphFor, class Instance, class Each>
void WalkGlyphs(Instance& fi, std::string_view sjis, Each&& each) {
    fi.sjis.Walk(
        sjis, [&fi](char32_t cp) { return &glyphFor(fi, cp); }, each);
}

template <auto glyphFor, class Instance>
int64_t LineAdvance(Instance& fi, std::string_view sjis) {
    int64_t advance = 0;
    WalkGlyphs<glyphFor>(fi, sjis, [&advance](const GlyphBits& g) { advance += g.advance; });
    return advance;
}

template <auto glyphFor, class Font>
void MeasureLine(Font* font, std::string_view sjis, int* width, int* height) {
    int64_t w = 0;
    int h = 0;
    if (font != nullptr) {
        w = LineAdvance<glyphFor>(*font->instance, sjis);
        h = font->instance->line.cellHeight;
    }
    if (width != nullptr) *width = static_cast<int>(std::min<int64_t>(w, INT32_MAX));
    if (height != nullptr) *height = h;
}

template <auto glyphFor, class Font>
void DrawFontLine(const TextTarget& target, Font* font, int x, int y, std::string_view sjis,
                  const TextStyle& style) {
    if (font == nullptr || sjis.empty() || target.pixels == nullptr || target.width <= 0 ||
        target.height <= 0 || (target.bytesPerPixel != 2 && target.bytesPerPixel != 4)) {
        return;
    }
    auto& fi = *font->instance;
    DrawLine(target, fi.line, font->underline, font->strikeOut, x, y,
             LineAdvance<glyphFor>(fi, sjis), style,
             [&fi, sjis](auto&& each) { WalkGlyphs<glyphFor>(fi, sjis, each); });
}

}  // namespace os::text
