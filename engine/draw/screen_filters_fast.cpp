// The screen filters on 5-6-5 pixels without table lookups, with the results of the table loops
// to the bit (the differential tests hold the two side by side).
//
// Four neighbours are averaged three components at a time in one 32-bit word: a pixel spread as
// (p | p << 16) & 0x07C0F81F has its 5-bit red at bit 11, blue at bit 0 and green at bit 22,
// with room above each for the sum of four; shifting the sum right by 2 and masking again gives
// the three averages, and folding the halves together gives the pixel.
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

constexpr uint32_t kSpread = 0x07C0F81F;
constexpr uint32_t kRed = 1u << 11, kGreen = 1u << 22, kBlue = 1u;

inline uint32_t Spread(uint16_t p) {
    return (p | (static_cast<uint32_t>(p) << 16)) & kSpread;
}
inline uint16_t Fold(uint32_t v) {
    return static_cast<uint16_t>(v | (v >> 16));
}
// Lowers by one each component of the spread value v that is above 0 and flagged in `flags`
// (kRed, kGreen, kBlue).
inline uint32_t Decay(uint32_t v, uint32_t flags) {
    const uint32_t aboveZero =
        ((v + ((31u << 11) | (31u << 22) | 31u)) >> 5) & (kRed | kGreen | kBlue);
    return v - (aboveZero & flags);
}
inline uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return ((a + b + c + d) >> 2) & kSpread;
}

uint32_t DecayFlags(const int* decay) {
    if (!decay) return 0;
    return (decay[0] ? kRed : 0) | (decay[1] ? kGreen : 0) | (decay[2] ? kBlue : 0);
}

// The rising blur's choices: 1 average, 0 copy, entry p's choices starting at first[p].
struct Choices {
    uint8_t average[20000];
    uint16_t entry[20000];  // the table entry each choice belongs to
    uint16_t first[10000];
    int length = 0;
    uint8_t table[10000];  // the random table they were laid out from
};
Choices gChoices;

// Laid out again whenever the table differs from the one they came from (comparing 10000 bytes
// costs far less than a row of the blur).
const Choices& TableChoices() {
    Choices& c = gChoices;
    if (c.length > 0 && std::memcmp(c.table, randomTable, sizeof c.table) == 0) return c;
    std::memcpy(c.table, randomTable, sizeof c.table);
    int k = 0;
    for (int p = 0; p < 10000; ++p) {
        c.first[p] = static_cast<uint16_t>(k);
        if (randomTable[p] == 2) {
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
EFFECT_KERNEL void RiseRow(const uint16_t* cur, const uint16_t* below, uint16_t* above, int n,
                           const uint8_t* average, uint32_t decay) {
    for (int i = 0; i < n; ++i) {
        uint32_t v =
            Average(Spread(cur[i - 1]), Spread(cur[i + 1]), Spread(above[i]), Spread(below[i]));
        v = Decay(v, decay);
        const uint16_t mask = static_cast<uint16_t>(-average[i]);
        above[i] = static_cast<uint16_t>((Fold(v) & mask) | (cur[i] & ~mask));
    }
}

EFFECT_KERNEL void NoiseRow(uint16_t* p, int n, const uint8_t* random, int shift, uint32_t flags) {
    const uint16_t rm = flags & kRed ? 0xFFFF : 0, gm = flags & kGreen ? 0xFFFF : 0,
                   bm = flags & kBlue ? 0xFFFF : 0;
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

}  // namespace

void RiseBlurFast(const effects::LockedSurface& s, Area a, FilterWalk& walk, const int* decay) {
    if (a.w < 3 || a.h < 3) return;
    const Choices& choices = TableChoices();
    const uint32_t decayFlags = DecayFlags(decay);
    const int n = a.w - 2;
    for (int r = a.y + 2; r <= a.y + a.h - 1; ++r) {
        const uint16_t* cur = s.Row<uint16_t>(r) + a.x + 1;
        const uint16_t* below = s.Row<uint16_t>(r + 1) + a.x + 1;
        uint16_t* above = s.Row<uint16_t>(r - 1) + a.x + 1;
        int done = 0;
        while (done < n) {
            // A counter the choice sequence does not hold (only after a change of the random
            // table) is stepped pixel by pixel until it does.
            const bool held = walk.run == 0 || (walk.run == 1 && randomTable[walk.position] == 2);
            if (!held) {
                Area one{a.x + done, r - 2, 3, 3};
                RiseBlur<Table16>(s, one, walk, decay);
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

// The right and lower neighbours of columns 1 … n - 2 of a row, spread and summed.
EFFECT_KERNEL void RightAndBelow(const uint16_t* cur, const uint16_t* down, uint32_t* sums, int n) {
    for (int i = 1; i < n - 1; ++i) sums[i] = Spread(cur[i + 1]) + Spread(down[i]);
}

// K rows of the smoothing at once, each a pixel behind the row above it: a pixel needs its left
// neighbour and the one above already smoothed, and those are the values the two rows' chains
// hold from the step before. The right and lower neighbours are still the frame's own, since
// their rows have not reached them, so they are summed beforehand. The K chains run side by side
// instead of one after another.
template <int K, bool kDecay>
void SmoothRows(const effects::LockedSurface& s, Area a, int top, uint32_t decayFlags) {
    static uint32_t others[K][effects::kMaxRow];
    uint16_t* rows[K + 2];  // the row above the group, the K rows, the row below
    for (int k = 0; k < K + 2; ++k) rows[k] = s.Row<uint16_t>(top - 1 + k) + a.x;
    for (int k = 0; k < K; ++k) RightAndBelow(rows[k + 1], rows[k + 2], others[k], a.w);
    uint32_t left[K];  // each row's last smoothed pixel, spread
    for (int k = 0; k < K; ++k) left[k] = Spread(rows[k + 1][0]);
    const int last = a.w - 2;  // columns 1 … last are smoothed
    for (int t = 0; t < last + K - 1; ++t) {
        for (int k = K - 1; k >= 0; --k) {  // lower rows first: they read the upper ones' chains
            const int i = 1 + t - k;
            if (i < 1 || i > last) continue;
            const uint32_t up = k == 0 ? Spread(rows[0][i]) : left[k - 1];
            uint32_t v = ((left[k] + up + others[k][i]) >> 2) & kSpread;
            if constexpr (kDecay) v = Decay(v, decayFlags);
            left[k] = v;
            rows[k + 1][i] = Fold(v);
        }
    }
}

template <bool kDecay>
void SmoothGroups(const effects::LockedSurface& s, Area a, uint32_t decayFlags) {
    constexpr int kGroup = 4;
    int r = a.y + 1;
    for (; r + kGroup - 1 <= a.y + a.h - 2; r += kGroup)
        SmoothRows<kGroup, kDecay>(s, a, r, decayFlags);
    for (; r <= a.y + a.h - 2; ++r) SmoothRows<1, kDecay>(s, a, r, decayFlags);
}

void SmoothFast(const effects::LockedSurface& s, Area a, const int* decay) {
    if (a.w < 3 || a.h < 3) return;
    const uint32_t decayFlags = DecayFlags(decay);
    if (decayFlags)
        SmoothGroups<true>(s, a, decayFlags);
    else
        SmoothGroups<false>(s, a, 0);
}

void NoiseFast(const effects::LockedSurface& s, Area a, FilterWalk& walk, int shift,
               const int* flags) {
    const uint32_t f = flags ? DecayFlags(flags) : (kRed | kGreen | kBlue);
    for (int r = a.y; r < a.y + a.h; ++r) {
        uint16_t* p = s.Row<uint16_t>(r) + a.x;
        int done = 0;
        while (done < a.w) {
            const int take = std::min(a.w - done, 10000 - walk.position);
            NoiseRow(p + done, take, randomTable + walk.position, shift, f);
            done += take;
            walk.position += take;
            if (walk.position > 9999) walk.position = std::rand() % 1000;
        }
    }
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
