// The screen filters without table lookups, on 5-6-5 and on X8R8G8B8 pixels, with the results
// of the plain loops to the bit (the differential tests hold the two side by side).
//
// Four neighbours are averaged three components at a time in one wide word. A 5-6-5 pixel spread
// as (p | p << 16) & 0x07C0F81F has its 5-bit red at bit 11, blue at bit 0 and green at bit 22; an
// X8R8G8B8 pixel spread into 64 bits has blue at bit 0, red at 16 and green at 32. Either leaves
// room above each component for the sum of four; shifting the sum right by 2 and masking again
// gives the three averages, and folding the word together gives the pixel.
//
// The rising blur's choice between an average and a copy depends only on the random table and
// the run counter, never on the picture: from a position p with the counter at 0, an entry of 2
// gives "average, copy" and any other entry "copy", then p + 1 follows. The table's choices are
// laid out once as one sequence, so a row takes its choices as a slice of it.
#include <cstring>

#include "engine/draw/effect_fast.h"
#include "engine/draw/screen_filters_paths.h"

namespace elDraw::filters {

namespace {

namespace fast565 = effects::fast565;

// 5-6-5 pixels, 5-bit components; a decay step is 1.
struct Format565 {
    using Pixel = uint16_t;
    using Wide = uint32_t;
    using Plain = Table16;
    static constexpr Wide kMask = 0x07C0F81F;
    static constexpr Wide kRed = 1u << 11, kGreen = 1u << 22, kBlue = 1u;
    static Wide Spread(Pixel p) { return (p | (static_cast<Wide>(p) << 16)) & kMask; }
    static Pixel Fold(Wide v) { return static_cast<Pixel>(v | (v >> 16)); }
    // Lowers by one each component that is above 0 and flagged (kRed, kGreen, kBlue in flags).
    static Wide Decay(Wide v, Wide flags) {
        const Wide aboveZero =
            ((v + ((31u << 11) | (31u << 22) | 31u)) >> 5) & (kRed | kGreen | kBlue);
        return v - (aboveZero & flags);
    }
};

// X8R8G8B8 pixels, 8-bit components; a decay step is 8 (one 5-bit step, widened).
struct Format8888 {
    using Pixel = uint32_t;
    using Wide = uint64_t;
    using Plain = Wide32;
    static constexpr Wide kMask = 0x000000FF00FF00FFull;
    static constexpr Wide kRed = 8ull << 16, kGreen = 8ull << 32, kBlue = 8ull;
    static Wide Spread(Pixel p) {
        return (p & 0x00FF00FFu) | (static_cast<Wide>(p & 0x0000FF00u) << 24);
    }
    static Pixel Fold(Wide v) {
        return static_cast<Pixel>(v & 0x00FF00FFu) | static_cast<Pixel>((v >> 24) & 0xFF00u);
    }
    // Takes 8 from each flagged component, stopping at 0: a guard bit above each component shows
    // whether it went below.
    static Wide Decay(Wide v, Wide flags) {
        constexpr Wide kGuards = (1ull << 8) | (1ull << 24) | (1ull << 40);
        const Wide u = (v | kGuards) - flags;
        const Wide kept = ((u & kGuards) >> 8) * 255;
        return u & kept & kMask;
    }
};

template <class F>
typename F::Wide DecayFlags(const int* decay) {
    if (!decay) return 0;
    return (decay[0] ? F::kRed : 0) | (decay[1] ? F::kGreen : 0) | (decay[2] ? F::kBlue : 0);
}

template <class F>
typename F::Wide Average(typename F::Wide a, typename F::Wide b, typename F::Wide c,
                         typename F::Wide d) {
    return ((a + b + c + d) >> 2) & F::kMask;
}

// Laid out again whenever the table differs from the one they came from (comparing 10000 bytes
// costs far less than a row of the blur).
const RiseBlurChoices& TableChoices() {
    RiseBlurChoices& c = tables.riseBlurChoices;
    if (c.length > 0 && std::memcmp(c.table, tables.randomTable, sizeof c.table) == 0) return c;
    std::memcpy(c.table, tables.randomTable, sizeof c.table);
    int k = 0;
    for (int p = 0; p < 10000; ++p) {
        c.first[p] = static_cast<uint16_t>(k);
        if (tables.randomTable[p] == 2) {
            c.entry[k] = static_cast<uint16_t>(p);
            c.average[k++] = 1;
        }
        c.entry[k] = static_cast<uint16_t>(p);
        c.average[k++] = 0;
    }
    c.length = k;
    return c;
}

// One stretch of a rising blur's row: for columns 0 … n - 1 (from the rectangle's second column),
// the pixel above becomes the average of the four neighbours or a copy, as `average` says.
template <class F>
[[gnu::always_inline]] inline void RiseStretch(const typename F::Pixel* cur,
                                               const typename F::Pixel* below,
                                               typename F::Pixel* above, int n,
                                               const uint8_t* average, typename F::Wide decay) {
    using Pixel = typename F::Pixel;
    for (int i = 0; i < n; ++i) {
        const auto v = F::Decay(Average<F>(F::Spread(cur[i - 1]), F::Spread(cur[i + 1]),
                                           F::Spread(above[i]), F::Spread(below[i])),
                                decay);
        const auto mask = static_cast<Pixel>(-static_cast<Pixel>(average[i]));
        above[i] = static_cast<Pixel>((F::Fold(v) & mask) | (cur[i] & ~mask));
    }
}
EFFECT_KERNEL void RiseRow565(const uint16_t* cur, const uint16_t* below, uint16_t* above, int n,
                              const uint8_t* average, uint32_t decay) {
    RiseStretch<Format565>(cur, below, above, n, average, decay);
}
// X8R8G8B8 in 32-bit lanes: red and blue side by side (p & 0x00FF00FF) leave room above each
// for a sum of four, green is summed on its own. A decay takes 8 from each flagged component,
// stopping at 0: a guard bit set above each of red and blue shows whether it went below.
template <bool kDecay>
[[gnu::always_inline]] inline void RiseRow8888Lanes(const uint32_t* __restrict cur,
                                                    const uint32_t* __restrict below,
                                                    uint32_t* __restrict above, int n,
                                                    const uint8_t* __restrict average,
                                                    uint32_t rbDecay, uint32_t gDecay) {
    constexpr uint32_t kRb = 0x00FF00FF, kGuards = 0x01000100;
    EFFECT_INDEPENDENT
    for (int i = 0; i < n; ++i) {
        const uint32_t l = cur[i - 1], r = cur[i + 1], u = above[i], d = below[i];
        uint32_t rb = (((l & kRb) + (r & kRb) + (u & kRb) + (d & kRb)) >> 2) & kRb;
        uint32_t g =
            (((l >> 8) & 255) + ((r >> 8) & 255) + ((u >> 8) & 255) + ((d >> 8) & 255)) >> 2;
        if constexpr (kDecay) {
            const uint32_t t = (rb | kGuards) - rbDecay;
            const uint32_t kept = (t & kGuards) >> 8;  // 1 in each field that did not go below 0
            rb = t & (kept * 255);
            g = std::max(g, gDecay) - gDecay;
        }
        const uint32_t v = rb | (g << 8);
        const uint32_t mask = 0u - average[i];
        above[i] = (v & mask) | (cur[i] & ~mask);
    }
}
EFFECT_KERNEL void RiseRow8888(const uint32_t* cur, const uint32_t* below, uint32_t* above, int n,
                               const uint8_t* average, uint64_t decay) {
    const auto rbDecay = static_cast<uint32_t>(((decay >> 16) & 8) << 16 | (decay & 8));
    const auto gDecay = static_cast<uint32_t>((decay >> 32) & 8);
    if (rbDecay | gDecay)
        RiseRow8888Lanes<true>(cur, below, above, n, average, rbDecay, gDecay);
    else
        RiseRow8888Lanes<false>(cur, below, above, n, average, 0, 0);
}

// Each layout's kernels under one name, for the templates below. (The kernels themselves have
// names of their own: each is built twice, and the two builds are told apart by name.)
void RiseRow(const uint16_t* cur, const uint16_t* below, uint16_t* above, int n,
             const uint8_t* average, uint32_t decay) {
    RiseRow565(cur, below, above, n, average, decay);
}
void RiseRow(const uint32_t* cur, const uint32_t* below, uint32_t* above, int n,
             const uint8_t* average, uint64_t decay) {
    RiseRow8888(cur, below, above, n, average, decay);
}

// The right and lower neighbours of columns 1 … n - 2 of a row, spread and summed.
template <class F>
[[gnu::always_inline]] inline void SumRightAndBelow(const typename F::Pixel* cur,
                                                    const typename F::Pixel* down,
                                                    typename F::Wide* sums, int n) {
    for (int i = 1; i < n - 1; ++i) sums[i] = F::Spread(cur[i + 1]) + F::Spread(down[i]);
}
EFFECT_KERNEL void RightAndBelow565(const uint16_t* cur, const uint16_t* down, uint32_t* sums,
                                    int n) {
    SumRightAndBelow<Format565>(cur, down, sums, n);
}
EFFECT_KERNEL void RightAndBelow8888(const uint32_t* cur, const uint32_t* down, uint64_t* sums,
                                     int n) {
    SumRightAndBelow<Format8888>(cur, down, sums, n);
}

void RightAndBelow(const uint16_t* cur, const uint16_t* down, uint32_t* sums, int n) {
    RightAndBelow565(cur, down, sums, n);
}
void RightAndBelow(const uint32_t* cur, const uint32_t* down, uint64_t* sums, int n) {
    RightAndBelow8888(cur, down, sums, n);
}

// K rows of the smoothing at once, each a pixel behind the row above it: a pixel needs its left
// neighbour and the one above already smoothed, and those are the values the two rows' chains
// hold from the step before. The right and lower neighbours are still the frame's own, since
// their rows have not reached them, so they are summed beforehand. The K chains run side by side
// instead of one after another.
template <class F, int K, bool kDecay>
void SmoothRows(const effects::LockedSurface& s, Area a, int top, typename F::Wide decayFlags) {
    using Pixel = typename F::Pixel;
    using Wide = typename F::Wide;
    Wide* const others = tables.working.Take<Wide>(K * effects::kMaxRow);
    Pixel* rows[K + 2];  // the row above the group, the K rows, the row below
    for (int k = 0; k < K + 2; ++k) rows[k] = s.Row<Pixel>(top - 1 + k) + a.x;
    for (int k = 0; k < K; ++k)
        RightAndBelow(rows[k + 1], rows[k + 2], others + k * effects::kMaxRow, a.w);
    Wide left[K];  // each row's last smoothed pixel, spread
    for (int k = 0; k < K; ++k) left[k] = F::Spread(rows[k + 1][0]);
    const int last = a.w - 2;  // columns 1 … last are smoothed
    for (int t = 0; t < last + K - 1; ++t) {
        for (int k = K - 1; k >= 0; --k) {  // lower rows first: they read the upper ones' chains
            const int i = 1 + t - k;
            if (i < 1 || i > last) continue;
            const Wide up = k == 0 ? F::Spread(rows[0][i]) : left[k - 1];
            Wide v = ((left[k] + up + others[k * effects::kMaxRow + i]) >> 2) & F::kMask;
            if constexpr (kDecay) v = F::Decay(v, decayFlags);
            left[k] = v;
            rows[k + 1][i] = F::Fold(v);
        }
    }
}

template <class F, bool kDecay>
void SmoothGroups(const effects::LockedSurface& s, Area a, typename F::Wide decayFlags) {
    constexpr int kGroup = 4;
    int r = a.y + 1;
    for (; r + kGroup - 1 <= a.y + a.h - 2; r += kGroup)
        SmoothRows<F, kGroup, kDecay>(s, a, r, decayFlags);
    for (; r <= a.y + a.h - 2; ++r) SmoothRows<F, 1, kDecay>(s, a, r, decayFlags);
}

template <class F>
void SmoothAll(const effects::LockedSurface& s, Area a, const int* decay) {
    const auto decayFlags = DecayFlags<F>(decay);
    if (decayFlags)
        SmoothGroups<F, true>(s, a, decayFlags);
    else
        SmoothGroups<F, false>(s, a, 0);
}

template <class F>
void RiseAll(const effects::LockedSurface& s, Area a, FilterWalk& walk, const int* decay) {
    using Pixel = typename F::Pixel;
    const RiseBlurChoices& choices = TableChoices();
    const auto decayFlags = DecayFlags<F>(decay);
    const int n = a.w - 2;
    for (int r = a.y + 2; r <= a.y + a.h - 1; ++r) {
        const Pixel* cur = s.Row<Pixel>(r) + a.x + 1;
        const Pixel* below = s.Row<Pixel>(r + 1) + a.x + 1;
        Pixel* above = s.Row<Pixel>(r - 1) + a.x + 1;
        int done = 0;
        while (done < n) {
            // A counter the choice sequence does not hold (only after a change of the random
            // table) is stepped pixel by pixel until it does.
            const bool held =
                walk.run == 0 || (walk.run == 1 && tables.randomTable[walk.position] == 2);
            if (!held) {
                Area one{a.x + done, r - 2, 3, 3};
                RiseBlur<typename F::Plain>(s, one, walk, decay);
                ++done;
                continue;
            }
            int k = choices.first[walk.position] + walk.run;
            const int take = std::min(n - done, choices.length - k);
            RiseRow(cur + done, below + done, above + done, take, choices.average + k, decayFlags);
            done += take;
            k += take;
            if (k == choices.length) {
                walk.position = std::rand() % 1000;
                walk.run = 0;
            } else {
                walk.position = choices.entry[k];
                walk.run = k - choices.first[walk.position];
            }
        }
    }
}

EFFECT_KERNEL void NoiseRow565(uint16_t* p, int n, const uint8_t* random, int shift,
                               const int* flags) {
    const uint16_t rm = !flags || flags[0] ? 0xFFFF : 0, gm = !flags || flags[1] ? 0xFFFF : 0,
                   bm = !flags || flags[2] ? 0xFFFF : 0;
    for (int i = 0; i < n; ++i) {
        const uint16_t v = static_cast<uint16_t>(random[i] << shift);
        auto add = [](uint16_t c, uint16_t amount) {
            const uint16_t s = static_cast<uint16_t>(c + amount);
            return s < 31 ? s : static_cast<uint16_t>(31);
        };
        p[i] = fast565::Join(add(fast565::R(p[i]), v & rm), add(fast565::G(p[i]), v & gm),
                             add(fast565::B(p[i]), v & bm));
    }
}

// The amounts 0, 1 and 2 shifted, held at 31 and widened, added to 8-bit components.
EFFECT_KERNEL void NoiseRow8888(uint32_t* p, int n, const uint8_t* random, int shift,
                                const int* flags) {
    const uint32_t one = static_cast<uint32_t>(effects::Widen5(std::min(1 << shift, 31)));
    const uint32_t two = static_cast<uint32_t>(effects::Widen5(std::min(2 << shift, 31)));
    const uint32_t rm = !flags || flags[0] ? ~0u : 0, gm = !flags || flags[1] ? ~0u : 0,
                   bm = !flags || flags[2] ? ~0u : 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t v = random[i] == 0 ? 0 : (random[i] == 1 ? one : two);
        auto add = [](uint32_t c, uint32_t amount) { return std::min(c + amount, 255u); };
        p[i] = (add((p[i] >> 16) & 255, v & rm) << 16) | (add((p[i] >> 8) & 255, v & gm) << 8) |
               add(p[i] & 255, v & bm);
    }
}

void NoiseRow(uint16_t* p, int n, const uint8_t* random, int shift, const int* flags) {
    NoiseRow565(p, n, random, shift, flags);
}
void NoiseRow(uint32_t* p, int n, const uint8_t* random, int shift, const int* flags) {
    NoiseRow8888(p, n, random, shift, flags);
}

template <class Pixel>
void NoiseAll(const effects::LockedSurface& s, Area a, FilterWalk& walk, int shift,
              const int* flags) {
    for (int r = a.y; r < a.y + a.h; ++r) {
        Pixel* p = s.Row<Pixel>(r) + a.x;
        int done = 0;
        while (done < a.w) {
            const int take = std::min(a.w - done, 10000 - walk.position);
            NoiseRow(p + done, take, tables.randomTable + walk.position, shift, flags);
            done += take;
            walk.position += take;
            if (walk.position > 9999) walk.position = std::rand() % 1000;
        }
    }
}

}  // namespace

void RiseBlurFast(const effects::LockedSurface& s, Area a, FilterWalk& walk, const int* decay) {
    if (a.w < 3 || a.h < 3) return;
    if (s.bytesPerPixel == 2)
        RiseAll<Format565>(s, a, walk, decay);
    else
        RiseAll<Format8888>(s, a, walk, decay);
}

void SmoothFast(const effects::LockedSurface& s, Area a, const int* decay) {
    if (a.w < 3 || a.h < 3) return;
    if (s.bytesPerPixel == 2)
        SmoothAll<Format565>(s, a, decay);
    else
        SmoothAll<Format8888>(s, a, decay);
}

void NoiseFast(const effects::LockedSurface& s, Area a, FilterWalk& walk, int shift,
               const int* flags) {
    if (s.bytesPerPixel == 2)
        NoiseAll<uint16_t>(s, a, walk, shift, flags);
    else
        NoiseAll<uint32_t>(s, a, walk, shift, flags);
}

}  // namespace elDraw::filters

namespace elDraw::filters {

namespace {

// The largest c >= 0 with c * c < limit (limit >= 1).
int64_t HalfSpan(int64_t limit) {
    auto c = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)));
    while (c > 0 && c * c >= limit) --c;
    while ((c + 1) * (c + 1) < limit) ++c;
    return c;
}

}  // namespace

template <class Pixel>
void MosaicCircleFast(const effects::LockedSurface& s, int x, int y, int radius, int size) {
    const auto [W, H, X, Y, R, left, top, right, bottom] = MosaicBounds(s, x, y, radius);
    for (int64_t v = top; v < bottom; v += size) {
        int64_t bh = size;
        if (Y + v + bh >= H) bh = H - Y - v;
        // Each row's part of the circle, |c| <= half; the block colours are read before
        // the blocks of this band are written, from the band's first row.
        const Pixel* band = s.Row<Pixel>(static_cast<int>(Y + v));
        for (int64_t n = 0; n < bh; ++n) {
            const int64_t dy = v + n;
            if (dy * dy >= R * R) continue;
            const int64_t half = HalfSpan(R * R - dy * dy);
            Pixel* row = s.Row<Pixel>(static_cast<int>(Y + dy));
            for (int64_t u = left; u < right; u += size) {
                int64_t bw = size;
                if (X + u + bw >= W) bw = W - X - u;
                const int64_t c0 = std::max(u, -half), c1 = std::min(u + bw - 1, half);
                // The block's colour: its top-left pixel, which row n > 0 of the band has
                // not changed, and row 0 changes only at or after column u.
                const Pixel colour = band[X + u];
                for (int64_t c = c0; c <= c1; ++c) row[X + c] = colour;
            }
        }
    }
}

template void MosaicCircleFast<uint16_t>(const effects::LockedSurface&, int, int, int, int);
template void MosaicCircleFast<uint32_t>(const effects::LockedSurface&, int, int, int, int);

}  // namespace elDraw::filters
