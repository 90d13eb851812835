// DrawBlur's block average computed with running sums: column sums over the block's rows, kept
// up to date as the block moves down, and a window of them along each row. Every pixel costs
// the same whatever the block size, and the sums are those of the block itself, so the result
// is the block average to the bit.
#pragma once
#include <cstdint>

#include "engine/draw/effect_blits_paths.h"

namespace elDraw::effects {

// floor(n / d) by a multiplication where that is exact for every n up to `largest`.
struct Divider {
    uint64_t d = 1;
    uint64_t m = 0;
    bool exact = false;
    Divider(uint64_t divisor, uint64_t largest) : d(divisor) {
        m = ((uint64_t{1} << 32) + d - 1) / d;  // ceil(2^32 / d)
        const uint64_t e = m * d - (uint64_t{1} << 32);
        exact = largest < (uint64_t{1} << 22) && largest * e < (uint64_t{1} << 32);
    }
    uint32_t operator()(uint64_t n) const {
        return static_cast<uint32_t>(exact ? (n * m) >> 32 : n / d);
    }
};

// split(pixel, components) gives the three components; join(quotients) the written pixel.
template <class Pixel, class Split, class Join>
void BoxBlur(const BlitArea& a, int size, Split&& split, Join&& join) {
    static uint32_t columns[3][kMaxRow];
    if (a.width > kMaxRow) return;
    auto addRow = [&](int v, bool subtract) {
        const Pixel* s = a.SourceRow<Pixel>(v);
        for (int i = 0; i < a.width; ++i) {
            uint32_t c[3];
            split(s[i], c);
            for (int k = 0; k < 3; ++k) columns[k][i] += subtract ? 0u - c[k] : c[k];
        }
    };
    const int blockWidth = size < a.width ? size : a.width;
    int first = -1, end = -1;
    for (int j = 0; j < a.height; ++j) {
        int y0, y1;
        BlurSpan(j, a.height, size, &y0, &y1);
        if (first < 0) {
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < a.width; ++i) columns[k][i] = 0;
            for (int v = y0; v < y1; ++v) addRow(v, false);
        } else if (y0 != first) {  // the block moved down by one row
            addRow(first, true);
            addRow(end, false);
        }
        first = y0;
        end = y1;
        const uint64_t n = static_cast<uint64_t>(blockWidth) * static_cast<uint64_t>(y1 - y0);
        const Divider divide(n, 255 * n);
        const Pixel* s = a.SourceRow<Pixel>(j);
        Pixel* d = a.TargetRow<Pixel>(j);
        uint64_t window[3] = {0, 0, 0};
        int x0 = 0, x1 = 0;  // the columns summed in window
        for (int i = 0; i < a.width; ++i) {
            int b0, b1;
            BlurSpan(i, a.width, size, &b0, &b1);
            for (; x1 < b1; ++x1)
                for (int k = 0; k < 3; ++k) window[k] += columns[k][x1];
            for (; x0 < b0; ++x0)
                for (int k = 0; k < 3; ++k) window[k] -= columns[k][x0];
            if (s[i] == 0) continue;
            const uint32_t q[3] = {divide(window[0]), divide(window[1]), divide(window[2])};
            d[i] = join(q);
        }
    }
}

}  // namespace elDraw::effects
