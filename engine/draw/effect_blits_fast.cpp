// The effect blits without table lookups, one set of loops over the pixel format: 5-6-5 pixels
// with their 5-bit components (the tables hold saturating sums and differences of them, which
// these loops compute directly) and X8R8G8B8 pixels with the 8-bit formulas of the 32-bit
// display's plain loops (effect_blits_wide.cpp). Every pixel of a row is independent of the others
// and the loops have no branch, so that the compiler turns them into vector code (and a second
// copy for AVX2, chosen when the program starts). The results are those of the plain loops to
// the bit; the differential tests hold the two side by side.
#include <algorithm>

#include "engine/draw/effect_blits_paths.h"
#include "engine/draw/effect_box_blur.h"
#include "engine/draw/effect_fast.h"
#include "engine/draw/effect_neighbours.h"

namespace elDraw::effects {

namespace {

// A pixel format: its components (Lane, at most kMax) and their join from the neighbourhood
// loops; the components the weights multiply (green at its full 6 bits on 5-6-5) and their
// truncated join; a 5-bit level as an amount of the format's components; the average of three.
// Amounts stay in the pixel's width (16 bits on 5-6-5), so that vector code works on as many
// pixels at once as the width allows.
struct Format565 : neighbours::Lanes565 {
    static constexpr Pixel kHalfMask = 0x7BEF;
    static constexpr int kWeightedMax[3] = {31, 63, 31};
    static float W0(Pixel p) { return static_cast<float>(fast565::R(p)); }
    static float W1(Pixel p) { return static_cast<float>(fast565::G6(p)); }
    static float W2(Pixel p) { return static_cast<float>(fast565::B(p)); }
    static Pixel JoinWeighted(int r, int g, int b) {
        return static_cast<Pixel>((r << 11) | (g << 5) | b);
    }
    static Lane Level(int level) { return static_cast<Lane>(level); }
    static Lane Third(Lane sum) { return fast565::Third(sum); }
    static Pixel JoinSums(uint32_t r, uint32_t g, uint32_t b) {
        return static_cast<Pixel>((r << 11) | (g << 6) | b);
    }
};

struct Format8888 : neighbours::Lanes8888 {
    static constexpr Pixel kHalfMask = 0x7F7F7F;
    static constexpr int kWeightedMax[3] = {255, 255, 255};
    static float W0(Pixel p) { return static_cast<float>(C0(p)); }
    static float W1(Pixel p) { return static_cast<float>(C1(p)); }
    static float W2(Pixel p) { return static_cast<float>(C2(p)); }
    static Pixel JoinWeighted(int r, int g, int b) {
        return Join(static_cast<Lane>(r), static_cast<Lane>(g), static_cast<Lane>(b));
    }
    static Lane Level(int level) { return static_cast<Lane>(Widen5(level)); }
    // floor(x / 3) for x <= 765 as (x * 43691) >> 17.
    static Lane Third(Lane sum) { return (sum * 43691u) >> 17; }
    static Pixel JoinSums(uint32_t r, uint32_t g, uint32_t b) { return Join(r, g, b); }
};

// Saturating arithmetic kept in the lane's width (max, then subtract; min).
template <class Lane>
inline Lane SubSat(Lane a, Lane b) {
    return static_cast<Lane>(std::max(a, b) - b);
}
template <class F>
inline typename F::Lane AddCap(typename F::Lane a, typename F::Lane b) {
    using Lane = typename F::Lane;
    const auto v = static_cast<Lane>(a + b);
    return v < F::kMax ? v : static_cast<Lane>(F::kMax);
}
inline int Trunc(float v, float max) {
    v = v > 0.0f ? v : 0.0f;
    return static_cast<int>(v < max ? v : max);
}
template <class F>
inline typename F::Pixel Weighted(float r, float g, float b) {
    return F::JoinWeighted(Trunc(r, static_cast<float>(F::kWeightedMax[0])),
                           Trunc(g, static_cast<float>(F::kWeightedMax[1])),
                           Trunc(b, static_cast<float>(F::kWeightedMax[2])));
}

template <class F>
EFFECT_KERNEL void HalfRow(const typename F::Pixel* s, typename F::Pixel* d, int n) {
    using Pixel = typename F::Pixel;
    for (int i = 0; i < n; ++i) {
        const auto v =
            static_cast<Pixel>(((s[i] >> 1) & F::kHalfMask) + ((d[i] >> 1) & F::kHalfMask));
        d[i] = s[i] ? v : d[i];
    }
}

// v = 1 - w, computed once as the plain loop computes it for every pixel (the same float).
template <class F>
inline typename F::Pixel AlphaPixel(typename F::Pixel s, typename F::Pixel d, float wr, float wg,
                                    float wb, float vr, float vg, float vb) {
    return Weighted<F>(wr * F::W0(s) + vr * F::W0(d), wg * F::W1(s) + vg * F::W1(d),
                       wb * F::W2(s) + vb * F::W2(d));
}

template <class F>
EFFECT_KERNEL void AlphaRow(const typename F::Pixel* s, typename F::Pixel* d, int n,
                            const float w[3], const float v[3]) {
    const float wr = w[0], wg = w[1], wb = w[2], vr = v[0], vg = v[1], vb = v[2];
    for (int i = 0; i < n; ++i) {
        const auto out = AlphaPixel<F>(s[i], d[i], wr, wg, wb, vr, vg, vb);
        d[i] = s[i] ? out : d[i];
    }
}

// One weight per column: w and v hold three rows of kMaxRow, red, green, blue.
template <class F>
EFFECT_KERNEL void AlphaColumns(const typename F::Pixel* s, typename F::Pixel* d, int n,
                                const float* w, const float* v) {
    const float *wg = w + kMaxRow, *wb = w + 2 * kMaxRow;
    const float *vg = v + kMaxRow, *vb = v + 2 * kMaxRow;
    for (int i = 0; i < n; ++i) {
        const auto out = AlphaPixel<F>(s[i], d[i], w[i], wg[i], wb[i], v[i], vg[i], vb[i]);
        d[i] = s[i] ? out : d[i];
    }
}

// k: what the source loses (31 - level, as an amount); the destination loses l = kMax - k.
template <class F, class Lane = typename F::Lane>
inline typename F::Pixel FadePixel(typename F::Pixel s, typename F::Pixel d, Lane kr, Lane kg,
                                   Lane kb, Lane lr, Lane lg, Lane lb) {
    return F::Join(static_cast<Lane>(SubSat(F::C0(s), kr) + SubSat(F::C0(d), lr)),
                   static_cast<Lane>(SubSat(F::C1(s), kg) + SubSat(F::C1(d), lg)),
                   static_cast<Lane>(SubSat(F::C2(s), kb) + SubSat(F::C2(d), lb)));
}

template <class F, class Lane = typename F::Lane>
EFFECT_KERNEL void FadeRow(const typename F::Pixel* s, typename F::Pixel* d, int n, const Lane k[3],
                           const Lane l[3]) {
    const Lane kr = k[0], kg = k[1], kb = k[2], lr = l[0], lg = l[1], lb = l[2];
    for (int i = 0; i < n; ++i) {
        const auto out = FadePixel<F>(s[i], d[i], kr, kg, kb, lr, lg, lb);
        d[i] = s[i] ? out : d[i];
    }
}

// One amount per column, three rows of kMaxRow as for AlphaColumns.
template <class F, class Lane = typename F::Lane>
EFFECT_KERNEL void FadeColumns(const typename F::Pixel* s, typename F::Pixel* d, int n,
                               const Lane* k, const Lane* l) {
    const Lane *kg = k + kMaxRow, *kb = k + 2 * kMaxRow;
    const Lane *lg = l + kMaxRow, *lb = l + 2 * kMaxRow;
    for (int i = 0; i < n; ++i) {
        const auto out = FadePixel<F>(s[i], d[i], k[i], kg[i], kb[i], l[i], lg[i], lb[i]);
        d[i] = s[i] ? out : d[i];
    }
}

template <class F, class Lane = typename F::Lane>
EFFECT_KERNEL void AddRow(const typename F::Pixel* s, typename F::Pixel* d, int n, Lane k) {
    for (int i = 0; i < n; ++i) {
        const auto out = F::Join(AddCap<F>(SubSat(F::C0(s[i]), k), F::C0(d[i])),
                                 AddCap<F>(SubSat(F::C1(s[i]), k), F::C1(d[i])),
                                 AddCap<F>(SubSat(F::C2(s[i]), k), F::C2(d[i])));
        d[i] = s[i] ? out : d[i];
    }
}

template <class F>
EFFECT_KERNEL void SubRow(const typename F::Pixel* s, typename F::Pixel* d, int n) {
    for (int i = 0; i < n; ++i) {
        const auto out = F::Join(SubSat(F::C0(d[i]), F::C0(s[i])), SubSat(F::C1(d[i]), F::C1(s[i])),
                                 SubSat(F::C2(d[i]), F::C2(s[i])));
        d[i] = s[i] ? out : d[i];
    }
}

template <class F>
EFFECT_KERNEL void BrightRow(const typename F::Pixel* s, typename F::Pixel* d, int n, float wr,
                             float wg, float wb) {
    for (int i = 0; i < n; ++i) {
        const auto out = Weighted<F>(F::W0(s[i]) * wr, F::W1(s[i]) * wg, F::W2(s[i]) * wb);
        d[i] = s[i] ? out : d[i];
    }
}

template <class F, class Lane = typename F::Lane>
EFFECT_KERNEL void DarkRow(const typename F::Pixel* s, typename F::Pixel* d, int n, Lane kr,
                           Lane kg, Lane kb) {
    for (int i = 0; i < n; ++i) {
        const auto out =
            F::Join(SubSat(F::C0(s[i]), kr), SubSat(F::C1(s[i]), kg), SubSat(F::C2(s[i]), kb));
        d[i] = s[i] ? out : d[i];
    }
}

template <class F>
EFFECT_KERNEL void GrayRow(const typename F::Pixel* s, typename F::Pixel* d, int n) {
    using Lane = typename F::Lane;
    for (int i = 0; i < n; ++i) {
        const Lane g = F::Third(static_cast<Lane>(F::C0(s[i]) + F::C1(s[i]) + F::C2(s[i])));
        d[i] = s[i] ? F::Join(g, g, g) : d[i];
    }
}

template <class F>
EFFECT_KERNEL void ChannelsRow(const typename F::Pixel* s, typename F::Pixel* d, int n,
                               typename F::Pixel mask) {
    using Pixel = typename F::Pixel;
    for (int i = 0; i < n; ++i) d[i] = s[i] ? static_cast<Pixel>(s[i] & mask) : d[i];
}

template <class F>
EFFECT_KERNEL void SoftEdge(const BlitArea& a) {
    neighbours::SoftEdge<F>(a);
}

// DrawBlur: blocks whose sums do not fit the neighbourhood loops' lanes take the running sums
// of 32 bits.
template <class F>
EFFECT_KERNEL void Blur(const BlitArea& a, int size) {
    using Pixel = typename F::Pixel;
    if (neighbours::Blur<F>(a, size)) return;
    BoxBlur<Pixel>(
        a, size, static_cast<int>(F::kMax),
        [](const Pixel* s, int n, uint32_t* r, uint32_t* g, uint32_t* b) {
            for (int i = 0; i < n; ++i) {
                r[i] = F::C0(s[i]);
                g[i] = F::C1(s[i]);
                b[i] = F::C2(s[i]);
            }
        },
        [](const uint32_t* r, const uint32_t* g, const uint32_t* b, const Pixel* s, Pixel* d,
           int n) {
            for (int i = 0; i < n; ++i) d[i] = s[i] ? F::JoinSums(r[i], g[i], b[i]) : d[i];
        });
}

template <class F>
void AlphaRows(const BlitArea& a, const BlitParams& p, bool gradient) {
    GradientWeights w{{p.weight[0], p.weight[1], p.weight[2]}};
    GradientCounter counter{p.start, p.step};
    if (!gradient || p.vertical) {
        for (int j = 0; j < a.height; ++j) {
            if (gradient && counter.Grows(j)) w.Grow();
            const float v[3] = {1.0f - w.w[0], 1.0f - w.w[1], 1.0f - w.w[2]};
            AlphaRow<F>(a.SourceRow<typename F::Pixel>(j), a.TargetRow<typename F::Pixel>(j),
                        a.width, w.w, v);
        }
        return;
    }
    // Per-column weights and rests of the gradient (vertical = 0), the same for every row.
    float* const weights = tables.working.Take<float>(6 * kMaxRow);
    float* const rests = weights + 3 * kMaxRow;
    for (int i = 0; i < a.width; ++i) {
        if (counter.Grows(i)) w.Grow();
        for (int c = 0; c < 3; ++c) {
            weights[c * kMaxRow + i] = w.w[c];
            rests[c * kMaxRow + i] = 1.0f - w.w[c];
        }
    }
    for (int j = 0; j < a.height; ++j)
        AlphaColumns<F>(a.SourceRow<typename F::Pixel>(j), a.TargetRow<typename F::Pixel>(j),
                        a.width, weights, rests);
}

template <class F>
void FadeRows(const BlitArea& a, const BlitParams& p, bool gradient) {
    using Lane = typename F::Lane;
    GradientLevels levels{{p.level[0], p.level[1], p.level[2]}};
    GradientCounter counter{p.start, p.step};
    auto amount = [&](int c) { return F::Level(31 - levels.l[c]); };
    auto rest = [&](int c) { return static_cast<Lane>(F::kMax - amount(c)); };
    if (!gradient || p.vertical) {
        for (int j = 0; j < a.height; ++j) {
            if (gradient && counter.Grows(j)) levels.Grow();
            const Lane k[3] = {amount(0), amount(1), amount(2)};
            const Lane l[3] = {rest(0), rest(1), rest(2)};
            FadeRow<F>(a.SourceRow<typename F::Pixel>(j), a.TargetRow<typename F::Pixel>(j),
                       a.width, k, l);
        }
        return;
    }
    // Per-column amounts of the gradient (vertical = 0), the same for every row.
    Lane* const k = tables.working.Take<Lane>(6 * kMaxRow);
    Lane* const l = k + 3 * kMaxRow;
    for (int i = 0; i < a.width; ++i) {
        if (counter.Grows(i)) levels.Grow();
        for (int c = 0; c < 3; ++c) {
            k[c * kMaxRow + i] = amount(c);
            l[c * kMaxRow + i] = rest(c);
        }
    }
    for (int j = 0; j < a.height; ++j)
        FadeColumns<F>(a.SourceRow<typename F::Pixel>(j), a.TargetRow<typename F::Pixel>(j),
                       a.width, k, l);
}

template <class F>
void RunFast(Member member, const BlitArea& a, const BlitParams& p) {
    using Pixel = typename F::Pixel;
    using Lane = typename F::Lane;
    auto rows = [&](auto&& row) {
        for (int j = 0; j < a.height; ++j)
            row(a.SourceRow<Pixel>(j), a.TargetRow<Pixel>(j), a.width);
    };
    switch (member) {
        case Member::Half:
            rows(HalfRow<F>);
            break;
        case Member::Alpha:
        case Member::AlphaGradient:
            AlphaRows<F>(a, p, member == Member::AlphaGradient);
            break;
        case Member::Fade:
        case Member::FadeGradient:
            FadeRows<F>(a, p, member == Member::FadeGradient);
            break;
        case Member::Add:
        case Member::AddLevel: {
            const Lane k = member == Member::Add ? Lane{0} : F::Level(p.level[0]);
            rows([&](const Pixel* s, Pixel* d, int n) { AddRow<F>(s, d, n, k); });
            break;
        }
        case Member::Sub:
            rows(SubRow<F>);
            break;
        case Member::Bright:
            rows([&](const Pixel* s, Pixel* d, int n) {
                BrightRow<F>(s, d, n, p.weight[0], p.weight[1], p.weight[2]);
            });
            break;
        case Member::Dark:
            rows([&](const Pixel* s, Pixel* d, int n) {
                DarkRow<F>(s, d, n, F::Level(31 - p.level[0]), F::Level(31 - p.level[1]),
                           F::Level(31 - p.level[2]));
            });
            break;
        case Member::Gray:
            rows(GrayRow<F>);
            break;
        case Member::Channels:
            rows([&](const Pixel* s, Pixel* d, int n) {
                ChannelsRow<F>(s, d, n, static_cast<Pixel>(p.mask));
            });
            break;
        case Member::SoftEdge:
            SoftEdge<F>(a);
            break;
        case Member::Blur:
            Blur<F>(a, p.size);
            break;
    }
}

}  // namespace

void RunFast16(Member member, const BlitArea& a, const BlitParams& p) {
    if (a.width > kMaxRow) return RunTable16(member, a, p);
    RunFast<Format565>(member, a, p);
}

void RunFast32(Member member, const BlitArea& a, const BlitParams& p) {
    if (a.width > kMaxRow) return RunWide32(member, a, p);
    RunFast<Format8888>(member, a, p);
}

}  // namespace elDraw::effects
