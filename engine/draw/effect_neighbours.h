// The fast paths of the two effect blits that read neighbouring pixels, DrawSoftEdge and
// DrawBlur, for 5-6-5 and X8R8G8B8 pixels. Both work row by row on planes: arrays of one
// component per pixel, so that every loop below runs over a whole row with no dependence between
// pixels and the compiler turns it into vector code (the callers build an AVX2 copy).
//
// Soft edge: each row of the drawn area is made once into planes that hold, for every pixel, the
// components of the destination where its source is transparent, packed two to a lane, and a
// count of 1 beside the middle one (all 0 where the source is opaque), with a zero pixel at
// either end. A pixel then sums the planes of the row
// above, its own row and the row below, and divides by the count with a multiplication. Only
// opaque pixels are written and only transparent ones are read from the destination, so a row
// made into planes before it is drawn gives the same result as reading the destination pixel by
// pixel.
//
// Blur: column sums of the block's rows, kept up to date as the block moves down; sums of
// blocks of columns from sums of 1, 2, 4, … columns; one exact division by a multiplication
// whose factor and shift are chosen for the block's pixel count. Sums are kept in 16 bits for
// 5-bit components and in 32 bits for 8-bit ones; blocks whose sums would not fit return false
// and are left to the caller.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/draw/effect_blits_paths.h"
#include "engine/draw/effect_fast.h"

namespace elDraw::effects::neighbours {

// 5-bit components of 5-6-5 pixels (green without its lowest bit), in 16-bit lanes.
struct Lanes565 {
    using Pixel = uint16_t;
    using Lane = uint16_t;
    static constexpr uint32_t kMax = 31;
    static constexpr int kHalf = 8;  // four sums of 5-bit values fit a lane's lower half
    static Lane C0(Pixel p) { return static_cast<Lane>(p >> 11); }
    static Lane C1(Pixel p) { return static_cast<Lane>((p >> 6) & 31); }
    static Lane C2(Pixel p) { return static_cast<Lane>(p & 31); }
    static Pixel Join(Lane r, Lane g, Lane b) {
        return static_cast<Pixel>((r << 11) | (g << 6) | b);
    }
};

// a where the mask is all ones, else b: written as bit operations, so that a loop storing it stays
// one vector loop (a store under a condition would not).
template <class T>
inline T Choose(T mask, T a, T b) {
    return static_cast<T>((a & mask) | (b & ~mask));
}
template <class T>
inline T AllOnesIf(bool c) {
    return static_cast<T>(-static_cast<T>(c));
}

// 8-bit components of X8R8G8B8 pixels, in 32-bit lanes.
struct Lanes8888 {
    using Pixel = uint32_t;
    using Lane = uint32_t;
    static constexpr uint32_t kMax = 255;
    static constexpr int kHalf = 16;  // and of 8-bit values a 32-bit lane's
    static Lane C0(Pixel p) { return (p >> 16) & 255; }
    static Lane C1(Pixel p) { return (p >> 8) & 255; }
    static Lane C2(Pixel p) { return p & 255; }
    static Pixel Join(Lane r, Lane g, Lane b) { return (r << 16) | (g << 8) | b; }
};

// ---- DrawSoftEdge ----------------------------------------------------------------------------

// One row made ready for its neighbours: entry i + 1 belongs to pixel i; entries 0 and w + 1
// stand for the pixels beside the drawn area, which do not count. Where the source is
// transparent, `outer` holds the destination's first and last components, one in each half of
// the lane, and `middle` its middle component with a 1 in the upper half; where the source is
// opaque both hold 0. The four neighbours' entries add up without a carry from one half into the
// other, so that one addition sums two components, or a component and the count of transparent
// neighbours.
template <class F>
struct EdgePlanes {
    using Lane = typename F::Lane;
    Lane* outer;
    Lane* middle;
};

// Rows of planes for a drawn area w pixels wide, one after another in a block of storage: planes
// of one row kept close together stay in the first-level cache, where planes kMaxRow apart would
// all fall into the same few cache sets.
constexpr int PlaneStride(int w) {
    return ((w + 2 + 15) & ~15) + 8;
}

template <class F>
[[gnu::always_inline]] inline void MakeEdgePlanes(const typename F::Pixel* __restrict s,
                                                  const typename F::Pixel* __restrict d, int w,
                                                  const EdgePlanes<F>& p) {
    using Lane = typename F::Lane;
    Lane* __restrict outer = p.outer + 1;
    Lane* __restrict middle = p.middle + 1;
    EFFECT_INDEPENDENT
    for (int i = 0; i < w; ++i) {
        const Lane keep = AllOnesIf<Lane>(s[i] == 0);
        outer[i] = static_cast<Lane>(((F::C0(d[i]) << F::kHalf) | F::C2(d[i])) & keep);
        middle[i] = static_cast<Lane>(((Lane{1} << F::kHalf) | F::C1(d[i])) & keep);
    }
    p.outer[0] = p.outer[w + 1] = p.middle[0] = p.middle[w + 1] = 0;
}

// floor(x / n) for n = 2 … 5 and x up to 5 × 255, as (x × m) >> 16: m = ceil(65536 / n) is
// above 65536 / n by less than 65536 / x.
template <class Lane>
inline Lane QuotientBySmall(Lane x, Lane n) {
    const Lane m =
        static_cast<Lane>((AllOnesIf<Lane>(n == 2) & 32768u) | (AllOnesIf<Lane>(n == 3) & 21846u) |
                          (AllOnesIf<Lane>(n == 4) & 16384u) | (AllOnesIf<Lane>(n == 5) & 13108u));
    return static_cast<Lane>((uint32_t{x} * m) >> 16);
}

template <class F>
[[gnu::always_inline]] inline void SoftEdgeRow(const typename F::Pixel* __restrict s,
                                               typename F::Pixel* __restrict d, int w,
                                               const EdgePlanes<F>& up, const EdgePlanes<F>& row,
                                               const EdgePlanes<F>& down) {
    using Lane = typename F::Lane;
    using Pixel = typename F::Pixel;
    constexpr Lane kLow = static_cast<Lane>((Lane{1} << F::kHalf) - 1);
    // Pixel i's left neighbour is entry i, its right one entry i + 2, above and below entry i + 1.
    const Lane* __restrict ol = row.outer, * __restrict orr = row.outer + 2, * __restrict ou = up.outer + 1, * __restrict od = down.outer + 1;
    const Lane* __restrict ml = row.middle, * __restrict mr = row.middle + 2, * __restrict mu = up.middle + 1, * __restrict md = down.middle + 1;
    EFFECT_INDEPENDENT
    for (int i = 0; i < w; ++i) {
        const Pixel p = s[i];
        const Lane outer = static_cast<Lane>(ol[i] + orr[i] + ou[i] + od[i]);
        const Lane middle = static_cast<Lane>(ml[i] + mr[i] + mu[i] + md[i]);
        const Lane n = static_cast<Lane>(1 + (middle >> F::kHalf));
        const auto q0 = QuotientBySmall<Lane>(static_cast<Lane>(F::C0(p) + (outer >> F::kHalf)), n);
        const auto q1 = QuotientBySmall<Lane>(static_cast<Lane>(F::C1(p) + (middle & kLow)), n);
        const auto q2 = QuotientBySmall<Lane>(static_cast<Lane>(F::C2(p) + (outer & kLow)), n);
        const Pixel edge = Choose(AllOnesIf<Pixel>(n == 1), p, F::Join(q0, q1, q2));
        d[i] = Choose(AllOnesIf<Pixel>(p != 0), edge, d[i]);
    }
}

template <class F>
[[gnu::always_inline]] inline void SoftEdge(const BlitArea& a) {
    using Pixel = typename F::Pixel;
    using Lane = typename F::Lane;
    // Every plane's entry 1, pixel 0, on a 64-byte boundary: the planes are then stored and read
    // in whole vectors that never straddle two cache lines (measured a fifth faster on a 256 x
    // 256 sprite than planes that begin anywhere).
    constexpr int kAlign = 64 / sizeof(Lane);
    const int w = a.width;
    if (w > kMaxRow) return;
    Lane* const storage =
        tables.working.Take<Lane>(kAlign + 8 * ((PlaneStride(kMaxRow) + kAlign - 1) & -kAlign));
    const int stride = (PlaneStride(w) + kAlign - 1) & -kAlign;
    EdgePlanes<F> planes[4];  // three rows, and beyond the top and the bottom: nothing counts
    Lane* const base = storage + kAlign - 1;
    for (int r = 0; r < 4; ++r) {
        planes[r].outer = base + (2 * r) * stride;
        planes[r].middle = base + (2 * r + 1) * stride;
    }
    EdgePlanes<F>* none = &planes[3];
    std::fill_n(base + 6 * stride, 2 * stride, Lane{0});

    EdgePlanes<F>* up = none;
    EdgePlanes<F>* row = &planes[0];
    EdgePlanes<F>* down = &planes[1];
    EdgePlanes<F>* spare = &planes[2];
    MakeEdgePlanes<F>(a.SourceRow<Pixel>(0), a.TargetRow<Pixel>(0), w, *row);
    for (int j = 0; j < a.height; ++j) {
        if (j + 1 < a.height)
            MakeEdgePlanes<F>(a.SourceRow<Pixel>(j + 1), a.TargetRow<Pixel>(j + 1), w, *down);
        else
            down = none;
        SoftEdgeRow<F>(a.SourceRow<Pixel>(j), a.TargetRow<Pixel>(j), w, *up, *row, *down);
        // The rows move up by one; the planes that fell off the top are made again below.
        EdgePlanes<F>* const freed = up == none ? spare : up;
        up = row;
        row = down;
        down = freed;
    }
}

// ---- DrawBlur --------------------------------------------------------------------------------

// floor(x / n) as (((x + increment) × multiplier) >> 16) >> shift, for every x up to a bound.
struct Divisor {
    uint32_t multiplier = 0;
    int shift = 0;
    int increment = 0;  // 0 or 1
};

// The smallest shift with a factor below 2^16 that divides every x up to maxX exactly. With
// k = 2^(16 + shift): the factor m = ceil(k / n) gives x × m / k above x / n by
// x × (m n - k) / (n k), which stays below the next integer when x × (m n - k) < k; the factor
// m = floor(k / n) with x + 1 gives (x + 1) × m / k below (x + 1) / n by (x + 1) × (k - m n) /
// (n k), which stays at or above x / n's integer part when (x + 1) × (k - m n) <= k. One of the
// two holds for every count whose sums fit 16 bits. False when neither does.
inline bool FindDivisor(uint32_t n, uint32_t maxX, Divisor* out) {
    for (int shift = 0; shift < 16; ++shift) {
        const uint64_t k = uint64_t{1} << (16 + shift);
        const uint64_t up = (k + n - 1) / n, down = k / n;
        if (up <= 65535 && uint64_t{maxX} * (up * n - k) < k) {
            *out = Divisor{static_cast<uint32_t>(up), shift, 0};
            return true;
        }
        if (down >= 1 && down <= 65535 && maxX < 65535 &&
            (uint64_t{maxX} + 1) * (k - down * n) <= k) {
            *out = Divisor{static_cast<uint32_t>(down), shift, 1};
            return true;
        }
    }
    return false;
}

// The planes of a blur, each a row of the drawn area's width (see PlaneStride). Sums of up to
// 45 x 45 5-bit values or 16 x 16 8-bit values fit the lane.
template <class F>
struct BlurPlanes {
    using Lane = typename F::Lane;
    Lane* columns[3];    // the block's rows added up, per column
    Lane* levels[2][3];  // sums of 2^b columns
    Lane* total[3];      // sums of some of the block's columns
    Lane* quotients[3];  // the averages before their last shift
    Lane* factors;       // the division's factor, once for each column
};

// The block moves down by one row: the row it leaves is taken from the column sums, the row it
// reaches added.
template <class F>
[[gnu::always_inline]] inline void MoveColumns(const typename F::Pixel* __restrict leaving,
                                               const typename F::Pixel* __restrict reached, int w,
                                               const BlurPlanes<F>& p) {
    using Lane = typename F::Lane;
    Lane* __restrict c0 = p.columns[0];
    Lane* __restrict c1 = p.columns[1];
    Lane* __restrict c2 = p.columns[2];
    EFFECT_INDEPENDENT
    for (int i = 0; i < w; ++i) {
        c0[i] = static_cast<Lane>(c0[i] + F::C0(reached[i]) - F::C0(leaving[i]));
        c1[i] = static_cast<Lane>(c1[i] + F::C1(reached[i]) - F::C1(leaving[i]));
        c2[i] = static_cast<Lane>(c2[i] + F::C2(reached[i]) - F::C2(leaving[i]));
    }
}

template <class F>
[[gnu::always_inline]] inline void AddToColumns(const typename F::Pixel* __restrict s, int w,
                                                const BlurPlanes<F>& p) {
    using Lane = typename F::Lane;
    Lane* __restrict c0 = p.columns[0];
    Lane* __restrict c1 = p.columns[1];
    Lane* __restrict c2 = p.columns[2];
    EFFECT_INDEPENDENT
    for (int i = 0; i < w; ++i) {
        c0[i] = static_cast<Lane>(c0[i] + F::C0(s[i]));
        c1[i] = static_cast<Lane>(c1[i] + F::C1(s[i]));
        c2[i] = static_cast<Lane>(c2[i] + F::C2(s[i]));
    }
}

// Three planes at a time, one for each component.
template <class Lane>
struct Planes3 {
    const Lane* c[3];
};

// out[c][i] = a[c][i] + b[c][i + offset] for i < n.
template <class Lane>
[[gnu::always_inline]] inline void AddPlanes(Planes3<Lane> a, Planes3<Lane> b, int offset,
                                             Lane* const out[3], int n) {
    const Lane* __restrict a0 = a.c[0], * __restrict a1 = a.c[1], * __restrict a2 = a.c[2];
    const Lane* __restrict b0 = b.c[0] + offset, * __restrict b1 = b.c[1] + offset, * __restrict b2 = b.c[2] + offset;
    Lane* __restrict o0 = out[0], * __restrict o1 = out[1], * __restrict o2 = out[2];
    EFFECT_INDEPENDENT
    for (int i = 0; i < n; ++i) {
        o0[i] = static_cast<Lane>(a0[i] + b0[i]);
        o1[i] = static_cast<Lane>(a1[i] + b1[i]);
        o2[i] = static_cast<Lane>(a2[i] + b2[i]);
    }
}
// out[c][i] += b[c][i + offset] for i < n.
template <class Lane>
[[gnu::always_inline]] inline void AddPlanesTo(Lane* const out[3], Planes3<Lane> b, int offset,
                                               int n) {
    const Lane* __restrict b0 = b.c[0] + offset, * __restrict b1 = b.c[1] + offset, * __restrict b2 = b.c[2] + offset;
    Lane* __restrict o0 = out[0], * __restrict o1 = out[1], * __restrict o2 = out[2];
    EFFECT_INDEPENDENT
    for (int i = 0; i < n; ++i) {
        o0[i] = static_cast<Lane>(o0[i] + b0[i]);
        o1[i] = static_cast<Lane>(o1[i] + b1[i]);
        o2[i] = static_cast<Lane>(o2[i] + b2[i]);
    }
}

// A block's sum of columns as two terms, first[i] + second[i + offset], for the starts
// 0 … w - width. Level b holds the sums of 2^b columns, made from level b - 1; the width is
// made of the levels of its bits, the lowest first. All but the last addition are done here; the
// last one is left to the pass that divides.
template <class Lane>
struct Terms {
    Planes3<Lane> first, second;
    int offset;
};

template <class F>
[[gnu::always_inline]] inline Terms<typename F::Lane> WindowTerms(const BlurPlanes<F>& p,
                                                                  const typename F::Lane* zeros,
                                                                  int w, int width) {
    using Lane = typename F::Lane;
    using P3 = Planes3<Lane>;
    const P3 columns{{p.columns[0], p.columns[1], p.columns[2]}};
    if (width == 1) return Terms<Lane>{columns, P3{{zeros, zeros, zeros}}, 0};
    const P3 total{{p.total[0], p.total[1], p.total[2]}};
    const int count = w - width + 1;
    int top = 0;
    while ((2 << top) <= width) ++top;  // the width's highest bit
    const bool single = width == (1 << top);
    // A power of two is the two halves of its level; other widths end with their highest level.
    const int last = single ? top - 1 : top;
    P3 level = columns;
    bool summed = false, inTotal = false;  // the lower bits' levels added up: columns, or total
    int span = 1, offset = 0;
    for (int b = 0; b <= last; ++b) {
        if (b > 0) {
            Lane* const* next = p.levels[b & 1];
            AddPlanes<Lane>(level, level, span, next, w - 2 * span + 1);
            level = P3{{next[0], next[1], next[2]}};
            span *= 2;
        }
        if (single || !((width >> b) & 1)) continue;
        if (b == top) return Terms<Lane>{inTotal ? total : columns, level, offset};
        if (!summed) {
            // Levels are made again in the same two planes: a level kept is copied out.
            if (b > 0) {
                for (int c = 0; c < 3; ++c) std::copy_n(level.c[c], count, p.total[c]);
                inTotal = true;
            }
            summed = true;
        } else if (inTotal) {
            AddPlanesTo<Lane>(p.total, level, offset, count);
        } else {
            AddPlanes<Lane>(columns, level, offset, p.total, count);
            inTotal = true;
        }
        offset += span;
    }
    return Terms<Lane>{level, level, span};
}

// A row's block sums, first[c][i] + second[c][i], with the division's factor for each column.
template <class Lane>
struct DivideTerms {
    const Lane* first[3];
    const Lane* second[3];
    const Lane* factors;
};

// One block's average as a pixel (for the columns whose block is moved left).
template <class F>
inline typename F::Pixel BlockAverage(const DivideTerms<typename F::Lane>& t, const Divisor& d,
                                      int i) {
    using Lane = typename F::Lane;
    Lane q[3];
    for (int c = 0; c < 3; ++c) {
        const uint32_t x = static_cast<Lane>(t.first[c][i] + t.second[c][i] + d.increment);
        q[c] = static_cast<Lane>(((x * d.multiplier) >> 16) >> d.shift);
    }
    return F::Join(q[0], q[1], q[2]);
}

// The block averages of columns 0 … starts - 1 drawn where the source is not 0. The products
// are taken as (x × m) >> 16 with m read from a row of factors: so written, 16-bit lanes are
// multiplied as they are, where a factor in a variable, or a shift after the product, has them
// widened to 32 bits first; a further shift takes a pass of its own.
template <class F, int kIncrement>
[[gnu::always_inline]] inline void DivideInto(const DivideTerms<typename F::Lane>& t, int shift,
                                              const BlurPlanes<F>& p,
                                              const typename F::Pixel* __restrict s,
                                              typename F::Pixel* __restrict d, int starts) {
    using Lane = typename F::Lane;
    using Pixel = typename F::Pixel;
    const Lane* __restrict a0 = t.first[0], * __restrict a1 = t.first[1], * __restrict a2 = t.first[2];
    const Lane* __restrict b0 = t.second[0], * __restrict b1 = t.second[1], * __restrict b2 = t.second[2];
    const Lane* __restrict m = t.factors;
    auto quotient = [&](const Lane* __restrict x, const Lane* __restrict y, int i) {
        const uint32_t sum = static_cast<Lane>(x[i] + y[i] + kIncrement);
        return static_cast<Lane>((sum * m[i]) >> 16);
    };
    if (shift == 0) {
        EFFECT_INDEPENDENT
        for (int i = 0; i < starts; ++i)
            d[i] = Choose(AllOnesIf<Pixel>(s[i] != 0),
                          F::Join(quotient(a0, b0, i), quotient(a1, b1, i), quotient(a2, b2, i)),
                          d[i]);
        return;
    }
    Lane* __restrict q0 = p.quotients[0], * __restrict q1 = p.quotients[1], * __restrict q2 = p.quotients[2];
    EFFECT_INDEPENDENT
    for (int i = 0; i < starts; ++i) {
        q0[i] = quotient(a0, b0, i);
        q1[i] = quotient(a1, b1, i);
        q2[i] = quotient(a2, b2, i);
    }
    EFFECT_INDEPENDENT
    for (int i = 0; i < starts; ++i)
        d[i] = Choose(AllOnesIf<Pixel>(s[i] != 0),
                      F::Join(static_cast<Lane>(q0[i] >> shift), static_cast<Lane>(q1[i] >> shift),
                              static_cast<Lane>(q2[i] >> shift)),
                      d[i]);
}

// DrawBlur for blocks of size × size. False (nothing drawn) when the block's sums would not fit
// the lanes or no exact division exists; the caller then draws it another way.
template <class F>
[[gnu::always_inline]] inline bool Blur(const BlitArea& a, int size) {
    using Pixel = typename F::Pixel;
    using Lane = typename F::Lane;
    const int w = a.width, h = a.height;
    if (w > kMaxRow) return false;
    const int blockWidth = std::min(size, w), blockHeight = std::min(size, h);
    const uint32_t n = static_cast<uint32_t>(blockWidth) * static_cast<uint32_t>(blockHeight);
    const uint64_t largest = uint64_t{F::kMax} * n;
    if (largest > 0xFFFF) return false;
    Divisor divisor;
    if (n > 1 && !FindDivisor(n, static_cast<uint32_t>(largest), &divisor)) return false;
    const int stride = PlaneStride(w);
    Lane* const storage = tables.working.Take<Lane>(17 * PlaneStride(kMaxRow));
    BlurPlanes<F> p;
    for (int c = 0; c < 3; ++c) {
        p.columns[c] = storage + c * stride;
        p.levels[0][c] = storage + (3 + c) * stride;
        p.levels[1][c] = storage + (6 + c) * stride;
        p.total[c] = storage + (9 + c) * stride;
        p.quotients[c] = storage + (12 + c) * stride;
    }
    p.factors = storage + 15 * stride;
    Lane* zeros = storage + 16 * stride;
    std::fill_n(p.factors, w, static_cast<Lane>(divisor.multiplier));
    std::fill_n(zeros, w, Lane{0});
    for (Lane* column : p.columns) std::fill_n(column, w, Lane{0});
    const int starts = w - blockWidth + 1;  // columns from here on use the last block
    int first = -1;
    for (int j = 0; j < h; ++j) {
        int y0, y1;
        BlurSpan(j, h, size, &y0, &y1);
        if (first < 0) {
            for (int v = y0; v < y1; ++v) AddToColumns<F>(a.SourceRow<Pixel>(v), w, p);
        } else if (y0 != first) {
            MoveColumns<F>(a.SourceRow<Pixel>(first), a.SourceRow<Pixel>(y1 - 1), w, p);
        }
        first = y0;
        const Terms<Lane> t = WindowTerms<F>(p, zeros, w, blockWidth);
        const Pixel* __restrict s = a.SourceRow<Pixel>(j);
        Pixel* __restrict d = a.TargetRow<Pixel>(j);
        const Lane *__restrict a0 = t.first.c[0], *__restrict a1 = t.first.c[1],
                               *__restrict a2 = t.first.c[2];
        const Lane *__restrict b0 = t.second.c[0] + t.offset,
                               *__restrict b1 = t.second.c[1] + t.offset,
                               *__restrict b2 = t.second.c[2] + t.offset;
        if (n == 1) {
            for (int i = 0; i < w; ++i)
                d[i] = Choose(AllOnesIf<Pixel>(s[i] != 0), F::Join(a0[i], a1[i], a2[i]), d[i]);
            continue;
        }
        const DivideTerms<Lane> terms{{a0, a1, a2}, {b0, b1, b2}, p.factors};
        if (divisor.increment)
            DivideInto<F, 1>(terms, divisor.shift, p, s, d, starts);
        else
            DivideInto<F, 0>(terms, divisor.shift, p, s, d, starts);
        const Pixel last = BlockAverage<F>(terms, divisor, starts - 1);
        for (int i = starts; i < w; ++i) d[i] = s[i] ? last : d[i];  // at most 44 pixels
    }
    return true;
}

}  // namespace elDraw::effects::neighbours
