// Text without anti-aliasing. The fonts the programs are known to create come laid out and
// rendered by the desktop's own text code, from the glyph atlas packed beside the program
// (glyphs.atlas): their lines are the desktop's to the pixel. Any other font, and any character
// the atlas lacks, is drawn by the browser: the page's canvas fills each glyph of the shipped
// Japanese faces (web fonts) at the font's size, slant and angle, and the coverage is cut at one
// half into text pixels, with cell height, ascent, rules and advances from the faces' own metrics
// (their OS/2 and post tables, read by the page), as on the desktop.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/formats/glyph_atlas.h"
#include "platform/shared/encoding.h"
#include "platform/shared/font_lines.h"
#include "platform/shared/sjis_glyph_cache.h"
#include "platform/shared/text_layout.h"
#include "platform/shared/text_render.h"
#include "platform/system.h"

namespace os::text {
namespace {

constexpr int64_t kMaxPixelSize = 1024;  // the page's canvas draws glyphs up to this size
// The page's faces: 0 Gothic, 1 Mincho.
constexpr int kGothic = 0, kMincho = 1;
const char* const kFaceNames[] = {"IPAGothic", "IPAMincho"};

// unitsPerEm, win ascent, win descent, average width, underline position and thickness,
// strikeout position and size, in font units; 0 when the face did not load. The page fetches a
// face the first time a font asks for it (the program waits for it), so a program that uses
// only one face downloads only that one.
EM_ASYNC_JS(int, LoadFaceMetrics, (int face, int32_t* out), {
    const m = await Module.milterraPage.faceMetrics(face);
    if (!m) return 0;
    for (let i = 0; i < 8; ++i) HEAP32[(out >> 2) + i] = m[i];
    return 1;
});

// Draws one glyph and writes its text pixels (one byte each) into `bits`, its box into box[0..4]
// (left, top from the pen, width, height) and its advance into box[4]; 0 when it does not fit.
EM_JS(int, RenderGlyph,
      (int face, int em, double sx, double xx, double xy, double yx, double yy, int bold,
       int codePoint, uint8_t* bits, int capacity, int32_t* box),
      {
          return Module.milterraPage.renderGlyph(face, em, sx, [ xx, xy, yx, yy ], bold, codePoint,
                                                 bits, capacity, box);
      });

using Glyph = GlyphBits;

struct FontKey {
    int face;
    int32_t height, width;
    bool bold, italic;
    int escapement;
    auto operator<=>(const FontKey&) const = default;
};

}  // namespace

struct FontInstance {
    FontKey key;
    LineLayout line;
    std::unordered_map<char32_t, Glyph> glyphs;
    SjisGlyphCache<Glyph> sjis;
    Font decorations[4];
};

namespace {

const FaceMetrics* FaceOf(int face) {
    static FaceMetrics metrics[2];
    static bool loaded[2] = {false, false}, asked[2] = {false, false};
    if (!asked[face]) {
        asked[face] = true;
        int32_t m[8] = {};
        if (LoadFaceMetrics(face, m) && m[0] > 0 && m[1] + m[2] > 0) {
            metrics[face] =
                FaceMetrics{m[0], m[1], m[2], m[3] > 0 ? m[3] : m[0] / 2, m[4], m[5], m[6], m[7]};
            loaded[face] = true;
        }
    }
    return loaded[face] ? &metrics[face] : nullptr;
}

// Mincho names are the Mincho face; every other name, Gothic ones and unknown ones alike, the
// Gothic face (the page has no other faces to match).
int FaceFor(std::string_view faceSjis) {
    const std::string utf8 = SjisToUtf8(faceSjis);
    const std::u8string_view mincho = u8"明朝";
    if (utf8.find(std::string(mincho.begin(), mincho.end())) != std::string::npos ||
        utf8.find("Mincho") != std::string::npos)
        return kMincho;
    return kGothic;
}

std::unique_ptr<FontInstance> MakeInstance(const FontKey& key) {
    const FaceMetrics* face = FaceOf(key.face);
    LineLayout line;
    if (face == nullptr ||
        !LayOutLine(*face, key.height, key.width, key.bold, key.escapement, kMaxPixelSize, &line))
        return nullptr;
    auto font = std::make_unique<FontInstance>();
    font->key = key;
    font->line = line;
    return font;
}

// The atlas beside the program, read once; empty when there is none, when it is malformed, or
// when the environment says MILTERRA_GLYPH_ATLAS=0 (every glyph drawn by the canvas).
const std::vector<AtlasFont>& Atlas() {
    static const std::vector<AtlasFont> atlas = [] {
        if (const char* use = std::getenv("MILTERRA_GLYPH_ATLAS");
            use && std::strcmp(use, "0") == 0)
            return std::vector<AtlasFont>{};
        std::string folder = GetModuleFileName();
        folder.erase(folder.find_last_of('\\') + 1);
        std::vector<uint8_t> bytes;
        std::vector<AtlasFont> fonts;
        if (ReadRegularFile(ResolvePath((folder + "glyphs.atlas").c_str()), size_t{64} << 20,
                            &bytes, nullptr) == FileReadStatus::Read &&
            !ReadAtlas(bytes.data(), bytes.size(), &fonts))
            std::fprintf(stderr, "glyphs.atlas is malformed: every font is drawn by the page\n");
        return fonts;
    }();
    return atlas;
}

// The atlas font made from this description, or -1.
int AtlasIndex(std::string_view faceSjis, const FontKey& key) {
    const std::vector<AtlasFont>& atlas = Atlas();
    for (size_t i = 0; i < atlas.size(); ++i) {
        const AtlasFont& f = atlas[i];
        if (f.faceSjis == faceSjis && f.height == key.height && f.width == key.width &&
            f.bold == key.bold && f.italic == key.italic && f.escapement == key.escapement)
            return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<FontInstance> FromAtlas(const AtlasFont& atlas, const FontKey& key) {
    auto font = std::make_unique<FontInstance>();
    font->key = key;
    font->line = atlas.line;
    for (const AtlasGlyph& g : atlas.glyphs) font->glyphs.emplace(g.codePoint, g.glyph);
    return font;
}

FontInstance* InstanceFor(std::string_view faceSjis, const FontKey& key) {
    static std::map<std::pair<int, FontKey>, std::unique_ptr<FontInstance>> cache;
    const int index = AtlasIndex(faceSjis, key);
    const std::pair<int, FontKey> id{index, key};
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.emplace(id, index >= 0 ? FromAtlas(Atlas()[index], key) : MakeInstance(key))
                 .first;
    return it->second.get();
}

Glyph Render(const FontInstance& font, char32_t cp) {
    Glyph glyph;
    const LineLayout& l = font.line;
    const int em = static_cast<int>(l.em);
    const double sx = static_cast<double>(l.emX) / static_cast<double>(l.em);
    const GlyphTurn turn = TurnOf(l, font.key.italic);  // as the desktop turns its outlines
    // The glyph's box is at most its em turned, with the slant and the bold on top.
    const int side = 4 * static_cast<int>(std::max(l.em, l.emX)) + 8;
    std::vector<uint8_t> bits(static_cast<size_t>(side) * side);
    int32_t box[5] = {};
    if (!RenderGlyph(font.key.face, em, sx, turn.xx, turn.xy, turn.yx, turn.yy, l.boldPx,
                     static_cast<int>(cp), bits.data(), static_cast<int>(bits.size()), box))
        return glyph;
    glyph.left = box[0];
    glyph.top = box[1];
    glyph.width = box[2];
    glyph.height = box[3];
    glyph.advance = box[4] + l.boldPx;
    bits.resize(static_cast<size_t>(glyph.width) * glyph.height);
    glyph.bits = std::move(bits);
    return glyph;
}

const Glyph& GlyphFor(FontInstance& font, char32_t cp) {
    return CachedGlyph(font, cp, [&font, cp] { return Render(font, cp); });
}

}  // namespace

Font* CreateFont(const FontDesc& desc) {
    const std::string_view name = FaceNameOf(desc);
    FontInstance* instance =
        InstanceFor(name, FontKey{FaceFor(name), desc.height, desc.width, BoldOf(desc),
                                  desc.italic != 0, EscapementOf(desc)});
    if (instance == nullptr) return nullptr;
    return DecorationOf<Font>(*instance, desc);
}

void DeleteFont(Font*) {}

void MeasureText(Font* font, std::string_view sjis, int* width, int* height) {
    MeasureLine<GlyphFor>(font, sjis, width, height);
}

void DrawText(const TextTarget& target, Font* font, int x, int y, std::string_view sjis,
              const TextStyle& style) {
    DrawFontLine<GlyphFor>(target, font, x, y, sjis, style);
}

// The page's two faces, both Japanese; listing them fetches neither.
void EnumerateFonts(const std::function<bool(const char* faceSjis, uint8_t charSet)>& each) {
    for (const char* face : kFaceNames)
        if (!each(face, 128)) break;
}

}  // namespace os::text
