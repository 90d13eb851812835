// The ways the effect blits compute their pixels: the plain table-driven loops on 16-bit pixels
// (the reference), the arithmetic of the same result on 5-6-5 pixels written for vector units;
// on the 32-bit display, plain loops on 8-bit components (its reference) and the same written for
// vector units.
#pragma once
#include <cstdint>

#include "engine/draw/effect_frame.h"

namespace elDraw::effects {

enum class Member {
    Half,
    Alpha,  // also DrawAlphaRGB
    Fade,   // also DrawFadeRGB
    Add,
    AddLevel,
    Sub,
    Bright,  // also DrawBrightRGB
    Dark,    // also DrawDarkRGB
    Gray,
    AlphaGradient,
    FadeGradient,
    SoftEdge,
    Channels,
    Blur,
};

struct BlitParams {
    float weight[3] = {0, 0, 0};  // Alpha, Bright and AlphaGradient, per component
    int level[3] = {0, 0, 0};     // Fade, Dark and FadeGradient levels (0 … 31); AddLevel's k
    int vertical = 0, start = 0, step = 0;  // the gradients
    int size = 0;                           // Blur, at least 1
    uint32_t mask = 0;                      // Channels
};

void RunTable16(Member member, const BlitArea& a, const BlitParams& p);
void RunFast16(Member member, const BlitArea& a, const BlitParams& p);
void RunWide32(Member member, const BlitArea& a, const BlitParams& p);
void RunFast32(Member member, const BlitArea& a, const BlitParams& p);

// The gradients' counter: before the pixels of position p it may raise the weights or levels.
struct GradientCounter {
    int start, step, counter = 0;
    // True when the weights or levels grow before position p.
    bool Grows(int p) {
        if (p <= start) return false;
        if (++counter < step) return false;
        counter = 0;
        return true;
    }
};

inline float GrowWeight(float w) {
    const float grown = w + 1.0f / 32.0f;
    return grown < 1.0f ? grown : 1.0f;
}
inline int GrowLevel(int level) {
    return level < 31 ? level + 1 : 31;
}

// The weights or the levels of a gradient at one position.
struct GradientWeights {
    float w[3];
    void Grow() {
        for (float& v : w) v = GrowWeight(v);
    }
};
struct GradientLevels {
    int l[3];
    void Grow() {
        for (int& v : l) v = GrowLevel(v);
    }
};

// pixel(s, d, i, j) for every pixel of the area whose source s is not 0; writes its result.
template <class Pixel, class Fn>
void EachPixel(const BlitArea& a, Fn&& pixel) {
    for (int j = 0; j < a.height; ++j) {
        const Pixel* s = a.SourceRow<Pixel>(j);
        Pixel* d = a.TargetRow<Pixel>(j);
        for (int i = 0; i < a.width; ++i)
            if (s[i] != 0) d[i] = pixel(s[i], d[i], i, j);
    }
}

// The gradients, pixel by pixel: pixel(s, d, state) with the weights or levels (State, starting
// at `initial`) of each position: columns again from the start of every row, or rows carrying on.
template <class Pixel, class State, class Fn>
void EachGradientPixel(const BlitArea& a, const BlitParams& p, State initial, Fn&& pixel) {
    GradientCounter counter{p.start, p.step};
    State state = initial;
    for (int j = 0; j < a.height; ++j) {
        if (p.vertical) {
            if (counter.Grows(j)) state.Grow();
        } else {
            counter = GradientCounter{p.start, p.step};
            state = initial;
        }
        const Pixel* s = a.SourceRow<Pixel>(j);
        Pixel* d = a.TargetRow<Pixel>(j);
        for (int i = 0; i < a.width; ++i) {
            if (!p.vertical && counter.Grows(i)) state.Grow();
            if (s[i] != 0) d[i] = pixel(s[i], d[i], state);
        }
    }
}

// DrawBlur's block along one axis: it starts at the pixel and is moved back so that it stays
// inside the drawn area; an area narrower than the block cuts it.
inline void BlurSpan(int i, int extent, int size, int* first, int* end) {
    int b = i < extent - size ? i : extent - size;
    if (b < 0) b = 0;
    *first = b;
    *end = b + size < extent ? b + size : extent;
}

}  // namespace elDraw::effects
