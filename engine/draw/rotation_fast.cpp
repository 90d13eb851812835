// The rotation blits' faster loop, pixel for pixel the plain one's result.
//
// Untiled kinds: along a destination row the source position moves monotonically (u and v are
// linear in the column, and truncation, division by a zoom and the tests keep the order), so the
// columns that find a source pixel on the object form one run. Each row finds its run by
// bisection and copies it without tests. Tiled kinds visit every column; their remainders use a
// multiplication instead of a division, and the tint reads its products from small tables.
#include <cstring>

#include "engine/draw/effect_fast.h"
#include "engine/draw/rotation_paths.h"

namespace elDraw::effects {

namespace {

// a mod d for a < 2^32 and 0 < d < 2^32, by two multiplications.
struct FastMod {
    uint64_t m;
    uint64_t d;
    explicit FastMod(int64_t divisor)
        : m(~uint64_t{0} / static_cast<uint64_t>(divisor) + 1), d(static_cast<uint64_t>(divisor)) {}
    int64_t operator()(int64_t a) const {
        if (a >= (int64_t{1} << 32)) return a % static_cast<int64_t>(d);
        const uint64_t low = m * static_cast<uint64_t>(a);
        return static_cast<int64_t>((static_cast<unsigned __int128>(low) * d) >> 64);
    }
};

// The first index of lo … hi - 1 where a predicate that turns from false to true holds; hi when
// it never does.
template <class Pred>
int64_t FirstTrue(int64_t lo, int64_t hi, Pred&& pred) {
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The run of lo … hi - 1 where low <= f(i) < high, f being monotone.
template <class F>
void MonotoneRun(int64_t lo, int64_t hi, int64_t low, int64_t high, F&& f, int64_t* first,
                 int64_t* end) {
    if (f(lo) <= f(hi - 1)) {
        *first = FirstTrue(lo, hi, [&](int64_t i) { return f(i) >= low; });
        *end = FirstTrue(*first, hi, [&](int64_t i) { return f(i) >= high; });
    } else {
        *first = FirstTrue(lo, hi, [&](int64_t i) { return f(i) < high; });
        *end = FirstTrue(*first, hi, [&](int64_t i) { return f(i) < low; });
    }
}

template <class Pixel>
void UntiledRows(const Rotation& r, const LockedSurface& source, const LockedSurface& target) {
    const bool zoomed = r.kind == RotationKind::Zoom;
    const float zx = r.zx, zy = r.zy;
    const int64_t pitch = source.pitch / static_cast<int64_t>(sizeof(Pixel));
    const Pixel* origin = source.Row<Pixel>(static_cast<int>(r.st)) + r.sl;
    int64_t rowU = r.u0 - r.j0 * r.s, rowV = r.v0 + r.j0 * r.c;
    for (int64_t j = r.j0; j < r.j1; ++j, rowU -= r.s, rowV += r.c) {
        auto pAt = [&](int64_t i) {
            const int64_t a = (rowU + i * r.c) / 360 - r.cx;
            return zoomed ? TruncBounded(static_cast<float>(a) / zx) : a;
        };
        auto qAt = [&](int64_t i) {
            const int64_t b = (rowV + i * r.s) / 360 - r.cy;
            return zoomed ? TruncBounded(static_cast<float>(b) / zy) : b;
        };
        int64_t pFirst, pEnd, qFirst, qEnd;
        MonotoneRun(r.i0, r.i1, r.pLo, r.pHi, pAt, &pFirst, &pEnd);
        if (pFirst >= pEnd) continue;
        MonotoneRun(pFirst, pEnd, r.qLo, r.qHi, qAt, &qFirst, &qEnd);
        if (qFirst >= qEnd) continue;
        Pixel* d = target.Row<Pixel>(static_cast<int>(r.dt + j)) + r.dl;
        int64_t u = rowU + qFirst * r.c, v = rowV + qFirst * r.s;
        if (zoomed) {
            for (int64_t i = qFirst; i < qEnd; ++i, u += r.c, v += r.s) {
                const int64_t p = static_cast<int64_t>(static_cast<float>(u / 360 - r.cx) / zx);
                const int64_t q = static_cast<int64_t>(static_cast<float>(v / 360 - r.cy) / zy);
                const Pixel t = origin[q * pitch + p];
                if (t != 0) d[i] = t;
            }
        } else {
            for (int64_t i = qFirst; i < qEnd; ++i, u += r.c, v += r.s) {
                const Pixel t = origin[(v / 360 - r.cy) * pitch + (u / 360 - r.cx)];
                if (t != 0) d[i] = t;
            }
        }
    }
}

// The tint's products, one table per component, placed where the component goes.
struct TintTables {
    uint32_t c[3][256];
};

void MakeTintTables(const float k[3], int bytesPerPixel, TintTables* t) {
    const PixelFormatDescription& f = draw.pixelFormat;
    for (int i = 0; i < 3; ++i) {
        const int levels = bytesPerPixel == 2 ? 32 : 256;
        const int shift = bytesPerPixel == 2 ? f.shift5[i] : f.shift[i];
        for (int v = 0; v < levels; ++v)
            t->c[i][v] =
                static_cast<uint32_t>(TruncComponent(static_cast<float>(v) * k[i], levels - 1))
                << shift;
    }
}

// |t| mod size for |t| < 2^21: the quotient from a float product is off by one at the most, and
// corrected; without a branch, so that it runs in vector lanes.
inline int32_t AbsoluteRemainder(int32_t t, int32_t size, float inverse) {
    t = t < 0 ? -t : t;
    const int32_t q = static_cast<int32_t>(static_cast<float>(t) * inverse);
    int32_t m = t - q * size;
    m = m >= size ? m - size : m;
    return m < 0 ? m + size : m;
}

// The offsets of the texels that n destination pixels of a tiled kind sample, from u and v on:
// |trunc(a / zx)| mod sw and |trunc(b / zy)| mod sh with a = trunc((u + k c) / 360) - cx (and b
// alike), k = 0 … n - 1, in 32 bits and vector lanes (zooms of 1 for the unzoomed tile). The
// caller makes sure that u and v stay within 32 bits and that the quotients stay below 2^21, so
// that the truncation is a plain conversion and the remainder exact. Tiles with sides of powers
// of two take their remainders by masks.
struct TileLanes {
    float zx, zy, invP, invQ, k[3];
    int32_t c, s, cx, cy, sw, sh, pitch;
};

EFFECT_KERNEL void TileOffsets(const TileLanes& l, int32_t u, int32_t v, int n,
                               int32_t* __restrict out) {
    const float zx = l.zx, zy = l.zy, invP = l.invP, invQ = l.invQ;
    const int32_t c = l.c, s = l.s, cx = l.cx, cy = l.cy, sw = l.sw, sh = l.sh, pitch = l.pitch;
    for (int k = 0; k < n; ++k) {
        const int32_t a = (u + k * c) / 360 - cx, b = (v + k * s) / 360 - cy;
        const int32_t p =
            AbsoluteRemainder(static_cast<int32_t>(static_cast<float>(a) / zx), sw, invP);
        const int32_t q =
            AbsoluteRemainder(static_cast<int32_t>(static_cast<float>(b) / zy), sh, invQ);
        out[k] = q * pitch + p;
    }
}

// The same for tiles whose sides are powers of two, the remainders taken by masks.
EFFECT_KERNEL void TileOffsetsMasked(const TileLanes& l, int32_t u, int32_t v, int n,
                                     int32_t* __restrict out) {
    const float zx = l.zx, zy = l.zy;
    const int32_t c = l.c, s = l.s, cx = l.cx, cy = l.cy, pitch = l.pitch;
    const int32_t maskP = l.sw - 1, maskQ = l.sh - 1;
    for (int k = 0; k < n; ++k) {
        const int32_t a = (u + k * c) / 360 - cx, b = (v + k * s) / 360 - cy;
        const int32_t x = static_cast<int32_t>(static_cast<float>(a) / zx);
        const int32_t y = static_cast<int32_t>(static_cast<float>(b) / zy);
        out[k] = ((y < 0 ? -y : y) & maskQ) * pitch + ((x < 0 ? -x : x) & maskP);
    }
}

void TileTexelOffsets(const TileLanes& l, int32_t u, int32_t v, int n, int32_t* out) {
    if ((l.sw & (l.sw - 1)) == 0 && (l.sh & (l.sh - 1)) == 0)
        TileOffsetsMasked(l, u, v, n, out);
    else
        TileOffsets(l, u, v, n, out);
}

// The tint on 5-6-5 texels in vector lanes: each texel that is not 0 written with its 5-bit
// components times their factors, truncated and held to 0 … 31 (the products the tint's tables
// hold). It stores every pixel of `out`, the untouched ones with their own value, so that it runs
// in lanes; source and target never share pixels (a surface is locked once at a time).
EFFECT_KERNEL void TintTexels565(const float k[3], const uint32_t* __restrict texels, int n,
                                 uint16_t* __restrict out) {
    const float k0 = k[0], k1 = k[1], k2 = k[2];
    for (int i = 0; i < n; ++i) {
        const uint32_t t = texels[i];
        const float r = static_cast<float>(t >> 11) * k0;
        const float g = static_cast<float>((t >> 6) & 31) * k1;
        const float b = static_cast<float>(t & 31) * k2;
        const uint32_t tr = r > 0.0f ? static_cast<uint32_t>(r < 31.0f ? r : 31.0f) : 0;
        const uint32_t tg = g > 0.0f ? static_cast<uint32_t>(g < 31.0f ? g : 31.0f) : 0;
        const uint32_t tb = b > 0.0f ? static_cast<uint32_t>(b < 31.0f ? b : 31.0f) : 0;
        out[i] = t != 0 ? static_cast<uint16_t>(tr << 11 | tg << 6 | tb) : out[i];
    }
}

// Every 5-6-5 texel tinted by one set of factors, for calls covering many more pixels than the
// table holds; kept while the next call's factors are the same.
const uint16_t* TintedTexelTable(const float k[3]) {
    TintedTexels& t = tables.tintedTexels;
    if (t.made && std::memcmp(t.k, k, sizeof t.k) == 0) return t.of;
    constexpr int kRun = 256;
    uint32_t texels[kRun];
    for (int first = 0; first < 65536; first += kRun) {
        for (int i = 0; i < kRun; ++i) texels[i] = static_cast<uint32_t>(first + i);
        TintTexels565(k, texels, kRun, t.of + first);
    }
    std::memcpy(t.k, k, sizeof t.k);
    t.made = true;
    return t.of;
}

// n pixels of a row of the tinted tile from their texels' offsets: through the whole table when
// there is one, else texels gathered one by one (the lanes gather no 16-bit values) and tinted in
// lanes.
void TintedTiles565(const float k[3], const uint16_t* table, const uint16_t* origin,
                    const int32_t* offsets, int n, uint16_t* out) {
    if (table) {
        for (int i = 0; i < n; ++i) {
            const uint16_t t = origin[offsets[i]];
            out[i] = t != 0 ? table[t] : out[i];
        }
    } else {
        uint32_t texels[256];
        for (int i = 0; i < n; ++i) texels[i] = origin[offsets[i]];
        TintTexels565(k, texels, n, out);
    }
}

// True when every u (or v) of the area, linear in i and j, lies well within 32 bits.
bool Fits32(int64_t at00, int64_t di, int64_t dj, const Rotation& r) {
    constexpr int64_t kLimit = (int64_t{1} << 31) - 1024;
    for (int64_t i : {r.i0, r.i1 - 1})
        for (int64_t j : {r.j0, r.j1 - 1}) {
            const int64_t v = at00 + i * di + j * dj;
            if (v <= -kLimit || v >= kLimit) return false;
        }
    return true;
}

// True when |a / zoom| stays below 2^21 for every a of the row (a is monotone: its ends bound it).
bool QuotientsFit(int64_t aFirst, int64_t aLast, float zoom) {
    if (!(zoom == zoom)) return false;
    const double a =
        static_cast<double>(std::max(aFirst < 0 ? -aFirst : aFirst, aLast < 0 ? -aLast : aLast));
    return a < static_cast<double>(int64_t{1} << 21) * std::fabs(static_cast<double>(zoom));
}

// One row of the tiled kinds, pixel by pixel in 64 bits: the fallback of the chunked loop.
template <class Pixel, class Tint>
void TiledRow64(const Rotation& r, bool zoomed, const FastMod& modP, const FastMod& modQ,
                const Pixel* origin, int64_t pitch, Pixel* d, int64_t rowU, int64_t rowV, float zx,
                float zy, Tint&& tint) {
    int64_t u = rowU + r.i0 * r.c, v = rowV + r.i0 * r.s;
    for (int64_t i = r.i0; i < r.i1; ++i, u += r.c, v += r.s) {
        int64_t a = u / 360 - r.cx, b = v / 360 - r.cy;
        if (zoomed) {
            a = TruncBounded(static_cast<float>(a) / zx);
            b = TruncBounded(static_cast<float>(b) / zy);
        }
        const Pixel t = origin[modQ(b < 0 ? -b : b) * pitch + modP(a < 0 ? -a : a)];
        if (t != 0) d[i] = tint(t);
    }
}

template <class Pixel>
void TiledRows(const Rotation& r, const LockedSurface& source, const LockedSurface& target) {
    const bool zoomed = r.kind != RotationKind::Tile, tinted = r.kind == RotationKind::Tint;
    const FastMod modP(r.sw), modQ(r.sh);
    const float inverseP = 1.0f / static_cast<float>(r.sw);
    const float inverseQ = 1.0f / static_cast<float>(r.sh);
    const int64_t pitch = source.pitch / static_cast<int64_t>(sizeof(Pixel));
    const Pixel* origin = source.Row<Pixel>(static_cast<int>(r.st)) + r.sl;
    TintTables lookup;
    if (tinted) MakeTintTables(r.k, static_cast<int>(sizeof(Pixel)), &lookup);
    const bool fast565 = sizeof(Pixel) == 2 && FastPaths(2);
    const PixelFormatDescription& f = draw.pixelFormat;
    auto tint = [&](Pixel t) -> Pixel {
        if (!tinted) return t;
        if constexpr (sizeof(Pixel) == 2) {
            if (fast565)
                return static_cast<Pixel>(lookup.c[0][t >> 11] | lookup.c[1][(t >> 6) & 31] |
                                          lookup.c[2][t & 31]);
            const uint8_t* c = Components5(t);
            return static_cast<Pixel>(lookup.c[0][c[0]] | lookup.c[1][c[1]] | lookup.c[2][c[2]]);
        } else {
            return lookup.c[0][(t >> f.shift[0]) & 255] | lookup.c[1][(t >> f.shift[1]) & 255] |
                   lookup.c[2][(t >> f.shift[2]) & 255];
        }
    };
    // The whole table costs about as much as tinting 20,000 pixels one by one.
    const uint16_t* tintedTexels = tinted && fast565 && (r.i1 - r.i0) * (r.j1 - r.j0) >= 65536
                                       ? TintedTexelTable(r.k)
                                       : nullptr;
    const bool narrow = Fits32(r.u0, r.c, -r.s, r) && Fits32(r.v0, r.s, r.c, r);
    float zx = r.zx, zy = r.zy;
    if (tinted) {
        zx = ZoomAtRow(r.zx, r.dzx, r.j0);
        zy = ZoomAtRow(r.zy, r.dzy, r.j0);
    }
    constexpr int kChunk = 256;
    int32_t offsets[kChunk];
    int64_t rowU = r.u0 - r.j0 * r.s, rowV = r.v0 + r.j0 * r.c;
    for (int64_t j = r.j0; j < r.j1; ++j, rowU -= r.s, rowV += r.c, zx += r.dzx, zy += r.dzy) {
        if (zx == 0.0f || zy == 0.0f) continue;
        Pixel* d = target.Row<Pixel>(static_cast<int>(r.dt + j)) + r.dl;
        const int64_t uFirst = rowU + r.i0 * r.c, vFirst = rowV + r.i0 * r.s;
        const int64_t uLast = rowU + (r.i1 - 1) * r.c, vLast = rowV + (r.i1 - 1) * r.s;
        if (!narrow || !QuotientsFit(uFirst / 360 - r.cx, uLast / 360 - r.cx, zoomed ? zx : 1.0f) ||
            !QuotientsFit(vFirst / 360 - r.cy, vLast / 360 - r.cy, zoomed ? zy : 1.0f)) {
            TiledRow64(r, zoomed, modP, modQ, origin, pitch, d, rowU, rowV, zx, zy, tint);
            continue;
        }
        for (int64_t i = r.i0; i < r.i1; i += kChunk) {
            const int n = static_cast<int>(std::min<int64_t>(kChunk, r.i1 - i));
            const int32_t u = static_cast<int32_t>(rowU + i * r.c);
            const int32_t v = static_cast<int32_t>(rowV + i * r.s);
            const TileLanes lanes{zoomed ? zx : 1.0f,
                                  zoomed ? zy : 1.0f,
                                  inverseP,
                                  inverseQ,
                                  {r.k[0], r.k[1], r.k[2]},
                                  static_cast<int32_t>(r.c),
                                  static_cast<int32_t>(r.s),
                                  static_cast<int32_t>(r.cx),
                                  static_cast<int32_t>(r.cy),
                                  static_cast<int32_t>(r.sw),
                                  static_cast<int32_t>(r.sh),
                                  static_cast<int32_t>(pitch)};
            TileTexelOffsets(lanes, u, v, n, offsets);
            Pixel* out = d + i;
            if constexpr (sizeof(Pixel) == 2) {
                if (tinted && fast565) {
                    TintedTiles565(r.k, tintedTexels, origin, offsets, n, out);
                    continue;
                }
            }
            for (int k = 0; k < n; ++k) {
                const Pixel t = origin[offsets[k]];
                if (t != 0) out[k] = tint(t);
            }
        }
    }
}

template <class Pixel>
void FastPixels(const Rotation& r, const LockedSurface& source, const LockedSurface& target) {
    // A zoom that is not a number puts every pixel at source position 0, which the runs would
    // take for a position like any other; the plain loop handles it.
    if (r.kind == RotationKind::Zoom && (r.zx != r.zx || r.zy != r.zy)) {
        RotatePlain(r, source, target);
    } else if (r.kind == RotationKind::Plain || r.kind == RotationKind::Zoom) {
        UntiledRows<Pixel>(r, source, target);
    } else if (r.pLo == 0 && r.pHi == r.sw && r.qLo == 0 && r.qHi == r.sh) {
        TiledRows<Pixel>(r, source, target);
    } else {
        // A tile reaching past the object needs the plain loop's tests.
        RotatePlain(r, source, target);
    }
}

}  // namespace

void RotateFast(const Rotation& r, const LockedSurface& source, const LockedSurface& target) {
    if (target.bytesPerPixel == 2)
        FastPixels<uint16_t>(r, source, target);
    else
        FastPixels<uint32_t>(r, source, target);
}

}  // namespace elDraw::effects
