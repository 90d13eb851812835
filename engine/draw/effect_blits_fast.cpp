// The effect blits on 5-6-5 pixels without table lookups. The tables hold saturating sums and
// differences of 5-bit components, which these loops compute directly, with every pixel of a
// row independent of the others so that the compiler turns them into vector code (and a second
// copy for AVX2, chosen when the program starts). The results are those of the table loops to the
// bit; the differential tests hold the two side by side.
#include <algorithm>

#include "engine/draw/effect_blits_paths.h"
#include "engine/draw/effect_box_blur.h"
#include "engine/draw/effect_fast.h"
#include "engine/draw/effect_neighbours.h"

namespace elDraw::effects {

namespace {

using fast565::B;
using fast565::G;
using fast565::G6;
using fast565::Join;
using fast565::R;

// Saturating arithmetic kept in 16 bits (max, then subtract; min), so that vector code works on
// sixteen pixels at once.
inline uint16_t SubSat(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(std::max(a, b) - b);
}
inline uint16_t AddCap31(uint16_t a, uint16_t b) {
    return std::min(static_cast<uint16_t>(a + b), uint16_t{31});
}
inline int Trunc(float v, float max) {
    v = v > 0.0f ? v : 0.0f;
    return static_cast<int>(v < max ? v : max);
}

EFFECT_KERNEL void HalfRow(const uint16_t* s, uint16_t* d, int n) {
    for (int i = 0; i < n; ++i) {
        const uint16_t v = static_cast<uint16_t>(((s[i] >> 1) & 0x7BEF) + ((d[i] >> 1) & 0x7BEF));
        d[i] = s[i] ? v : d[i];
    }
}

// v = 1 - w, computed once as the table loop computes it for every pixel (the same float).
inline uint16_t AlphaPixel(uint16_t s, uint16_t d, float wr, float wg, float wb, float vr, float vg,
                           float vb) {
    const int r = Trunc(wr * static_cast<float>(R(s)) + vr * static_cast<float>(R(d)), 31.0f);
    const int g = Trunc(wg * static_cast<float>(G6(s)) + vg * static_cast<float>(G6(d)), 63.0f);
    const int b = Trunc(wb * static_cast<float>(B(s)) + vb * static_cast<float>(B(d)), 31.0f);
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

EFFECT_KERNEL void AlphaRow(const uint16_t* s, uint16_t* d, int n, const float w[3],
                            const float v[3]) {
    const float wr = w[0], wg = w[1], wb = w[2], vr = v[0], vg = v[1], vb = v[2];
    for (int i = 0; i < n; ++i) {
        const uint16_t out = AlphaPixel(s[i], d[i], wr, wg, wb, vr, vg, vb);
        d[i] = s[i] ? out : d[i];
    }
}

// One weight per column: w and v hold three rows of kMaxRow, red, green, blue.
EFFECT_KERNEL void AlphaColumns(const uint16_t* s, uint16_t* d, int n, const float* w,
                                const float* v) {
    const float *wg = w + kMaxRow, *wb = w + 2 * kMaxRow;
    const float *vg = v + kMaxRow, *vb = v + 2 * kMaxRow;
    for (int i = 0; i < n; ++i) {
        const uint16_t out = AlphaPixel(s[i], d[i], w[i], wg[i], wb[i], v[i], vg[i], vb[i]);
        d[i] = s[i] ? out : d[i];
    }
}

// k = 31 - level: the source loses k, the destination the level.
inline uint16_t FadePixel(uint16_t s, uint16_t d, uint16_t kr, uint16_t kg, uint16_t kb,
                          uint16_t lr, uint16_t lg, uint16_t lb) {
    return Join(static_cast<uint16_t>(SubSat(R(s), kr) + SubSat(R(d), lr)),
                static_cast<uint16_t>(SubSat(G(s), kg) + SubSat(G(d), lg)),
                static_cast<uint16_t>(SubSat(B(s), kb) + SubSat(B(d), lb)));
}

EFFECT_KERNEL void FadeRow(const uint16_t* s, uint16_t* d, int n, const uint16_t k[3],
                           const uint16_t l[3]) {
    const uint16_t kr = k[0], kg = k[1], kb = k[2], lr = l[0], lg = l[1], lb = l[2];
    for (int i = 0; i < n; ++i) {
        const uint16_t out = FadePixel(s[i], d[i], kr, kg, kb, lr, lg, lb);
        d[i] = s[i] ? out : d[i];
    }
}

// One level per column, three rows of kMaxRow as for AlphaColumns.
EFFECT_KERNEL void FadeColumns(const uint16_t* s, uint16_t* d, int n, const uint16_t* k,
                               const uint16_t* l) {
    const uint16_t *kg = k + kMaxRow, *kb = k + 2 * kMaxRow;
    const uint16_t *lg = l + kMaxRow, *lb = l + 2 * kMaxRow;
    for (int i = 0; i < n; ++i) {
        const uint16_t out = FadePixel(s[i], d[i], k[i], kg[i], kb[i], l[i], lg[i], lb[i]);
        d[i] = s[i] ? out : d[i];
    }
}

EFFECT_KERNEL void AddRow(const uint16_t* s, uint16_t* d, int n, uint16_t k) {
    for (int i = 0; i < n; ++i) {
        const uint16_t out =
            Join(AddCap31(SubSat(R(s[i]), k), R(d[i])), AddCap31(SubSat(G(s[i]), k), G(d[i])),
                 AddCap31(SubSat(B(s[i]), k), B(d[i])));
        d[i] = s[i] ? out : d[i];
    }
}

EFFECT_KERNEL void SubRow(const uint16_t* s, uint16_t* d, int n) {
    for (int i = 0; i < n; ++i) {
        const uint16_t out =
            Join(SubSat(R(d[i]), R(s[i])), SubSat(G(d[i]), G(s[i])), SubSat(B(d[i]), B(s[i])));
        d[i] = s[i] ? out : d[i];
    }
}

EFFECT_KERNEL void BrightRow(const uint16_t* s, uint16_t* d, int n, float wr, float wg, float wb) {
    for (int i = 0; i < n; ++i) {
        const int r = Trunc(static_cast<float>(R(s[i])) * wr, 31.0f);
        const int g = Trunc(static_cast<float>(G6(s[i])) * wg, 63.0f);
        const int b = Trunc(static_cast<float>(B(s[i])) * wb, 31.0f);
        const uint16_t out = static_cast<uint16_t>((r << 11) | (g << 5) | b);
        d[i] = s[i] ? out : d[i];
    }
}

EFFECT_KERNEL void DarkRow(const uint16_t* s, uint16_t* d, int n, uint16_t kr, uint16_t kg,
                           uint16_t kb) {
    for (int i = 0; i < n; ++i) {
        const uint16_t out = Join(SubSat(R(s[i]), kr), SubSat(G(s[i]), kg), SubSat(B(s[i]), kb));
        d[i] = s[i] ? out : d[i];
    }
}

EFFECT_KERNEL void GrayRow(const uint16_t* s, uint16_t* d, int n) {
    for (int i = 0; i < n; ++i) {
        const uint16_t g = fast565::Third(static_cast<uint16_t>(R(s[i]) + G(s[i]) + B(s[i])));
        d[i] = s[i] ? Join(g, g, g) : d[i];
    }
}

EFFECT_KERNEL void ChannelsRow(const uint16_t* s, uint16_t* d, int n, uint16_t mask) {
    for (int i = 0; i < n; ++i) d[i] = s[i] ? static_cast<uint16_t>(s[i] & mask) : d[i];
}

EFFECT_KERNEL void SoftEdge(const BlitArea& a) {
    neighbours::SoftEdge<neighbours::Lanes565>(a);
}

// Per-column weights or levels of the gradients (vertical = 0), the same for every row.
float gWeights[3 * kMaxRow], gRests[3 * kMaxRow];
uint16_t gK[3 * kMaxRow], gLevels[3 * kMaxRow];

void AlphaRows(const BlitArea& a, const BlitParams& p, bool gradient) {
    float w[3] = {p.weight[0], p.weight[1], p.weight[2]}, v[3];
    auto rests = [&] {
        for (int c = 0; c < 3; ++c) v[c] = 1.0f - w[c];
    };
    GradientCounter counter{p.start, p.step};
    rests();
    if (!gradient || p.vertical) {
        for (int j = 0; j < a.height; ++j) {
            if (gradient && counter.Grows(j)) {
                for (float& x : w) x = GrowWeight(x);
                rests();
            }
            AlphaRow(a.SourceRow<uint16_t>(j), a.TargetRow<uint16_t>(j), a.width, w, v);
        }
        return;
    }
    for (int i = 0; i < a.width; ++i) {
        if (counter.Grows(i))
            for (float& x : w) x = GrowWeight(x);
        for (int c = 0; c < 3; ++c) {
            gWeights[c * kMaxRow + i] = w[c];
            gRests[c * kMaxRow + i] = 1.0f - w[c];
        }
    }
    for (int j = 0; j < a.height; ++j)
        AlphaColumns(a.SourceRow<uint16_t>(j), a.TargetRow<uint16_t>(j), a.width, gWeights, gRests);
}

void FadeRows(const BlitArea& a, const BlitParams& p, bool gradient) {
    int level[3] = {p.level[0], p.level[1], p.level[2]};
    uint16_t k[3], l[3];
    auto store = [&] {
        for (int c = 0; c < 3; ++c) {
            k[c] = static_cast<uint16_t>(31 - level[c]);
            l[c] = static_cast<uint16_t>(level[c]);
        }
    };
    GradientCounter counter{p.start, p.step};
    store();
    if (!gradient || p.vertical) {
        for (int j = 0; j < a.height; ++j) {
            if (gradient && counter.Grows(j)) {
                for (int& x : level) x = GrowLevel(x);
                store();
            }
            FadeRow(a.SourceRow<uint16_t>(j), a.TargetRow<uint16_t>(j), a.width, k, l);
        }
        return;
    }
    for (int i = 0; i < a.width; ++i) {
        if (counter.Grows(i))
            for (int& x : level) x = GrowLevel(x);
        for (int c = 0; c < 3; ++c) {
            gK[c * kMaxRow + i] = static_cast<uint16_t>(31 - level[c]);
            gLevels[c * kMaxRow + i] = static_cast<uint16_t>(level[c]);
        }
    }
    for (int j = 0; j < a.height; ++j)
        FadeColumns(a.SourceRow<uint16_t>(j), a.TargetRow<uint16_t>(j), a.width, gK, gLevels);
}

// DrawBlur: blocks whose sums do not fit 16 bits (larger than 45 x 45) take the running sums
// of 32 bits.
EFFECT_KERNEL void Blur(const BlitArea& a, int size) {
    if (neighbours::Blur<neighbours::Lanes565>(a, size)) return;
    BoxBlur<uint16_t>(
        a, size, 31,
        [](const uint16_t* s, int n, uint32_t* r, uint32_t* g, uint32_t* b) {
            for (int i = 0; i < n; ++i) {
                r[i] = R(s[i]);
                g[i] = G(s[i]);
                b[i] = B(s[i]);
            }
        },
        [](const uint32_t* r, const uint32_t* g, const uint32_t* b, const uint16_t* s, uint16_t* d,
           int n) {
            for (int i = 0; i < n; ++i)
                d[i] = s[i] ? static_cast<uint16_t>((r[i] << 11) | (g[i] << 6) | b[i]) : d[i];
        });
}

}  // namespace

void RunFast16(Member member, const BlitArea& a, const BlitParams& p) {
    if (a.width > kMaxRow) return RunTable16(member, a, p);
    auto rows = [&](auto&& row) {
        for (int j = 0; j < a.height; ++j)
            row(a.SourceRow<uint16_t>(j), a.TargetRow<uint16_t>(j), a.width);
    };
    switch (member) {
        case Member::Half:
            rows(HalfRow);
            break;
        case Member::Alpha:
            AlphaRows(a, p, false);
            break;
        case Member::Fade:
            FadeRows(a, p, false);
            break;
        case Member::Add:
            rows([](const uint16_t* s, uint16_t* d, int n) { AddRow(s, d, n, 0); });
            break;
        case Member::AddLevel:
            rows([&](const uint16_t* s, uint16_t* d, int n) {
                AddRow(s, d, n, static_cast<uint16_t>(p.level[0]));
            });
            break;
        case Member::Sub:
            rows(SubRow);
            break;
        case Member::Bright:
            rows([&](const uint16_t* s, uint16_t* d, int n) {
                BrightRow(s, d, n, p.weight[0], p.weight[1], p.weight[2]);
            });
            break;
        case Member::Dark:
            rows([&](const uint16_t* s, uint16_t* d, int n) {
                DarkRow(s, d, n, static_cast<uint16_t>(31 - p.level[0]),
                        static_cast<uint16_t>(31 - p.level[1]),
                        static_cast<uint16_t>(31 - p.level[2]));
            });
            break;
        case Member::Gray:
            rows(GrayRow);
            break;
        case Member::AlphaGradient:
            AlphaRows(a, p, true);
            break;
        case Member::FadeGradient:
            FadeRows(a, p, true);
            break;
        case Member::SoftEdge:
            SoftEdge(a);
            break;
        case Member::Channels:
            rows([&](const uint16_t* s, uint16_t* d, int n) {
                ChannelsRow(s, d, n, static_cast<uint16_t>(p.mask));
            });
            break;
        case Member::Blur:
            Blur(a, p.size);
            break;
    }
}

}  // namespace elDraw::effects
