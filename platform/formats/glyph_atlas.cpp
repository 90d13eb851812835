#include "platform/formats/glyph_atlas.h"

#include <cstring>

namespace os::text {
namespace {

class Writer {
  public:
    void U8(uint8_t v) { out.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    std::vector<uint8_t> out;
};

class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : p_(data), left_(size) {}
    bool Bytes(void* to, size_t n) {
        if (n > left_) return false;
        if (n == 0) return true;  // an empty glyph's bitmap, an empty face name: nothing to copy
        std::memcpy(to, p_, n);
        p_ += n;
        left_ -= n;
        return true;
    }
    bool U8(uint8_t* v) { return Bytes(v, 1); }
    bool U32(uint32_t* v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        *v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        return true;
    }
    bool I32(int32_t* v) {
        uint32_t u;
        if (!U32(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    bool F64(double* v) {
        uint8_t b[8];
        if (!Bytes(b, 8)) return false;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
        std::memcpy(v, &bits, sizeof *v);
        return true;
    }
    size_t Left() const { return left_; }

  private:
    const uint8_t* p_;
    size_t left_;
};

constexpr char kMagic[4] = {'M', 'G', 'A', '1'};
constexpr size_t kFaceNameLimit = 31;

size_t PackedBytes(int width, int height) {
    return static_cast<size_t>(height) * ((static_cast<size_t>(width) + 7) / 8);
}

bool ReadGlyph(Reader& r, AtlasGlyph* out) {
    uint32_t cp;
    GlyphBits& g = out->glyph;
    if (!r.U32(&cp) || !r.I32(&g.left) || !r.I32(&g.top) || !r.I32(&g.width) ||
        !r.I32(&g.height) || !r.I32(&g.advance))
        return false;
    if (cp > 0x10FFFF || g.width < 0 || g.height < 0 || g.width > kAtlasGlyphSideLimit ||
        g.height > kAtlasGlyphSideLimit || g.left < -kAtlasGlyphSideLimit ||
        g.left > kAtlasGlyphSideLimit || g.top < -kAtlasGlyphSideLimit ||
        g.top > kAtlasGlyphSideLimit || g.advance < 0 || g.advance > kAtlasGlyphSideLimit)
        return false;
    out->codePoint = cp;
    const size_t packed = PackedBytes(g.width, g.height);
    if (packed > r.Left()) return false;
    std::vector<uint8_t> bytes(packed);
    if (!r.Bytes(bytes.data(), packed)) return false;
    g.bits.assign(static_cast<size_t>(g.width) * g.height, 0);
    const size_t rowBytes = (static_cast<size_t>(g.width) + 7) / 8;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.bits[static_cast<size_t>(y) * g.width + x] =
                (bytes[y * rowBytes + x / 8] >> (x % 8)) & 1;
    return true;
}

bool ReadFont(Reader& r, AtlasFont* f) {
    uint8_t nameLength, bold, italic;
    if (!r.U8(&nameLength) || nameLength > kFaceNameLimit) return false;
    f->faceSjis.resize(nameLength);
    if (!r.Bytes(f->faceSjis.data(), nameLength)) return false;
    int32_t em, emX;
    LineLayout& l = f->line;
    if (!r.I32(&f->height) || !r.I32(&f->width) || !r.I32(&f->escapement) || !r.U8(&bold) ||
        !r.U8(&italic) || !r.I32(&em) || !r.I32(&emX) || !r.I32(&l.cellHeight) ||
        !r.I32(&l.ascent) || !r.I32(&l.boldPx) || !r.I32(&l.underlineTop) ||
        !r.I32(&l.underlineRows) || !r.I32(&l.strikeTop) || !r.I32(&l.strikeRows) ||
        !r.F64(&l.cosA) || !r.F64(&l.sinA))
        return false;
    if (bold > 1 || italic > 1 || em < 1 || emX < 1 || em > kAtlasGlyphSideLimit ||
        emX > kAtlasGlyphSideLimit || l.cellHeight < 1 || l.cellHeight > kAtlasGlyphSideLimit ||
        !(l.cosA >= -1.0 && l.cosA <= 1.0) || !(l.sinA >= -1.0 && l.sinA <= 1.0))
        return false;
    f->bold = bold != 0;
    f->italic = italic != 0;
    l.em = em;
    l.emX = emX;
    uint32_t count;
    if (!r.U32(&count) || count > kAtlasGlyphLimit) return false;
    f->glyphs.clear();
    for (uint32_t i = 0; i < count; ++i) {
        AtlasGlyph g;
        if (!ReadGlyph(r, &g)) return false;
        f->glyphs.push_back(std::move(g));
    }
    return true;
}

}  // namespace

std::vector<uint8_t> WriteAtlas(const std::vector<AtlasFont>& fonts) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U32(static_cast<uint32_t>(fonts.size()));
    for (const AtlasFont& f : fonts) {
        const std::string name = f.faceSjis.substr(0, kFaceNameLimit);
        w.U8(static_cast<uint8_t>(name.size()));
        for (char c : name) w.U8(static_cast<uint8_t>(c));
        w.I32(f.height);
        w.I32(f.width);
        w.I32(f.escapement);
        w.U8(f.bold ? 1 : 0);
        w.U8(f.italic ? 1 : 0);
        const LineLayout& l = f.line;
        for (int64_t v : {l.em, l.emX}) w.I32(static_cast<int32_t>(v));
        for (int v : {l.cellHeight, l.ascent, l.boldPx, l.underlineTop, l.underlineRows,
                      l.strikeTop, l.strikeRows})
            w.I32(v);
        w.F64(l.cosA);
        w.F64(l.sinA);
        w.U32(static_cast<uint32_t>(f.glyphs.size()));
        for (const AtlasGlyph& a : f.glyphs) {
            const GlyphBits& g = a.glyph;
            w.U32(static_cast<uint32_t>(a.codePoint));
            for (int v : {g.left, g.top, g.width, g.height, g.advance}) w.I32(v);
            const size_t rowBytes = (static_cast<size_t>(g.width) + 7) / 8;
            for (int y = 0; y < g.height; ++y)
                for (size_t b = 0; b < rowBytes; ++b) {
                    uint8_t byte = 0;
                    for (int k = 0; k < 8; ++k) {
                        const size_t x = b * 8 + k;
                        if (x < static_cast<size_t>(g.width) &&
                            g.bits[static_cast<size_t>(y) * g.width + x])
                            byte |= static_cast<uint8_t>(1 << k);
                    }
                    w.U8(byte);
                }
        }
    }
    return std::move(w.out);
}

bool ReadAtlas(const uint8_t* data, size_t size, std::vector<AtlasFont>* fonts) {
    fonts->clear();
    Reader r(data, size);
    char magic[4];
    uint32_t count;
    if (!r.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !r.U32(&count) ||
        count > kAtlasFontLimit)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        AtlasFont f;
        if (!ReadFont(r, &f)) {
            fonts->clear();
            return false;
        }
        fonts->push_back(std::move(f));
    }
    if (r.Left() != 0) {
        fonts->clear();
        return false;
    }
    return true;
}

}  // namespace os::text
