#include "platform/common/text_render.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/common/blit.h"
#include "platform/common/encoding.h"
#include "platform/common/sjis_glyph_cache.h"

namespace os::text {
namespace {
struct FontInstance;
}

// What CreateFont hands out: one of the four decorations of a shared instance. Fonts live as
// long as their instance, the whole run, so making and deleting one costs nothing.
struct Font {
    FontInstance* instance = nullptr;
    bool underline = false;
    bool strikeOut = false;
};

namespace {

constexpr int kDefaultCellHeight = 12;
constexpr int64_t kMaxPixelSize = 4096;
constexpr double kItalicSlant = 0.2126;  // about 12 degrees
constexpr int kMaxFaceNameBytes = 31;    // a face name field holds 32 bytes with its NUL

struct FaceFile {
    std::string path;
    int index = 0;
    auto operator<=>(const FaceFile&) const = default;
};

// An opened font file with its design metrics in font units.
struct LoadedFace {
    FT_Face face = nullptr;
    int unitsPerEm = 1, ascent = 0, descent = 0, avgWidth = 0;
    int underlinePos = 0, underlineThickness = 0, strikePos = 0, strikeThickness = 0;
};

struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;  // bitmap offset from the pen, y down
    int advance = 0;                               // whole pixels along the line
    std::vector<uint8_t> bits;                     // width*height, 1 = text pixel
};

struct FontKey {
    const FaceFile* file;  // one object per distinct face file
    int32_t height, width;
    bool bold, italic;
    int escapement;
    auto operator<=>(const FontKey&) const = default;
};

// Everything derived from a font description; shared by all fonts created alike.
struct FontInstance {
    FontKey key;
    LoadedFace* face = nullptr;
    FT_Size size = nullptr;
    int cellHeight = 0, ascent = 0, boldPx = 0;
    int underlineTop = 0, underlineRows = 0, strikeTop = 0, strikeRows = 0;
    double cosA = 1, sinA = 0;
    FontInstance* fallback = nullptr;  // Japanese face for code points this face lacks
    bool fallbackResolved = false;
    std::unordered_map<char32_t, Glyph> glyphs;  // nodes stay put: the cache points into it
    SjisGlyphCache<Glyph> sjis;
    Font decorations[4];  // plain, underlined, struck out, both
};

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

std::string Utf8(std::u8string_view s) {
    return {s.begin(), s.end()};
}

// Generic Japanese face names stand for the installed Gothic and Mincho faces.
std::string FamilyFor(const std::string& faceUtf8) {
    if (faceUtf8.find(Utf8(u8"ゴシック")) != std::string::npos) return "IPAGothic";
    if (faceUtf8.find(Utf8(u8"明朝")) != std::string::npos) return "IPAMincho";
    return faceUtf8;
}

// Fontconfig's best scalable match for the family, asking for Japanese coverage.
std::optional<FaceFile> MatchFace(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::optional<FaceFile> found;
    for (int i = 0; sorted != nullptr && i < sorted->nfont && !found; ++i) {
        FcBool scalable = FcFalse;
        FcChar8* path = nullptr;
        int index = 0;
        if (FcPatternGetBool(sorted->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch &&
            scalable && FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &path) == FcResultMatch) {
            FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
            found = FaceFile{reinterpret_cast<const char*>(path), index};
        }
    }
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return found;
}

// The face file for a face name, or nullptr when none matches. The same file is always the same
// object, so fonts can be keyed by its address; the last name asked for is answered without a
// lookup.
const FaceFile* ResolveFace(std::string_view faceSjis) {
    static std::set<FaceFile> files;
    static std::map<std::string, const FaceFile*, std::less<>> byName;
    static std::string lastName;
    static const FaceFile* last = nullptr;
    static bool asked = false;
    if (asked && faceSjis == lastName) return last;
    auto it = byName.find(faceSjis);
    if (it == byName.end()) {
        const std::optional<FaceFile> match = MatchFace(FamilyFor(SjisToUtf8(faceSjis)));
        const FaceFile* file = match ? &*files.insert(*match).first : nullptr;
        it = byName.emplace(std::string(faceSjis), file).first;
    }
    lastName.assign(faceSjis);  // within its capacity after the first long name
    last = it->second;
    asked = true;
    return last;
}

LoadedFace* OpenFace(const FaceFile& file) {
    static std::map<FaceFile, std::unique_ptr<LoadedFace>> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<LoadedFace> loaded;
    FT_Face face = nullptr;
    if (Library() != nullptr && FT_New_Face(Library(), file.path.c_str(), file.index, &face) == 0) {
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
            loaded = std::make_unique<LoadedFace>();
            loaded->face = face;
            loaded->unitsPerEm = face->units_per_EM;
            loaded->ascent = face->ascender;
            loaded->descent = -face->descender;
            loaded->avgWidth = face->units_per_EM / 2;
            loaded->underlinePos = face->underline_position;
            loaded->underlineThickness = face->underline_thickness;
            loaded->strikePos = face->units_per_EM / 4;
            loaded->strikeThickness = face->underline_thickness;
            // The cell of a TrueType face spans the OS/2 Windows ascent and descent.
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            if (os2 != nullptr && os2->version != 0xFFFF) {
                if (os2->usWinAscent + os2->usWinDescent > 0) {
                    loaded->ascent = os2->usWinAscent;
                    loaded->descent = os2->usWinDescent;
                }
                if (os2->xAvgCharWidth > 0) loaded->avgWidth = os2->xAvgCharWidth;
                if (os2->yStrikeoutSize > 0) {
                    loaded->strikePos = os2->yStrikeoutPosition;
                    loaded->strikeThickness = os2->yStrikeoutSize;
                }
            }
            if (loaded->ascent + loaded->descent <= 0) loaded.reset();
        }
        if (!loaded) FT_Done_Face(face);
    }
    return cache.emplace(file, std::move(loaded)).first->second.get();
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

// Decoration rows within the cell: `depth` px below the baseline (negative: above).
void PlaceRule(const FontInstance& font, double depth, double thickness, int* top, int* rows) {
    *rows = std::max(1, Round(thickness));
    *top = font.ascent + Round(depth - thickness / 2);
    *top = std::clamp(*top, 0, std::max(0, font.cellHeight - *rows));
}

std::unique_ptr<FontInstance> MakeInstance(const FontKey& key) {
    LoadedFace* face = OpenFace(*key.file);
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
    font->face = face;
    if (FT_New_Size(face->face, &font->size) != 0) return nullptr;
    FT_Activate_Size(font->size);
    if (FT_Set_Pixel_Sizes(face->face, static_cast<FT_UInt>(emX), static_cast<FT_UInt>(em)) != 0) {
        FT_Done_Size(font->size);
        return nullptr;
    }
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
    static const FontKey* lastKey = nullptr;  // the font made last is most often made again
    static FontInstance* last = nullptr;
    if (lastKey != nullptr && *lastKey == key) return last;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, MakeInstance(key)).first;
    lastKey = &it->first;
    last = it->second.get();
    return last;
}

// Loads unrotated with mono hinting, then emboldens, slants and turns the outline itself, so
// that bold widens along the line whatever the escapement.
Glyph RenderGlyph(const FontInstance& font, FT_UInt index) {
    Glyph glyph;
    FT_Face face = font.face->face;
    FT_Activate_Size(font.size);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + font.boldPx;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
    if (font.boldPx > 0) FT_Outline_EmboldenXY(&slot->outline, font.boldPx * 64, 0);
    const double slant = font.key.italic ? kItalicSlant : 0.0;
    const auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); };
    // Rotation times shear, in FreeType's y-up coordinates.
    FT_Matrix m{fixed(font.cosA), fixed(font.cosA * slant - font.sinA), fixed(font.sinA),
                fixed(font.sinA * slant + font.cosA)};
    FT_Outline_Transform(&slot->outline, &m);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = -slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.bits.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int row = 0; row < glyph.height; ++row) {
        const uint8_t* src = bitmap.buffer + row * bitmap.pitch;
        for (int col = 0; col < glyph.width; ++col) {
            const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                ? (src[col >> 3] & (0x80 >> (col & 7))) != 0
                                : src[col] >= 128;
            glyph.bits[static_cast<size_t>(row) * glyph.width + col] = on;
        }
    }
    return glyph;
}

FontInstance* Fallback(FontInstance& font) {
    if (!font.fallbackResolved) {
        font.fallbackResolved = true;
        const FaceFile* japanese = ResolveFace("");
        if (japanese != nullptr && japanese != font.key.file) {
            FontKey key = font.key;
            key.file = japanese;
            font.fallback = InstanceFor(key);
        }
    }
    return font.fallback;
}

const Glyph& GlyphFor(FontInstance& font, char32_t cp) {
    auto it = font.glyphs.find(cp);
    if (it != font.glyphs.end()) return it->second;
    FT_UInt index = FT_Get_Char_Index(font.face->face, cp);
    Glyph glyph;
    FontInstance* other = nullptr;
    if (index == 0 && cp >= 0x20 && (other = Fallback(font)) != nullptr &&
        FT_Get_Char_Index(other->face->face, cp) != 0) {
        glyph = GlyphFor(*other, cp);
    } else {
        glyph = RenderGlyph(font, index);
    }
    return font.glyphs.emplace(cp, std::move(glyph)).first->second;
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
    // Fills [x0, x1) x [y0, y1), cut to the target.
    void Fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) const {
        x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
        x1 = std::min<int64_t>(x1, t_.width), y1 = std::min<int64_t>(y1, t_.height);
        if (x1 <= x0 || y1 <= y0) return;
        blit::Fill(t_.pixels + static_cast<ptrdiff_t>(y0) * t_.pitch + x0 * t_.bytesPerPixel,
                   t_.pitch, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0),
                   t_.bytesPerPixel, pixel);
    }
    // The glyph's text pixels with its bitmap's top-left at (x, y), cut to the target.
    void PutGlyph(int64_t x, int64_t y, const Glyph& g, uint32_t pixel) const {
        const int64_t c0 = std::max<int64_t>(0, -x), c1 = std::min<int64_t>(g.width, t_.width - x);
        const int64_t r0 = std::max<int64_t>(0, -y),
                      r1 = std::min<int64_t>(g.height, t_.height - y);
        for (int64_t r = r0; r < r1; ++r) {
            const uint8_t* bits = g.bits.data() + r * g.width;
            uint8_t* row = t_.pixels + static_cast<ptrdiff_t>(y + r) * t_.pitch;
            for (int64_t c = c0; c < c1; ++c) {
                if (!bits[c]) continue;
                if (t_.bytesPerPixel == 2)
                    reinterpret_cast<uint16_t*>(row)[x + c] = static_cast<uint16_t>(pixel);
                else
                    reinterpret_cast<uint32_t*>(row)[x + c] = pixel;
            }
        }
    }
    int width() const { return t_.width; }
    int height() const { return t_.height; }

  private:
    TextTarget t_;
};

// Maps text coordinates (u along the line, v down the cell) to the target, about (x, y).
struct TextFrame {
    double x, y, cosA, sinA;
    double X(double u, double v) const { return x + u * cosA + v * sinA; }
    double Y(double u, double v) const { return y - u * sinA + v * cosA; }
};

// Fills the pixels whose centres fall in [u0, u1) x [v0, v1) of the text frame.
void FillTextRect(const Canvas& canvas, const TextFrame& f, double u0, double v0, double u1,
                  double v1, uint32_t pixel) {
    const double xs[] = {f.X(u0, v0), f.X(u1, v0), f.X(u0, v1), f.X(u1, v1)};
    const double ys[] = {f.Y(u0, v0), f.Y(u1, v0), f.Y(u0, v1), f.Y(u1, v1)};
    // Clamped as doubles, so far-off text cannot overflow the integer conversion.
    const auto clamp = [](double v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0, 1.0 * limit));
    };
    const int xMin = clamp(std::floor(*std::min_element(xs, xs + 4)), canvas.width());
    const int xMax = clamp(std::ceil(*std::max_element(xs, xs + 4)), canvas.width());
    const int yMin = clamp(std::floor(*std::min_element(ys, ys + 4)), canvas.height());
    const int yMax = clamp(std::ceil(*std::max_element(ys, ys + 4)), canvas.height());
    for (int py = yMin; py < yMax; ++py) {
        for (int px = xMin; px < xMax; ++px) {
            const double dx = px + 0.5 - f.x, dy = py + 0.5 - f.y;
            const double u = dx * f.cosA - dy * f.sinA, v = dx * f.sinA + dy * f.cosA;
            if (u >= u0 && u < u1 && v >= v0 && v < v1) canvas.Put(px, py, pixel);
        }
    }
}

std::string TruncateSjis(const std::string& s, size_t maxBytes) {
    size_t end = 0;
    while (end < s.size()) {
        const auto b = static_cast<unsigned char>(s[end]);
        const size_t len = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        if (end + len > maxBytes) break;
        end += len;
    }
    return s.substr(0, end);
}

// The names a face is listed under: those code page 932 can hold, else its first, garbled.
std::vector<std::string> SjisFamilyNames(FcPattern* font) {
    std::vector<std::string> names;
    std::string first;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const std::string utf8 = reinterpret_cast<const char*>(name);
        const std::string sjis = Utf8ToSjis(utf8);
        if (i == 0) first = sjis;
        if (SjisToUtf8(sjis) == utf8) names.push_back(TruncateSjis(sjis, kMaxFaceNameBytes));
    }
    if (names.empty() && !first.empty()) names.push_back(TruncateSjis(first, kMaxFaceNameBytes));
    return names;
}

uint8_t CharSetOf(FcPattern* font) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang) {
        return 128;
    }
#ifdef FC_SYMBOL
    FcBool symbol = FcFalse;
    if (FcPatternGetBool(font, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol) return 2;
#endif
    return 0;
}

// An upright line: boxes and glyphs go straight to their pixels.
void DrawUpright(const Canvas& canvas, Font& font, int64_t x, int64_t y, std::string_view sjis,
                 int64_t advance, const TextStyle& style) {
    FontInstance& fi = *font.instance;
    if (style.opaque) canvas.Fill(x, y, x + advance, y + fi.cellHeight, style.backPixel);
    int64_t pen = x;
    fi.sjis.Walk(
        sjis, [&fi](char32_t cp) { return &GlyphFor(fi, cp); },
        [&](const Glyph& g) {
            canvas.PutGlyph(pen + g.left, y + fi.ascent + g.top, g, style.textPixel);
            pen += g.advance;
        });
    if (font.underline)
        canvas.Fill(x, y + fi.underlineTop, x + advance, y + fi.underlineTop + fi.underlineRows,
                    style.textPixel);
    if (font.strikeOut)
        canvas.Fill(x, y + fi.strikeTop, x + advance, y + fi.strikeTop + fi.strikeRows,
                    style.textPixel);
}

// A turned line: the box and rules are turned about the start point pixel by pixel.
void DrawTurned(const Canvas& canvas, Font& font, int x, int y, std::string_view sjis,
                int64_t advance, const TextStyle& style) {
    FontInstance& fi = *font.instance;
    const TextFrame frame{static_cast<double>(x), static_cast<double>(y), fi.cosA, fi.sinA};
    if (style.opaque) FillTextRect(canvas, frame, 0, 0, advance, fi.cellHeight, style.backPixel);
    int64_t pen = 0;
    fi.sjis.Walk(
        sjis, [&fi](char32_t cp) { return &GlyphFor(fi, cp); },
        [&](const Glyph& g) {
            const int64_t ox = std::llround(frame.X(pen, fi.ascent)) + g.left;
            const int64_t oy = std::llround(frame.Y(pen, fi.ascent)) + g.top;
            canvas.PutGlyph(ox, oy, g, style.textPixel);
            pen += g.advance;
        });
    if (font.underline) {
        FillTextRect(canvas, frame, 0, fi.underlineTop, advance, fi.underlineTop + fi.underlineRows,
                     style.textPixel);
    }
    if (font.strikeOut) {
        FillTextRect(canvas, frame, 0, fi.strikeTop, advance, fi.strikeTop + fi.strikeRows,
                     style.textPixel);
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
    const FaceFile* file =
        ResolveFace(std::string_view(desc.faceName, strnlen(desc.faceName, sizeof desc.faceName)));
    if (file == nullptr) return nullptr;
    const int escapement = ((desc.escapement % 3600) + 3600) % 3600;
    FontInstance* instance = InstanceFor(
        FontKey{file, desc.height, desc.width, desc.weight >= 600, desc.italic != 0, escapement});
    if (instance == nullptr) return nullptr;
    Font& font =
        instance->decorations[(desc.underline != 0 ? 1 : 0) + (desc.strikeOut != 0 ? 2 : 0)];
    font = Font{instance, desc.underline != 0, desc.strikeOut != 0};
    return &font;
}

void DeleteFont(Font*) {}  // fonts stay with their instance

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
        target.height <= 0 || (target.bytesPerPixel != 2 && target.bytesPerPixel != 4)) {
        return;
    }
    const Canvas canvas(target);
    const int64_t advance = Advance(*font->instance, sjis);
    if (font->instance->cosA == 1.0 && font->instance->sinA == 0.0)
        DrawUpright(canvas, *font, x, y, sjis, advance, style);
    else
        DrawTurned(canvas, *font, x, y, sjis, advance, style);
}

void EnumerateFonts(const std::function<bool(const char* faceSjis, uint8_t charSet)>& each) {
    FcPattern* all = FcPatternCreate();
#ifdef FC_SYMBOL
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, FC_SYMBOL, nullptr);
#else
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr);
#endif
    FcFontSet* fonts = FcFontList(nullptr, all, objects);
    std::map<std::string, uint8_t> families;  // sorted for a stable listing
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        const uint8_t charSet = CharSetOf(fonts->fonts[i]);
        for (const std::string& name : SjisFamilyNames(fonts->fonts[i])) {
            uint8_t& listed = families.try_emplace(name, charSet).first->second;
            if (charSet == 128 || listed == 0) listed = charSet;  // Japanese wins, then symbol
        }
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    for (const auto& [name, charSet] : families) {
        if (!each(name.c_str(), charSet)) break;
    }
}

}  // namespace os::text
