// The effect blits on 16-bit pixels, pixel by pixel through the colour tables of the display
// set-up: the reference every faster path must match bit for bit.
#include "engine/draw/effect_blits_paths.h"

namespace elDraw::effects {

namespace {

const PixelFormatDescription& F() {
    return draw.pixelFormat;
}

int Native(uint16_t p, int c) {
    return static_cast<int>((p >> F().shift[c]) & F().max[c]);
}

uint16_t NativeJoin(const int v[3]) {
    return static_cast<uint16_t>((v[0] << F().shift[0]) | (v[1] << F().shift[1]) |
                                 (v[2] << F().shift[2]));
}

uint16_t Alpha(uint16_t s, uint16_t d, const float w[3]) {
    int v[3];
    for (int c = 0; c < 3; ++c)
        v[c] = TruncComponent(w[c] * static_cast<float>(Native(s, c)) +
                                  (1.0f - w[c]) * static_cast<float>(Native(d, c)),
                              static_cast<int>(F().max[c]));
    return NativeJoin(v);
}

uint16_t Fade(uint16_t s, uint16_t d, const int level[3]) {
    const uint8_t* S = Components5(s);
    const uint8_t* D = Components5(d);
    return static_cast<uint16_t>(tables.crossFadeTable[0][31 - level[0]][S[0]][D[0]] |
                                 tables.crossFadeTable[1][31 - level[1]][S[1]][D[1]] |
                                 tables.crossFadeTable[2][31 - level[2]][S[2]][D[2]]);
}

// Runs `pixel(s, d)` over the area wherever the source is not 0.

void SoftEdge(const BlitArea& a) {
    auto src = [&](int i, int j) { return a.SourceRow<uint16_t>(j)[i]; };
    EachPixel<uint16_t>(a, [&](uint16_t s, uint16_t, int i, int j) -> uint16_t {
        const uint8_t* S = Components5(s);
        int sum[3] = {S[0], S[1], S[2]};
        int n = 1;
        const int neighbours[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
        for (const auto& q : neighbours) {
            if (q[0] < 0 || q[0] >= a.width || q[1] < 0 || q[1] >= a.height) continue;
            if (src(q[0], q[1]) != 0) continue;
            const uint8_t* D = Components5(a.TargetRow<uint16_t>(q[1])[q[0]]);
            for (int c = 0; c < 3; ++c) sum[c] += D[c];
            ++n;
        }
        if (n == 1) return s;
        return Join5(sum[0] / n, sum[1] / n, sum[2] / n);
    });
}

void Blur(const BlitArea& a, int size) {
    EachPixel<uint16_t>(a, [&](uint16_t, uint16_t, int i, int j) -> uint16_t {
        int x0, x1, y0, y1;
        BlurSpan(i, a.width, size, &x0, &x1);
        BlurSpan(j, a.height, size, &y0, &y1);
        int sum[3] = {0, 0, 0};
        for (int v = y0; v < y1; ++v)
            for (int u = x0; u < x1; ++u) {
                const uint8_t* S = Components5(a.SourceRow<uint16_t>(v)[u]);
                for (int c = 0; c < 3; ++c) sum[c] += S[c];
            }
        const int n = (x1 - x0) * (y1 - y0);
        return Join5(sum[0] / n, sum[1] / n, sum[2] / n);
    });
}

}  // namespace

void RunTable16(Member member, const BlitArea& a, const BlitParams& p) {
    EnsureComponentTables();
    const uint16_t half = static_cast<uint16_t>(F().halfMask);
    switch (member) {
        case Member::Half:
            EachPixel<uint16_t>(a, [&](uint16_t s, uint16_t d, int, int) {
                return static_cast<uint16_t>(((s >> 1) & half) + ((d >> 1) & half));
            });
            break;
        case Member::Alpha:
            EachPixel<uint16_t>(
                a, [&](uint16_t s, uint16_t d, int, int) { return Alpha(s, d, p.weight); });
            break;
        case Member::Fade:
            EachPixel<uint16_t>(
                a, [&](uint16_t s, uint16_t d, int, int) { return Fade(s, d, p.level); });
            break;
        case Member::Add:
        case Member::AddLevel: {
            const int k = member == Member::Add ? 0 : p.level[0];
            EachPixel<uint16_t>(a, [&](uint16_t s, uint16_t d, int, int) {
                const uint8_t* S = Components5(s);
                const uint8_t* D = Components5(d);
                return static_cast<uint16_t>(tables.fadeAddTable[0][k][S[0]][D[0]] |
                                             tables.fadeAddTable[1][k][S[1]][D[1]] |
                                             tables.fadeAddTable[2][k][S[2]][D[2]]);
            });
            break;
        }
        case Member::Sub:
            EachPixel<uint16_t>(a, [&](uint16_t s, uint16_t d, int, int) {
                const uint8_t* S = Components5(s);
                const uint8_t* D = Components5(d);
                return static_cast<uint16_t>(tables.subtractTable[0][D[0]][S[0]] |
                                             tables.subtractTable[1][D[1]][S[1]] |
                                             tables.subtractTable[2][D[2]][S[2]]);
            });
            break;
        case Member::Bright:
            EachPixel<uint16_t>(a, [&](uint16_t s, uint16_t, int, int) {
                int v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = TruncComponent(static_cast<float>(Native(s, c)) * p.weight[c],
                                          static_cast<int>(F().max[c]));
                return NativeJoin(v);
            });
            break;
        case Member::Dark:
            EachPixel<uint16_t>(a, [&](uint16_t s, uint16_t, int, int) {
                const uint8_t* S = Components5(s);
                return static_cast<uint16_t>(tables.subtractTable[0][S[0]][31 - p.level[0]] |
                                             tables.subtractTable[1][S[1]][31 - p.level[1]] |
                                             tables.subtractTable[2][S[2]][31 - p.level[2]]);
            });
            break;
        case Member::Gray:
            EachPixel<uint16_t>(a, [&](uint16_t s, uint16_t, int, int) {
                const uint8_t* S = Components5(s);
                const int g = tables.averageOfThree[S[0] + S[1] + S[2]];
                return Join5(g, g, g);
            });
            break;
        case Member::AlphaGradient:
            EachGradientPixel<uint16_t>(
                a, p, GradientWeights{{p.weight[0], p.weight[1], p.weight[2]}},
                [](uint16_t s, uint16_t d, const GradientWeights& w) { return Alpha(s, d, w.w); });
            break;
        case Member::FadeGradient:
            EachGradientPixel<uint16_t>(
                a, p, GradientLevels{{p.level[0], p.level[1], p.level[2]}},
                [](uint16_t s, uint16_t d, const GradientLevels& l) { return Fade(s, d, l.l); });
            break;
        case Member::SoftEdge:
            SoftEdge(a);
            break;
        case Member::Channels:
            EachPixel<uint16_t>(a, [&](uint16_t s, uint16_t, int, int) {
                return static_cast<uint16_t>(s & p.mask);
            });
            break;
        case Member::Blur:
            Blur(a, p.size);
            break;
    }
}

}  // namespace elDraw::effects
