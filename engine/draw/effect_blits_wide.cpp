// The effect blits on the 32-bit display. The members defined on 5-bit components use the same
// formulas on 8-bit components; their levels (0 … 31) are widened the way a 5-bit component is
// shown, v << 3 | v >> 2, so that level 31 still means "all of the source" and 0 "none".
// The members on native components and on whole pixels are the same as on 16 bits.
#include "engine/draw/effect_blits_paths.h"

namespace elDraw::effects {

namespace {

struct Rgb {
    int c[3];
};

const PixelFormatDescription& F() {
    return draw.pixelFormat;
}

inline Rgb Split(uint32_t p) {
    return Rgb{{static_cast<int>((p >> F().shift[0]) & 255),
                static_cast<int>((p >> F().shift[1]) & 255),
                static_cast<int>((p >> F().shift[2]) & 255)}};
}

inline uint32_t Join(int r, int g, int b) {
    return (static_cast<uint32_t>(r) << F().shift[0]) | (static_cast<uint32_t>(g) << F().shift[1]) |
           (static_cast<uint32_t>(b) << F().shift[2]);
}

inline int Sat(int v) {
    return v > 0 ? v : 0;
}
inline int Cap(int v) {
    return v < 255 ? v : 255;
}

uint32_t Alpha(uint32_t s, uint32_t d, const float w[3]) {
    const Rgb S = Split(s), D = Split(d);
    int v[3];
    for (int c = 0; c < 3; ++c)
        v[c] = TruncComponent(
            w[c] * static_cast<float>(S.c[c]) + (1.0f - w[c]) * static_cast<float>(D.c[c]), 255);
    return Join(v[0], v[1], v[2]);
}

// Cross-fade with k = 31 - level: the source loses k, the destination 31 - k (in 8-bit steps).
uint32_t Fade(uint32_t s, uint32_t d, const int level[3]) {
    const Rgb S = Split(s), D = Split(d);
    int v[3];
    for (int c = 0; c < 3; ++c) {
        const int k = Widen5(31 - level[c]);
        v[c] = Sat(S.c[c] - k) + Sat(D.c[c] - (255 - k));
    }
    return Join(v[0], v[1], v[2]);
}

void SoftEdge(const BlitArea& a) {
    EachPixel<uint32_t>(a, [&](uint32_t s, uint32_t, int i, int j) -> uint32_t {
        Rgb sum = Split(s);
        int n = 1;
        const int neighbours[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
        for (const auto& q : neighbours) {
            if (q[0] < 0 || q[0] >= a.width || q[1] < 0 || q[1] >= a.height) continue;
            if (a.SourceRow<uint32_t>(q[1])[q[0]] != 0) continue;
            const Rgb D = Split(a.TargetRow<uint32_t>(q[1])[q[0]]);
            for (int c = 0; c < 3; ++c) sum.c[c] += D.c[c];
            ++n;
        }
        if (n == 1) return s;
        return Join(sum.c[0] / n, sum.c[1] / n, sum.c[2] / n);
    });
}

void Blur(const BlitArea& a, int size) {
    EachPixel<uint32_t>(a, [&](uint32_t, uint32_t, int i, int j) -> uint32_t {
        int x0, x1, y0, y1;
        BlurSpan(i, a.width, size, &x0, &x1);
        BlurSpan(j, a.height, size, &y0, &y1);
        Rgb sum{{0, 0, 0}};
        for (int v = y0; v < y1; ++v)
            for (int u = x0; u < x1; ++u) {
                const Rgb S = Split(a.SourceRow<uint32_t>(v)[u]);
                for (int c = 0; c < 3; ++c) sum.c[c] += S.c[c];
            }
        const int n = (x1 - x0) * (y1 - y0);
        return Join(sum.c[0] / n, sum.c[1] / n, sum.c[2] / n);
    });
}

}  // namespace

void RunWide32(Member member, const BlitArea& a, const BlitParams& p) {
    const uint32_t half = F().halfMask;
    switch (member) {
        case Member::Half:
            EachPixel<uint32_t>(a, [&](uint32_t s, uint32_t d, int, int) {
                return ((s >> 1) & half) + ((d >> 1) & half);
            });
            break;
        case Member::Alpha:
            EachPixel<uint32_t>(
                a, [&](uint32_t s, uint32_t d, int, int) { return Alpha(s, d, p.weight); });
            break;
        case Member::Fade:
            EachPixel<uint32_t>(
                a, [&](uint32_t s, uint32_t d, int, int) { return Fade(s, d, p.level); });
            break;
        case Member::Add:
        case Member::AddLevel: {
            const int k = member == Member::Add ? 0 : Widen5(p.level[0]);
            EachPixel<uint32_t>(a, [&](uint32_t s, uint32_t d, int, int) {
                const Rgb S = Split(s), D = Split(d);
                return Join(Cap(Sat(S.c[0] - k) + D.c[0]), Cap(Sat(S.c[1] - k) + D.c[1]),
                            Cap(Sat(S.c[2] - k) + D.c[2]));
            });
            break;
        }
        case Member::Sub:
            EachPixel<uint32_t>(a, [&](uint32_t s, uint32_t d, int, int) {
                const Rgb S = Split(s), D = Split(d);
                return Join(Sat(D.c[0] - S.c[0]), Sat(D.c[1] - S.c[1]), Sat(D.c[2] - S.c[2]));
            });
            break;
        case Member::Bright:
            EachPixel<uint32_t>(a, [&](uint32_t s, uint32_t, int, int) {
                const Rgb S = Split(s);
                int v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = TruncComponent(static_cast<float>(S.c[c]) * p.weight[c], 255);
                return Join(v[0], v[1], v[2]);
            });
            break;
        case Member::Dark: {
            int k[3];
            for (int c = 0; c < 3; ++c) k[c] = Widen5(31 - p.level[c]);
            EachPixel<uint32_t>(a, [&](uint32_t s, uint32_t, int, int) {
                const Rgb S = Split(s);
                return Join(Sat(S.c[0] - k[0]), Sat(S.c[1] - k[1]), Sat(S.c[2] - k[2]));
            });
            break;
        }
        case Member::Gray:
            EachPixel<uint32_t>(a, [&](uint32_t s, uint32_t, int, int) {
                const Rgb S = Split(s);
                const int g = (S.c[0] + S.c[1] + S.c[2]) / 3;
                return Join(g, g, g);
            });
            break;
        case Member::AlphaGradient:
            EachGradientPixel<uint32_t>(
                a, p, GradientWeights{{p.weight[0], p.weight[1], p.weight[2]}},
                [](uint32_t s, uint32_t d, const GradientWeights& w) { return Alpha(s, d, w.w); });
            break;
        case Member::FadeGradient:
            EachGradientPixel<uint32_t>(
                a, p, GradientLevels{{p.level[0], p.level[1], p.level[2]}},
                [](uint32_t s, uint32_t d, const GradientLevels& l) { return Fade(s, d, l.l); });
            break;
        case Member::SoftEdge:
            SoftEdge(a);
            break;
        case Member::Channels:
            EachPixel<uint32_t>(a, [&](uint32_t s, uint32_t, int, int) { return s & p.mask; });
            break;
        case Member::Blur:
            Blur(a, p.size);
            break;
    }
}

}  // namespace elDraw::effects
