#include "platform/shared/text_render.h"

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
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/atlas_fonts.h"
#include "platform/shared/blit.h"
#include "platform/shared/encoding.h"
#include "platform/shared/font_lines.h"
#include "platform/shared/sjis_glyph_cache.h"
#include "platform/shared/text_layout.h"

namespace os::text {
namespace {

constexpr int64_t kMaxPixelSize = 4096;
constexpr int kMaxFaceNameBytes = 31;  // a face name field holds 32 bytes with its NUL

struct FaceFile {
    std::string path;
    int index = 0;
    auto operator<=>(const FaceFile&) const = default;
};

// An opened font file with its design metrics.
struct LoadedFace {
    FT_Face face = nullptr;
    FaceMetrics metrics;
};

using Glyph = GlyphBits;

struct FontKey {
    const FaceFile* file;  // one object per distinct face file
    int32_t height, width;
    bool bold, italic;
    int escapement;
    auto operator<=>(const FontKey&) const = default;
};

}  // namespace

// Everything derived from a font description; shared by all fonts created alike.
struct FontInstance {
    FontKey key;
    LoadedFace* face = nullptr;
    FT_Size size = nullptr;
    LineLayout line;
    FontInstance* fallback = nullptr;  // Japanese face for code points this face lacks
    bool fallbackResolved = false;
    std::unordered_map<char32_t, Glyph> glyphs;  // nodes stay put: the cache points into it
    SjisGlyphCache<Glyph> sjis;
    Font decorations[4];  // plain, underlined, struck out, both
};

namespace {

// The text service's caches, made as they are first needed and kept for the whole run: the
// font library, the face files found for face names, the faces opened and the font instances
// made. Nothing resets them: a face or font made again would be the same, only slower, and the
// fonts handed out point into them.
struct TextCaches {
    bool libraryTried = false;
    FT_Library library = nullptr;
    std::set<FaceFile> files;
    std::map<std::string, const FaceFile*, std::less<>> facesByName;
    std::string lastName;  // the last face name asked for, and its answer
    const FaceFile* lastFace = nullptr;
    bool faceAsked = false;
    std::map<FaceFile, std::unique_ptr<LoadedFace>> faces;
    std::map<FontKey, std::unique_ptr<FontInstance>> instances;
    const FontKey* lastKey = nullptr;  // the font made last is most often made again
    FontInstance* lastInstance = nullptr;
};

TextCaches& Caches() {
    static TextCaches caches;
    return caches;
}

FT_Library Library() {
    TextCaches& c = Caches();
    if (!c.libraryTried) {
        c.libraryTried = true;
        FT_Library l = nullptr;
        c.library = FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }
    return c.library;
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
    TextCaches& c = Caches();
    if (c.faceAsked && faceSjis == c.lastName) return c.lastFace;
    auto it = c.facesByName.find(faceSjis);
    if (it == c.facesByName.end()) {
        const std::optional<FaceFile> match = MatchFace(FamilyFor(SjisToUtf8(faceSjis)));
        const FaceFile* file = match ? &*c.files.insert(*match).first : nullptr;
        it = c.facesByName.emplace(std::string(faceSjis), file).first;
    }
    c.lastName.assign(faceSjis);  // within its capacity after the first long name
    c.lastFace = it->second;
    c.faceAsked = true;
    return c.lastFace;
}

LoadedFace* OpenFace(const FaceFile& file) {
    auto& cache = Caches().faces;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<LoadedFace> loaded;
    FT_Face face = nullptr;
    if (Library() != nullptr && FT_New_Face(Library(), file.path.c_str(), file.index, &face) == 0) {
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
            loaded = std::make_unique<LoadedFace>();
            loaded->face = face;
            loaded->metrics.unitsPerEm = face->units_per_EM;
            loaded->metrics.ascent = face->ascender;
            loaded->metrics.descent = -face->descender;
            loaded->metrics.avgWidth = face->units_per_EM / 2;
            loaded->metrics.underlinePos = face->underline_position;
            loaded->metrics.underlineThickness = face->underline_thickness;
            loaded->metrics.strikePos = face->units_per_EM / 4;
            loaded->metrics.strikeThickness = face->underline_thickness;
            // The cell of a TrueType face spans the OS/2 Windows ascent and descent.
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            if (os2 != nullptr && os2->version != 0xFFFF) {
                if (os2->usWinAscent + os2->usWinDescent > 0) {
                    loaded->metrics.ascent = os2->usWinAscent;
                    loaded->metrics.descent = os2->usWinDescent;
                }
                if (os2->xAvgCharWidth > 0) loaded->metrics.avgWidth = os2->xAvgCharWidth;
                if (os2->yStrikeoutSize > 0) {
                    loaded->metrics.strikePos = os2->yStrikeoutPosition;
                    loaded->metrics.strikeThickness = os2->yStrikeoutSize;
                }
            }
            if (loaded->metrics.ascent + loaded->metrics.descent <= 0) loaded.reset();
        }
        if (!loaded) FT_Done_Face(face);
    }
    return cache.emplace(file, std::move(loaded)).first->second.get();
}

std::unique_ptr<FontInstance> MakeInstance(const FontKey& key) {
    LoadedFace* face = OpenFace(*key.file);
    if (face == nullptr) return nullptr;
    LineLayout line;
    if (!LayOutLine(face->metrics, key.height, key.width, key.bold, key.escapement, kMaxPixelSize,
                    &line))
        return nullptr;
    auto font = std::make_unique<FontInstance>();
    font->key = key;
    font->face = face;
    if (FT_New_Size(face->face, &font->size) != 0) return nullptr;
    FT_Activate_Size(font->size);
    if (FT_Set_Pixel_Sizes(face->face, static_cast<FT_UInt>(line.emX),
                           static_cast<FT_UInt>(line.em)) != 0) {
        FT_Done_Size(font->size);
        return nullptr;
    }
    font->line = line;
    return font;
}

FontInstance* InstanceFor(const FontKey& key) {
    TextCaches& c = Caches();
    if (c.lastKey != nullptr && *c.lastKey == key) return c.lastInstance;
    auto it = c.instances.find(key);
    if (it == c.instances.end()) it = c.instances.emplace(key, MakeInstance(key)).first;
    c.lastKey = &it->first;
    c.lastInstance = it->second.get();
    return c.lastInstance;
}

// Loads unrotated with mono hinting, then emboldens, slants and turns the outline itself, so
// that bold widens along the line whatever the escapement.
Glyph RenderGlyph(const FontInstance& font, FT_UInt index) {
    Glyph glyph;
    FT_Face face = font.face->face;
    FT_Activate_Size(font.size);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + font.line.boldPx;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
    if (font.line.boldPx > 0) FT_Outline_EmboldenXY(&slot->outline, font.line.boldPx * 64, 0);
    const auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); };
    const GlyphTurn turn = TurnOf(font.line, font.key.italic);
    FT_Matrix m{fixed(turn.xx), fixed(turn.xy), fixed(turn.yx), fixed(turn.yy)};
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
    return CachedGlyph(font, cp, [&font, cp] {
        const FT_UInt index = FT_Get_Char_Index(font.face->face, cp);
        FontInstance* other = nullptr;
        if (index == 0 && cp >= 0x20 && (other = Fallback(font)) != nullptr &&
            FT_Get_Char_Index(other->face->face, cp) != 0)
            return GlyphFor(*other, cp);
        return RenderGlyph(font, index);
    });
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

}  // namespace

Font* CreateFont(const FontDesc& desc) {
    const FaceFile* file = ResolveFace(FaceNameOf(desc));
    if (file == nullptr) return nullptr;
    FontInstance* instance = InstanceFor(
        FontKey{file, desc.height, desc.width, BoldOf(desc), desc.italic != 0, EscapementOf(desc)});
    if (instance == nullptr) return nullptr;
    return DecorationOf<Font>(*instance, desc);
}

void DeleteFont(Font*) {}  // fonts stay with their instance

void MeasureText(Font* font, std::string_view sjis, int* width, int* height) {
    MeasureLine<GlyphFor>(font, sjis, width, height);
}

void DrawText(const TextTarget& target, Font* font, int x, int y, std::string_view sjis,
              const TextStyle& style) {
    DrawFontLine<GlyphFor>(target, font, x, y, sjis, style);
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

bool MakeAtlasFont(const FontDesc& desc, const std::u32string& codePoints, AtlasFont* atlas) {
    Font* font = CreateFont(desc);
    if (font == nullptr) return false;
    FontInstance& fi = *font->instance;
    atlas->faceSjis.assign(FaceNameOf(desc));
    atlas->height = desc.height;
    atlas->width = desc.width;
    atlas->escapement = fi.key.escapement;
    atlas->bold = fi.key.bold;
    atlas->italic = fi.key.italic;
    atlas->line = fi.line;
    atlas->glyphs.clear();
    for (char32_t cp : codePoints) atlas->glyphs.push_back(AtlasGlyph{cp, GlyphFor(fi, cp)});
    return true;
}

}  // namespace os::text
