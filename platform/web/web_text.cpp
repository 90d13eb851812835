// Text without anti-aliasing, its glyphs drawn by the browser: the page's canvas fills each glyph
// of the shipped Japanese faces (web fonts) at the font's size, slant and angle, and the coverage
// is cut at one half into text pixels. Cell height, ascent, rules and advances follow the faces'
// own metrics (their OS/2 and post tables, read by the page), as on the desktop.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/common/blit.h"
#include "platform/common/encoding.h"
#include "platform/common/sjis_glyph_cache.h"
#include "platform/common/text_render.h"

namespace os::text {
namespace {
struct FontInstance;
}

struct Font {
    FontInstance* instance = nullptr;
    bool underline = false;
    bool strikeOut = false;
};

namespace {

constexpr int kDefaultCellHeight = 12;
constexpr int64_t kMaxPixelSize = 1024;  // the page's canvas draws glyphs up to this size
constexpr double kItalicSlant = 0.2126;  // about 12 degrees
// The page's faces: 0 Gothic, 1 Mincho.
constexpr int kGothic = 0, kMincho = 1;
const char* const kFaceNames[] = {"IPAGothic", "IPAMincho"};

// unitsPerEm, win ascent, win descent, average width, underline position and thickness,
// strikeout position and size, in font units; 0 when the face did not load. The page fetches a
// face the first time a font asks for it (the program waits for it), so a program that uses
// only one face downloads only that one.
EM_ASYNC_JS(int, FaceMetrics, (int face, int32_t* out), {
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

struct Metrics {
    int unitsPerEm = 1, ascent = 0, descent = 0, avgWidth = 0;
    int underlinePos = 0, underlineThickness = 0, strikePos = 0, strikeThickness = 0;
};

struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    int advance = 0;
    std::vector<uint8_t> bits;
};

struct FontKey {
    int face;
    int32_t height, width;
    bool bold, italic;
    int escapement;
    auto operator<=>(const FontKey&) const = default;
};

struct FontInstance {
    FontKey key;
    int em = 1;
    double sx = 1;  // horizontal scale of a font with its own average width
    int cellHeight = 0, ascent = 0, boldPx = 0;
    int underlineTop = 0, underlineRows = 0, strikeTop = 0, strikeRows = 0;
    double cosA = 1, sinA = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
    SjisGlyphCache<Glyph> sjis;
    Font decorations[4];
};

const Metrics* FaceOf(int face) {
    static Metrics metrics[2];
    static bool loaded[2] = {false, false}, asked[2] = {false, false};
    if (!asked[face]) {
        asked[face] = true;
        int32_t m[8] = {};
        if (FaceMetrics(face, m) && m[0] > 0 && m[1] + m[2] > 0) {
            metrics[face] =
                Metrics{m[0], m[1], m[2], m[3] > 0 ? m[3] : m[0] / 2, m[4], m[5], m[6], m[7]};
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

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

void SetAngle(FontInstance& font, int tenths) {
    const double radians = tenths * std::numbers::pi / 1800.0;
    font.cosA = std::cos(radians);
    font.sinA = std::sin(radians);
    if (tenths % 900 == 0) {  // exact right angles keep turned text pixel-exact
        font.cosA = std::round(font.cosA);
        font.sinA = std::round(font.sinA);
    }
}

void PlaceRule(const FontInstance& font, double depth, double thickness, int* top, int* rows) {
    *rows = std::max(1, Round(thickness));
    *top = font.ascent + Round(depth - thickness / 2);
    *top = std::clamp(*top, 0, std::max(0, font.cellHeight - *rows));
}

std::unique_ptr<FontInstance> MakeInstance(const FontKey& key) {
    const Metrics* face = FaceOf(key.face);
    if (face == nullptr) return nullptr;
    const int64_t designCell = face->ascent + face->descent;
    int64_t cell = key.height == 0 ? kDefaultCellHeight : key.height;
    int64_t em;
    if (cell > 0) {
        em = std::llround(static_cast<double>(cell) * face->unitsPerEm / designCell);
    } else {
        em = -cell;
        cell = std::llround(static_cast<double>(em) * designCell / face->unitsPerEm);
    }
    em = std::max<int64_t>(em, 1);
    const int64_t emX =
        key.width == 0
            ? em
            : std::max<int64_t>(1, std::llround(std::abs(static_cast<double>(key.width)) *
                                                face->unitsPerEm / face->avgWidth));
    if (cell > kMaxPixelSize || em > kMaxPixelSize || emX > kMaxPixelSize) return nullptr;
    auto font = std::make_unique<FontInstance>();
    font->key = key;
    font->em = static_cast<int>(em);
    font->sx = static_cast<double>(emX) / static_cast<double>(em);
    font->cellHeight = std::max(1, static_cast<int>(cell));
    font->ascent = Round(static_cast<double>(font->cellHeight) * face->ascent / designCell);
    font->boldPx = key.bold ? std::max(1, Round(em / 24.0)) : 0;
    SetAngle(*font, key.escapement);
    const double scale = static_cast<double>(em) / face->unitsPerEm;
    PlaceRule(*font, -face->underlinePos * scale, face->underlineThickness * scale,
              &font->underlineTop, &font->underlineRows);
    PlaceRule(*font, -(face->strikePos - face->strikeThickness / 2.0) * scale,
              face->strikeThickness * scale, &font->strikeTop, &font->strikeRows);
    return font;
}

FontInstance* InstanceFor(const FontKey& key) {
    static std::map<FontKey, std::unique_ptr<FontInstance>> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, MakeInstance(key)).first;
    return it->second.get();
}

Glyph Render(const FontInstance& font, char32_t cp) {
    Glyph glyph;
    const double slant = font.key.italic ? kItalicSlant : 0.0;
    // Rotation times shear, y up, as the desktop turns its outlines.
    const double xx = font.cosA, xy = font.cosA * slant - font.sinA, yx = font.sinA,
                 yy = font.sinA * slant + font.cosA;
    // The glyph's box is at most its em turned, with the slant and the bold on top.
    const int side = 4 * std::max(font.em, static_cast<int>(font.em * font.sx)) + 8;
    std::vector<uint8_t> bits(static_cast<size_t>(side) * side);
    int32_t box[5] = {};
    if (!RenderGlyph(font.key.face, font.em, font.sx, xx, xy, yx, yy, font.boldPx,
                     static_cast<int>(cp), bits.data(), static_cast<int>(bits.size()), box))
        return glyph;
    glyph.left = box[0];
    glyph.top = box[1];
    glyph.width = box[2];
    glyph.height = box[3];
    glyph.advance = box[4] + font.boldPx;
    bits.resize(static_cast<size_t>(glyph.width) * glyph.height);
    glyph.bits = std::move(bits);
    return glyph;
}

const Glyph& GlyphFor(FontInstance& font, char32_t cp) {
    auto it = font.glyphs.find(cp);
    if (it != font.glyphs.end()) return it->second;
    return font.glyphs.emplace(cp, Render(font, cp)).first->second;
}

class Canvas {
  public:
    explicit Canvas(const TextTarget& target) : t_(target) {}
    void Put(int64_t x, int64_t y, uint32_t pixel) const {
        if (x < 0 || y < 0 || x >= t_.width || y >= t_.height) return;
        uint8_t* p = t_.pixels + static_cast<ptrdiff_t>(y) * t_.pitch +
                     static_cast<ptrdiff_t>(x) * t_.bytesPerPixel;
        if (t_.bytesPerPixel == 2) {
            const auto v = static_cast<uint16_t>(pixel);
            std::memcpy(p, &v, sizeof v);
        } else {
            std::memcpy(p, &pixel, sizeof pixel);
        }
    }
    void Fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) const {
        x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
        x1 = std::min<int64_t>(x1, t_.width), y1 = std::min<int64_t>(y1, t_.height);
        if (x1 <= x0 || y1 <= y0) return;
        blit::Fill(t_.pixels + static_cast<ptrdiff_t>(y0) * t_.pitch + x0 * t_.bytesPerPixel,
                   t_.pitch, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), t_.bytesPerPixel,
                   pixel);
    }
    void PutGlyph(int64_t x, int64_t y, const Glyph& g, uint32_t pixel) const {
        for (int r = 0; r < g.height; ++r)
            for (int c = 0; c < g.width; ++c)
                if (g.bits[static_cast<size_t>(r) * g.width + c]) Put(x + c, y + r, pixel);
    }
    int width() const { return t_.width; }
    int height() const { return t_.height; }

  private:
    TextTarget t_;
};

// Fills the pixels whose centres fall in [u0, u1) x [v0, v1) of the turned text frame at (x, y).
void FillTurned(const Canvas& canvas, const FontInstance& f, double x, double y, double u0,
                double v0, double u1, double v1, uint32_t pixel) {
    const auto X = [&](double u, double v) { return x + u * f.cosA + v * f.sinA; };
    const auto Y = [&](double u, double v) { return y - u * f.sinA + v * f.cosA; };
    const double xs[] = {X(u0, v0), X(u1, v0), X(u0, v1), X(u1, v1)};
    const double ys[] = {Y(u0, v0), Y(u1, v0), Y(u0, v1), Y(u1, v1)};
    const auto clamp = [](double v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0, 1.0 * limit));
    };
    const int xMin = clamp(std::floor(*std::min_element(xs, xs + 4)), canvas.width());
    const int xMax = clamp(std::ceil(*std::max_element(xs, xs + 4)), canvas.width());
    const int yMin = clamp(std::floor(*std::min_element(ys, ys + 4)), canvas.height());
    const int yMax = clamp(std::ceil(*std::max_element(ys, ys + 4)), canvas.height());
    for (int py = yMin; py < yMax; ++py) {
        for (int px = xMin; px < xMax; ++px) {
            const double dx = px + 0.5 - x, dy = py + 0.5 - y;
            const double u = dx * f.cosA - dy * f.sinA, v = dx * f.sinA + dy * f.cosA;
            if (u >= u0 && u < u1 && v >= v0 && v < v1) canvas.Put(px, py, pixel);
        }
    }
}

int64_t Advance(FontInstance& fi, std::string_view sjis) {
    int64_t advance = 0;
    fi.sjis.Walk(
        sjis, [&fi](char32_t cp) { return &GlyphFor(fi, cp); },
        [&advance](const Glyph& g) { advance += g.advance; });
    return advance;
}

}  // namespace

Font* CreateFont(const FontDesc& desc) {
    const int face =
        FaceFor(std::string_view(desc.faceName, strnlen(desc.faceName, sizeof desc.faceName)));
    const int escapement = ((desc.escapement % 3600) + 3600) % 3600;
    FontInstance* instance = InstanceFor(
        FontKey{face, desc.height, desc.width, desc.weight >= 600, desc.italic != 0, escapement});
    if (instance == nullptr) return nullptr;
    Font& font =
        instance->decorations[(desc.underline != 0 ? 1 : 0) + (desc.strikeOut != 0 ? 2 : 0)];
    font = Font{instance, desc.underline != 0, desc.strikeOut != 0};
    return &font;
}

void DeleteFont(Font*) {}

void MeasureText(Font* font, std::string_view sjis, int* width, int* height) {
    int64_t w = 0;
    int h = 0;
    if (font != nullptr) {
        w = Advance(*font->instance, sjis);
        h = font->instance->cellHeight;
    }
    if (width != nullptr) *width = static_cast<int>(std::min<int64_t>(w, INT32_MAX));
    if (height != nullptr) *height = h;
}

void DrawText(const TextTarget& target, Font* font, int x, int y, std::string_view sjis,
              const TextStyle& style) {
    if (font == nullptr || sjis.empty() || target.pixels == nullptr || target.width <= 0 ||
        target.height <= 0 || (target.bytesPerPixel != 2 && target.bytesPerPixel != 4))
        return;
    const Canvas canvas(target);
    FontInstance& fi = *font->instance;
    const int64_t advance = Advance(fi, sjis);
    const bool upright = fi.cosA == 1.0 && fi.sinA == 0.0;
    const auto rule = [&](int top, int rows, uint32_t pixel) {
        if (upright)
            canvas.Fill(x, y + top, x + advance, y + top + rows, pixel);
        else
            FillTurned(canvas, fi, x, y, 0, top, static_cast<double>(advance), top + rows, pixel);
    };
    if (style.opaque) rule(0, fi.cellHeight, style.backPixel);
    int64_t pen = 0;
    fi.sjis.Walk(
        sjis, [&fi](char32_t cp) { return &GlyphFor(fi, cp); },
        [&](const Glyph& g) {
            const double u = static_cast<double>(pen), v = fi.ascent;
            const int64_t ox = std::llround(x + u * fi.cosA + v * fi.sinA) + g.left;
            const int64_t oy = std::llround(y - u * fi.sinA + v * fi.cosA) + g.top;
            canvas.PutGlyph(ox, oy, g, style.textPixel);
            pen += g.advance;
        });
    if (font->underline) rule(fi.underlineTop, fi.underlineRows, style.textPixel);
    if (font->strikeOut) rule(fi.strikeTop, fi.strikeRows, style.textPixel);
}

void EnumerateFonts(const std::function<bool(const char* faceSjis, uint8_t charSet)>& each) {
    for (int face = 0; face < 2; ++face)
        if (FaceOf(face) != nullptr && !each(kFaceNames[face], 128)) break;
}

}  // namespace os::text
