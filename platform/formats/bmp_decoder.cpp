// BMP decoding. Choices the file format leaves open:
// - bfSize, biSizeImage, resolution, colour-space and alpha-mask fields are ignored: writers
//   often fill them wrongly and nothing here needs them.
// - bfOffBits must point past the headers (and past the masks that follow a 40-byte header).
// - Palettes hold biClrUsed entries (2^bpp when 0; always 2^bpp for 12-byte headers), clamped to
//   2^bpp (further ones cannot be indexed) and to the room before the pixel data, which writers
//   of 12-byte headers use to shorten the table; entries not read stay black.
// - 12-byte headers accept every uncompressed depth; they have no compression field.
// - Masks count only with BI_BITFIELDS; BI_RGB in a V2+ header keeps the default layout. A mask
//   must fit in the pixel's width; one with holes is read over its span, lowest to highest bit.
// - Uncompressed rows: the padding of the last row may be missing, every pixel byte may not.
// - RLE: the stream runs from bfOffBits to the end of the file. Pixels past the right edge are
//   dropped (their bytes still consumed) and so are pixels moved past the top by escapes.
// - On failure `out` is left empty.
#include "platform/formats/bmp_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace os {
namespace {

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;
constexpr int64_t kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{1} << 26;
constexpr size_t kFileHeaderSize = 14;

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// True when [off, off + len) lies inside a buffer of `size` bytes.
bool Fits(size_t size, uint64_t off, uint64_t len) {
    return off <= size && len <= size - off;
}

using Palette = std::array<uint32_t, 256>;  // unused entries stay black

struct Layout {
    int width = 0, height = 0;  // height is the absolute row count
    bool topDown = false;
    int bpp = 0;
    uint32_t compression = kBiRgb;
    std::array<uint32_t, 3> masks{};  // red, green, blue
    Palette palette{};
    size_t dataOffset = 0;
    uint64_t stride = 0;  // bytes per uncompressed row, padded to 4
};

// One colour channel of a masked pixel, widened to 8 bits by repeating its top bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0, drop = 0;
    std::array<uint8_t, 256> widen{};

    explicit Channel(uint32_t m) : mask(m), shift(m == 0 ? 0 : std::countr_zero(m)) {
        if (m == 0) return;
        const int span = std::bit_width(m) - shift;
        const int bits = std::min(span, 8);
        drop = span - bits;
        for (uint32_t v = 0; v < (1u << bits); ++v) {
            uint32_t wide = 0;
            for (int s = 8 - bits; s > -bits; s -= bits) wide |= s >= 0 ? v << s : v >> -s;
            widen[v] = uint8_t(wide);
        }
    }
    uint32_t Of(uint32_t px) const { return widen[((px & mask) >> shift) >> drop]; }
};

bool ValidMasks(const std::array<uint32_t, 3>& m, int bpp) {
    const uint32_t fit = bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (uint32_t mask : m) {
        if (mask == 0 || (mask & ~fit) != 0) return false;
    }
    return (m[0] & m[1]) == 0 && (m[0] & m[2]) == 0 && (m[1] & m[2]) == 0;
}

// nullptr when the headers describe a picture the decoder can read; otherwise what is wrong.
const char* ParseLayout(const uint8_t* data, size_t size, Layout& L) {
    if (!Fits(size, 0, 2) || data[0] != 'B' || data[1] != 'M') return "not a BMP file";
    if (!Fits(size, 0, kFileHeaderSize + 4)) return "truncated in its headers";
    const uint32_t offBits = Le32(data + 10);
    const uint32_t infoSize = Le32(data + kFileHeaderSize);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
        infoSize != 124) {
        return "an unknown kind of BMP header";
    }
    if (!Fits(size, kFileHeaderSize, infoSize)) return "truncated in its headers";
    const uint8_t* info = data + kFileHeaderSize;

    int64_t width, height;
    unsigned planes, entrySize;
    uint32_t colorsUsed = 0;
    if (infoSize == 12) {
        width = Le16(info + 4);
        height = Le16(info + 6);
        planes = Le16(info + 8);
        L.bpp = Le16(info + 10);
        entrySize = 3;
    } else {
        width = int32_t(Le32(info + 4));
        height = int32_t(Le32(info + 8));
        planes = Le16(info + 12);
        L.bpp = Le16(info + 14);
        L.compression = Le32(info + 16);
        colorsUsed = Le32(info + 32);
        entrySize = 4;
    }
    L.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (planes != 1 || width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels) {
        return "a picture size out of range";
    }
    L.width = int(width);
    L.height = int(height);

    const int bpp = L.bpp;
    switch (L.compression) {
        case kBiRgb:
            if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
                return "an unsupported number of bits per pixel";
            break;
        case kBiRle8:
            if (bpp != 8 || L.topDown) return "an unsupported kind of compression";
            break;
        case kBiRle4:
            if (bpp != 4 || L.topDown) return "an unsupported kind of compression";
            break;
        case kBiBitfields:
            if (bpp != 16 && bpp != 32) return "an unsupported kind of compression";
            break;
        default:
            return "an unsupported kind of compression";
    }

    size_t headersEnd = kFileHeaderSize + infoSize;
    if (L.compression == kBiBitfields) {
        const uint8_t* m = info + 40;
        if (infoSize == 40) {
            if (!Fits(size, headersEnd, 12)) return "truncated in its headers";
            m = data + headersEnd;
            headersEnd += 12;
        }
        L.masks = {Le32(m), Le32(m + 4), Le32(m + 8)};
        if (!ValidMasks(L.masks, bpp)) return "unusable colour masks";
    } else if (bpp == 16) {
        L.masks = {0x7C00, 0x03E0, 0x001F};
    } else {
        L.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    if (offBits < headersEnd || offBits > size) return "its pixels said to lie outside the file";
    L.dataOffset = offBits;
    if (L.compression == kBiRgb || L.compression == kBiBitfields) {
        const uint64_t rowBits = uint64_t(L.width) * bpp;
        L.stride = (rowBits + 31) / 32 * 4;
        const uint64_t lastRowBytes = (rowBits + 7) / 8;
        if (!Fits(size, offBits, L.stride * (L.height - 1) + lastRowBytes))
            return "truncated in its pixels";
    }

    if (bpp <= 8) {
        const uint32_t maxColors = 1u << bpp;
        const uint32_t room = uint32_t((offBits - headersEnd) / entrySize);
        const uint32_t count =
            std::min({colorsUsed == 0 ? maxColors : colorsUsed, maxColors, room});
        const uint8_t* e = data + headersEnd;
        for (uint32_t i = 0; i < count; ++i, e += entrySize) {
            L.palette[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
        }
    }
    return nullptr;
}

// Row decoders. `dst` never aliases `src` or the palette: stores need not force reloads.
void DecodeIndexedRow(const uint8_t* __restrict src, uint32_t* __restrict dst, int width, int bpp,
                      const Palette& pal) {
    if (bpp == 8) {
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const uint32_t a = pal[src[x]], b = pal[src[x + 1]];
            const uint32_t c = pal[src[x + 2]], d = pal[src[x + 3]];
            dst[x] = a;
            dst[x + 1] = b;
            dst[x + 2] = c;
            dst[x + 3] = d;
        }
        for (; x < width; ++x) dst[x] = pal[src[x]];
    } else if (bpp == 4) {
        for (int x = 0; x < width; ++x) dst[x] = pal[(src[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF];
    } else {
        for (int x = 0; x < width; ++x) dst[x] = pal[(src[x >> 3] >> (7 - (x & 7))) & 1];
    }
}

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return std::endian::native == std::endian::little ? v : Le32(p);
}

void DecodeRgb24Row(const uint8_t* __restrict src, uint32_t* __restrict dst, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4, src += 12) {  // four B,G,R pixels from three words
        const uint32_t a = Load32(src), b = Load32(src + 4), c = Load32(src + 8);
        dst[x] = a & 0xFFFFFF;
        dst[x + 1] = a >> 24 | (b & 0xFFFF) << 8;
        dst[x + 2] = b >> 16 | (c & 0xFF) << 16;
        dst[x + 3] = c >> 8;
    }
    for (; x < width; ++x, src += 3) {
        dst[x] = uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
    }
}

void DecodeXrgb32Row(const uint8_t* __restrict src, uint32_t* __restrict dst, int width) {
    for (int x = 0; x < width; ++x) dst[x] = Load32(src + 4 * x) & 0xFFFFFF;
}

template <int kBytes>
void DecodeMaskedRow(const uint8_t* __restrict src, uint32_t* __restrict dst, int width,
                     const std::array<Channel, 3>& ch) {
    for (int x = 0; x < width; ++x, src += kBytes) {
        const uint32_t px = kBytes == 2 ? Le16(src) : Load32(src);
        dst[x] = ch[0].Of(px) << 16 | ch[1].Of(px) << 8 | ch[2].Of(px);
    }
}

// The rows' presence in the file was checked with the layout.
void DecodeUncompressed(const uint8_t* data, const Layout& L, uint32_t* pixels) {
    const bool plainXrgb =
        L.bpp == 32 && L.masks == std::array<uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
    const bool masked = L.bpp == 16 || (L.bpp == 32 && !plainXrgb);
    // Widening tables are only worth building for the masked depths.
    const std::array<Channel, 3> channels{Channel(masked ? L.masks[0] : 0),
                                          Channel(masked ? L.masks[1] : 0),
                                          Channel(masked ? L.masks[2] : 0)};
    for (int y = 0; y < L.height; ++y) {
        const uint8_t* src = data + L.dataOffset + L.stride * y;
        uint32_t* dst = pixels + size_t(L.topDown ? y : L.height - 1 - y) * L.width;
        if (L.bpp == 24) {
            DecodeRgb24Row(src, dst, L.width);
        } else if (L.bpp <= 8) {
            DecodeIndexedRow(src, dst, L.width, L.bpp, L.palette);
        } else if (plainXrgb) {
            DecodeXrgb32Row(src, dst, L.width);
        } else if (L.bpp == 16) {
            DecodeMaskedRow<2>(src, dst, L.width, channels);
        } else {
            DecodeMaskedRow<4>(src, dst, L.width, channels);
        }
    }
}

// Run-length streams: (count, index) runs, or 0 followed by an escape: 0 end of line, 1 end of
// bitmap, 2 move by (dx, dy), n >= 3 n literal indices padded to a 16-bit boundary.
bool DecodeRle(const uint8_t* p, const uint8_t* end, const Layout& L, uint32_t* pixels) {
    const bool nibbles = L.compression == kBiRle4;
    const int64_t w = L.width, h = L.height;
    int64_t x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](uint8_t index) {
        if (x < w && y < h) pixels[(h - 1 - y) * w + x] = L.palette[index];
        ++x;
    };
    std::fill(pixels, pixels + w * h, L.palette[0]);
    while (end - p >= 2) {
        const uint8_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(!nibbles ? value : i & 1 ? value & 0xF : value >> 4);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - p < 2) return false;
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            const int64_t bytes = nibbles ? (value + 1) / 2 : value;
            const int64_t padded = bytes + (bytes & 1);
            if (end - p < padded) return false;
            for (int i = 0; i < value; ++i)
                put(!nibbles ? p[i] : (p[i >> 1] >> (i & 1 ? 0 : 4)) & 0xF);
            p += padded;
        }
    }
    return false;  // the stream ended before its end-of-bitmap marker
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedBmp& out, const char** why) {
    out.width = out.height = 0;
    Layout L;
    const char* problem = data == nullptr ? "not a BMP file" : ParseLayout(data, size, L);
    if (why) *why = problem;
    if (problem) {
        out.pixels.clear();
        return false;
    }
    // Every pixel gets written, so a buffer of the right size from a previous decode is reused
    // without being cleared first.
    out.pixels.resize(size_t(L.width) * L.height);
    if (L.compression == kBiRle8 || L.compression == kBiRle4) {
        if (!DecodeRle(data + L.dataOffset, data + size, L, out.pixels.data())) {
            if (why) *why = "compressed pixels that are truncated or malformed";
            out.pixels.clear();
            return false;
        }
    } else {
        DecodeUncompressed(data, L, out.pixels.data());
    }
    out.width = L.width;
    out.height = L.height;
    return true;
}

}  // namespace os
