// The effect blits on X8R8G8B8 pixels written for vector units: the formulas of the 32-bit
// display's plain loops (effect_blits_wide.cpp) with every pixel of a row independent of the
// others and no branch, so that the compiler works on eight pixels at once (and builds an AVX2
// copy). The results are those of the plain loops to the bit; the differential tests hold the
// two side by side.
#include <algorithm>

#include "engine/draw/effect_blits_paths.h"
#include "engine/draw/effect_box_blur.h"
#include "engine/draw/effect_fast.h"
#include "engine/draw/effect_neighbours.h"

namespace elDraw::effects {

namespace {

inline uint32_t R8(uint32_t p) {
    return (p >> 16) & 255;
}
inline uint32_t G8(uint32_t p) {
    return (p >> 8) & 255;
}
inline uint32_t B8(uint32_t p) {
    return p & 255;
}
inline uint32_t Join8(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}
inline uint32_t SubSat(uint32_t a, uint32_t b) {
    return std::max(a, b) - b;
}
inline uint32_t Cap255(uint32_t v) {
    return std::min(v, 255u);
}
inline uint32_t Trunc255(float v) {
    v = v > 0.0f ? v : 0.0f;
    return static_cast<uint32_t>(static_cast<int32_t>(v < 255.0f ? v : 255.0f));
}
inline uint32_t Select(uint32_t s, uint32_t v, uint32_t d) {
    return s ? v : d;
}

EFFECT_KERNEL void HalfRow(const uint32_t* s, uint32_t* d, int n) {
    for (int i = 0; i < n; ++i)
        d[i] = Select(s[i], ((s[i] >> 1) & 0x7F7F7F) + ((d[i] >> 1) & 0x7F7F7F), d[i]);
}

EFFECT_KERNEL void ChannelsRow(const uint32_t* s, uint32_t* d, int n, uint32_t mask) {
    for (int i = 0; i < n; ++i) d[i] = Select(s[i], s[i] & mask, d[i]);
}

// w and v = 1 - w per component, v computed once as the plain loop computes it every pixel.
inline uint32_t AlphaPixel(uint32_t s, uint32_t d, const float* w, const float* v) {
    return Join8(Trunc255(w[0] * static_cast<float>(R8(s)) + v[0] * static_cast<float>(R8(d))),
                 Trunc255(w[1] * static_cast<float>(G8(s)) + v[1] * static_cast<float>(G8(d))),
                 Trunc255(w[2] * static_cast<float>(B8(s)) + v[2] * static_cast<float>(B8(d))));
}

EFFECT_KERNEL void AlphaRow(const uint32_t* s, uint32_t* d, int n, const float w[3],
                            const float v[3]) {
    const float ww[3] = {w[0], w[1], w[2]}, vv[3] = {v[0], v[1], v[2]};
    for (int i = 0; i < n; ++i) d[i] = Select(s[i], AlphaPixel(s[i], d[i], ww, vv), d[i]);
}

EFFECT_KERNEL void BrightRow(const uint32_t* s, uint32_t* d, int n, float wr, float wg, float wb) {
    for (int i = 0; i < n; ++i) {
        const uint32_t out = Join8(Trunc255(static_cast<float>(R8(s[i])) * wr),
                                   Trunc255(static_cast<float>(G8(s[i])) * wg),
                                   Trunc255(static_cast<float>(B8(s[i])) * wb));
        d[i] = Select(s[i], out, d[i]);
    }
}

// k: what the source loses (31 - level, widened); the destination loses 255 - k.
inline uint32_t FadePixel(uint32_t s, uint32_t d, const uint32_t* k, const uint32_t* l) {
    return Join8(SubSat(R8(s), k[0]) + SubSat(R8(d), l[0]),
                 SubSat(G8(s), k[1]) + SubSat(G8(d), l[1]),
                 SubSat(B8(s), k[2]) + SubSat(B8(d), l[2]));
}

EFFECT_KERNEL void FadeRow(const uint32_t* s, uint32_t* d, int n, const uint32_t k[3],
                           const uint32_t l[3]) {
    const uint32_t kk[3] = {k[0], k[1], k[2]}, ll[3] = {l[0], l[1], l[2]};
    for (int i = 0; i < n; ++i) d[i] = Select(s[i], FadePixel(s[i], d[i], kk, ll), d[i]);
}

// One weight (AlphaColumns) or level (FadeColumns) per column: three rows of kMaxRow each, red,
// green, blue.
EFFECT_KERNEL void AlphaColumns(const uint32_t* s, uint32_t* d, int n, const float* w,
                                const float* v) {
    for (int i = 0; i < n; ++i) {
        const float wi[3] = {w[i], w[kMaxRow + i], w[2 * kMaxRow + i]};
        const float vi[3] = {v[i], v[kMaxRow + i], v[2 * kMaxRow + i]};
        d[i] = Select(s[i], AlphaPixel(s[i], d[i], wi, vi), d[i]);
    }
}

EFFECT_KERNEL void FadeColumns(const uint32_t* s, uint32_t* d, int n, const uint32_t* k,
                               const uint32_t* l) {
    for (int i = 0; i < n; ++i) {
        const uint32_t ki[3] = {k[i], k[kMaxRow + i], k[2 * kMaxRow + i]};
        const uint32_t li[3] = {l[i], l[kMaxRow + i], l[2 * kMaxRow + i]};
        d[i] = Select(s[i], FadePixel(s[i], d[i], ki, li), d[i]);
    }
}

EFFECT_KERNEL void AddRow(const uint32_t* s, uint32_t* d, int n, uint32_t k) {
    for (int i = 0; i < n; ++i) {
        const uint32_t out =
            Join8(Cap255(SubSat(R8(s[i]), k) + R8(d[i])), Cap255(SubSat(G8(s[i]), k) + G8(d[i])),
                  Cap255(SubSat(B8(s[i]), k) + B8(d[i])));
        d[i] = Select(s[i], out, d[i]);
    }
}

EFFECT_KERNEL void SubRow(const uint32_t* s, uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t out = Join8(SubSat(R8(d[i]), R8(s[i])), SubSat(G8(d[i]), G8(s[i])),
                                   SubSat(B8(d[i]), B8(s[i])));
        d[i] = Select(s[i], out, d[i]);
    }
}

EFFECT_KERNEL void DarkRow(const uint32_t* s, uint32_t* d, int n, uint32_t kr, uint32_t kg,
                           uint32_t kb) {
    for (int i = 0; i < n; ++i)
        d[i] = Select(s[i], Join8(SubSat(R8(s[i]), kr), SubSat(G8(s[i]), kg), SubSat(B8(s[i]), kb)),
                      d[i]);
}

EFFECT_KERNEL void GrayRow(const uint32_t* s, uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) {
        // floor(x / 3) for x <= 765 as (x * 43691) >> 17.
        const uint32_t g = ((R8(s[i]) + G8(s[i]) + B8(s[i])) * 43691u) >> 17;
        d[i] = Select(s[i], Join8(g, g, g), d[i]);
    }
}

EFFECT_KERNEL void SoftEdge(const BlitArea& a) {
    neighbours::SoftEdge<neighbours::Lanes8888>(a);
}

// DrawBlur: blocks whose sums do not fit 16 bits (larger than 16 x 16) take the running sums of
// 32 bits.
EFFECT_KERNEL void Blur(const BlitArea& a, int size) {
    if (neighbours::Blur<neighbours::Lanes8888>(a, size)) return;
    BoxBlur<uint32_t>(
        a, size, 255,
        [](const uint32_t* s, int n, uint32_t* r, uint32_t* g, uint32_t* b) {
            for (int i = 0; i < n; ++i) {
                r[i] = R8(s[i]);
                g[i] = G8(s[i]);
                b[i] = B8(s[i]);
            }
        },
        [](const uint32_t* r, const uint32_t* g, const uint32_t* b, const uint32_t* s, uint32_t* d,
           int n) {
            for (int i = 0; i < n; ++i) d[i] = Select(s[i], Join8(r[i], g[i], b[i]), d[i]);
        });
}

// The gradients' weights or levels of each column (vertical = 0), the same for every row.
float gWeights[3 * kMaxRow], gRests[3 * kMaxRow];
uint32_t gK[3 * kMaxRow], gLeft[3 * kMaxRow];

void AlphaRows(const BlitArea& a, const BlitParams& p, bool gradient) {
    GradientWeights w{{p.weight[0], p.weight[1], p.weight[2]}};
    GradientCounter counter{p.start, p.step};
    if (!gradient || p.vertical) {
        for (int j = 0; j < a.height; ++j) {
            if (gradient && counter.Grows(j)) w.Grow();
            const float v[3] = {1.0f - w.w[0], 1.0f - w.w[1], 1.0f - w.w[2]};
            AlphaRow(a.SourceRow<uint32_t>(j), a.TargetRow<uint32_t>(j), a.width, w.w, v);
        }
        return;
    }
    for (int i = 0; i < a.width; ++i) {
        if (counter.Grows(i)) w.Grow();
        for (int c = 0; c < 3; ++c) {
            gWeights[c * kMaxRow + i] = w.w[c];
            gRests[c * kMaxRow + i] = 1.0f - w.w[c];
        }
    }
    for (int j = 0; j < a.height; ++j)
        AlphaColumns(a.SourceRow<uint32_t>(j), a.TargetRow<uint32_t>(j), a.width, gWeights, gRests);
}

void FadeRows(const BlitArea& a, const BlitParams& p, bool gradient) {
    GradientLevels levels{{p.level[0], p.level[1], p.level[2]}};
    GradientCounter counter{p.start, p.step};
    // k: what the source loses (31 - level, widened); the destination loses 255 - k.
    auto amount = [&](int c) { return static_cast<uint32_t>(Widen5(31 - levels.l[c])); };
    if (!gradient || p.vertical) {
        for (int j = 0; j < a.height; ++j) {
            if (gradient && counter.Grows(j)) levels.Grow();
            const uint32_t k[3] = {amount(0), amount(1), amount(2)};
            const uint32_t rest[3] = {255 - k[0], 255 - k[1], 255 - k[2]};
            FadeRow(a.SourceRow<uint32_t>(j), a.TargetRow<uint32_t>(j), a.width, k, rest);
        }
        return;
    }
    for (int i = 0; i < a.width; ++i) {
        if (counter.Grows(i)) levels.Grow();
        for (int c = 0; c < 3; ++c) {
            gK[c * kMaxRow + i] = amount(c);
            gLeft[c * kMaxRow + i] = 255 - amount(c);
        }
    }
    for (int j = 0; j < a.height; ++j)
        FadeColumns(a.SourceRow<uint32_t>(j), a.TargetRow<uint32_t>(j), a.width, gK, gLeft);
}

}  // namespace

void RunFast32(Member member, const BlitArea& a, const BlitParams& p) {
    if (a.width > kMaxRow) return RunWide32(member, a, p);
    auto rows = [&](auto&& row) {
        for (int j = 0; j < a.height; ++j)
            row(a.SourceRow<uint32_t>(j), a.TargetRow<uint32_t>(j), a.width);
    };
    switch (member) {
        case Member::Half:
            rows(HalfRow);
            break;
        case Member::Alpha:
        case Member::AlphaGradient:
            AlphaRows(a, p, member == Member::AlphaGradient);
            break;
        case Member::Fade:
        case Member::FadeGradient:
            FadeRows(a, p, member == Member::FadeGradient);
            break;
        case Member::Add:
        case Member::AddLevel: {
            const auto k = static_cast<uint32_t>(member == Member::Add ? 0 : Widen5(p.level[0]));
            rows([&](const uint32_t* s, uint32_t* d, int n) { AddRow(s, d, n, k); });
            break;
        }
        case Member::Sub:
            rows(SubRow);
            break;
        case Member::Bright:
            rows([&](const uint32_t* s, uint32_t* d, int n) {
                BrightRow(s, d, n, p.weight[0], p.weight[1], p.weight[2]);
            });
            break;
        case Member::Dark:
            rows([&](const uint32_t* s, uint32_t* d, int n) {
                DarkRow(s, d, n, static_cast<uint32_t>(Widen5(31 - p.level[0])),
                        static_cast<uint32_t>(Widen5(31 - p.level[1])),
                        static_cast<uint32_t>(Widen5(31 - p.level[2])));
            });
            break;
        case Member::Gray:
            rows(GrayRow);
            break;
        case Member::Channels:
            rows([&](const uint32_t* s, uint32_t* d, int n) { ChannelsRow(s, d, n, p.mask); });
            break;
        case Member::SoftEdge:
            SoftEdge(a);
            break;
        case Member::Blur:
            Blur(a, p.size);
            break;
    }
}

}  // namespace elDraw::effects
