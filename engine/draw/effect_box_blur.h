// DrawBlur's block average computed with running sums: column sums over the block's rows, kept
// up to date as the block moves down, and windows of them along each row from prefix sums.
// Every pixel costs the same whatever the block size, and the sums are those of the block
// itself, so the result is the block average to the bit. Each step is a loop over a row with
// no dependence between pixels (the prefix sums aside), for the vectoriser.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/draw/effect_blits_paths.h"

namespace elDraw::effects {

// floor(n / d) for n < 2^24: a float estimate, which is off by at most one, corrected by the
// remainder it leaves.
inline uint32_t DivideExact(uint32_t n, uint32_t d, float inverse) {
    const auto q = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(n)) * inverse);
    const int32_t r = static_cast<int32_t>(n) - q * static_cast<int32_t>(d);
    return static_cast<uint32_t>(q + (r >= static_cast<int32_t>(d) ? 1 : 0) - (r < 0 ? 1 : 0));
}

// Blocks too large for the float estimate: a sliding window of 64 bits, divided outright.
inline void DivideWindows(const uint32_t* columns, int w, int size, uint64_t n, uint32_t* q) {
    uint64_t sum = 0;
    int x0 = 0, x1 = 0;
    for (int i = 0; i < w; ++i) {
        int b0, b1;
        BlurSpan(i, w, size, &b0, &b1);
        for (; x1 < b1; ++x1) sum += columns[x1];
        for (; x0 < b0; ++x0) sum -= columns[x0];
        q[i] = static_cast<uint32_t>(sum / n);
    }
}

// split(row, n, c0, c1, c2) writes the components of n pixels; join(q0, q1, q2, s, d, n) writes
// the pixel of quotients q where the source s is not 0. maxComponent is 31 or 255. Always inlined,
// so that a caller built for AVX2 gets it built for AVX2 too.
template <class Pixel, class Split, class Join>
[[gnu::always_inline]] inline void BoxBlur(const BlitArea& a, int size, int maxComponent,
                                           Split&& split, Join&& join) {
    struct Sums {
        uint32_t columns[3][kMaxRow], parts[3][kMaxRow], prefix[3][kMaxRow + 1];
    };
    Sums& sums = *tables.working.Take<Sums>(1);
    auto& columns = sums.columns;
    auto& parts = sums.parts;
    auto& prefix = sums.prefix;
    const int w = a.width;
    if (w > kMaxRow) return;
    const int blockWidth = std::min(size, w);
    auto add = [&](int v, bool subtract) {
        split(a.SourceRow<Pixel>(v), w, parts[0], parts[1], parts[2]);
        for (int c = 0; c < 3; ++c) {
            uint32_t* __restrict col = columns[c];
            const uint32_t* __restrict p = parts[c];
            if (subtract)
                for (int i = 0; i < w; ++i) col[i] -= p[i];
            else
                for (int i = 0; i < w; ++i) col[i] += p[i];
        }
    };
    int first = -1, end = -1;
    for (int j = 0; j < a.height; ++j) {
        int y0, y1;
        BlurSpan(j, a.height, size, &y0, &y1);
        if (first < 0) {
            for (auto& col : columns) std::fill_n(col, w, 0u);
            for (int v = y0; v < y1; ++v) add(v, false);
        } else if (y0 != first) {  // the block moved down by one row
            add(first, true);
            add(end, false);
        }
        first = y0;
        end = y1;
        const uint64_t n = static_cast<uint64_t>(blockWidth) * static_cast<uint64_t>(y1 - y0);
        const bool exact = static_cast<uint64_t>(maxComponent) * n < (uint64_t{1} << 24);
        const auto d = static_cast<uint32_t>(n);
        const float inverse = 1.0f / static_cast<float>(d);
        // Prefix sums, the three components side by side so that their chains overlap; they
        // wrap around in 32 bits, and the differences of two are still exact.
        {
            uint32_t* __restrict p0 = prefix[0];
            uint32_t* __restrict p1 = prefix[1];
            uint32_t* __restrict p2 = prefix[2];
            uint32_t s0 = 0, s1 = 0, s2 = 0;
            p0[0] = p1[0] = p2[0] = 0;
            for (int i = 0; i < w; ++i) {
                p0[i + 1] = s0 += columns[0][i];
                p1[i + 1] = s1 += columns[1][i];
                p2[i + 1] = s2 += columns[2][i];
            }
        }
        for (int c = 0; c < 3; ++c) {
            const uint32_t* __restrict pre = prefix[c];
            uint32_t* __restrict q = parts[c];
            const int moving = w - blockWidth;  // columns 0 … moving start their own block
            for (int i = 0; i <= moving; ++i) q[i] = pre[i + blockWidth] - pre[i];
            const uint32_t last = pre[w] - pre[moving];
            for (int i = moving + 1; i < w; ++i) q[i] = last;
            if (exact)
                for (int i = 0; i < w; ++i) q[i] = DivideExact(q[i], d, inverse);
            else
                DivideWindows(columns[c], w, size, n, q);
        }
        join(parts[0], parts[1], parts[2], a.SourceRow<Pixel>(j), a.TargetRow<Pixel>(j), w);
    }
}

}  // namespace elDraw::effects
