// The software colour effect blits: a rectangle of a sprite object combined with the back buffer
// pixel by pixel, black source pixels leaving the back buffer as it is. Each member fills in its
// parameters and runs in the shared frame; the pixels are computed by one of three paths (see
// effect_blits_paths.h).
#include "engine/draw/effect_blits_paths.h"

namespace elDraw {

namespace {

using effects::BlitParams;
using effects::Member;

int Run(Member member, const BlitParams& p, int x, int y, int object, int left, int top, int right,
        int bottom) {
    return effects::Blit(draw.backBuffer, x, y, object, left, top, right, bottom,
                         [&](const effects::BlitArea& a) {
                             if (a.bytesPerPixel == 4)
                                 effects::FastPaths(4) ? effects::RunFast32(member, a, p)
                                                       : effects::RunWide32(member, a, p);
                             else if (effects::FastPaths(2))
                                 effects::RunFast16(member, a, p);
                             else
                                 effects::RunTable16(member, a, p);
                         });
}

BlitParams Weights(float r, float g, float b) {
    BlitParams p;
    p.weight[0] = r;
    p.weight[1] = g;
    p.weight[2] = b;
    return p;
}

// Levels outside 0 … 31 would index outside the tables: they are held to the range.
BlitParams Levels(int r, int g, int b) {
    BlitParams p;
    p.level[0] = effects::ClampLevel(r);
    p.level[1] = effects::ClampLevel(g);
    p.level[2] = effects::ClampLevel(b);
    return p;
}

}  // namespace

int DrawHalf(int x, int y, int object, int left, int top, int right, int bottom) {
    return Run(Member::Half, BlitParams{}, x, y, object, left, top, right, bottom);
}

int DrawAlpha(int x, int y, float a, int object, int left, int top, int right, int bottom) {
    return Run(Member::Alpha, Weights(a, a, a), x, y, object, left, top, right, bottom);
}

int DrawAlphaRGB(int x, int y, float ar, float ag, float ab, int object, int left, int top,
                 int right, int bottom) {
    return Run(Member::Alpha, Weights(ar, ag, ab), x, y, object, left, top, right, bottom);
}

int DrawFade(int x, int y, int level, int object, int left, int top, int right, int bottom) {
    return Run(Member::Fade, Levels(level, level, level), x, y, object, left, top, right, bottom);
}

int DrawFadeRGB(int x, int y, int lr, int lg, int lb, int object, int left, int top, int right,
                int bottom) {
    return Run(Member::Fade, Levels(lr, lg, lb), x, y, object, left, top, right, bottom);
}

int DrawAdd(int x, int y, int object, int left, int top, int right, int bottom) {
    return Run(Member::Add, BlitParams{}, x, y, object, left, top, right, bottom);
}

int DrawAddLevel(int x, int y, float a, int object, int left, int top, int right, int bottom) {
    // k = trunc(31 - 31a), held to 0 … 31 for weights outside 0 … 1.
    BlitParams p;
    p.level[0] = effects::TruncComponent(31.0f - a * 31.0f, 31);
    return Run(Member::AddLevel, p, x, y, object, left, top, right, bottom);
}

int DrawSub(int x, int y, int object, int left, int top, int right, int bottom) {
    return Run(Member::Sub, BlitParams{}, x, y, object, left, top, right, bottom);
}

int DrawBright(int x, int y, float a, int object, int left, int top, int right, int bottom) {
    return Run(Member::Bright, Weights(a, a, a), x, y, object, left, top, right, bottom);
}

int DrawBrightRGB(int x, int y, float ar, float ag, float ab, int object, int left, int top,
                  int right, int bottom) {
    return Run(Member::Bright, Weights(ar, ag, ab), x, y, object, left, top, right, bottom);
}

int DrawDark(int x, int y, int level, int object, int left, int top, int right, int bottom) {
    return Run(Member::Dark, Levels(level, level, level), x, y, object, left, top, right, bottom);
}

int DrawDarkRGB(int x, int y, int lr, int lg, int lb, int object, int left, int top, int right,
                int bottom) {
    return Run(Member::Dark, Levels(lr, lg, lb), x, y, object, left, top, right, bottom);
}

int DrawGray(int x, int y, int object, int left, int top, int right, int bottom) {
    return Run(Member::Gray, BlitParams{}, x, y, object, left, top, right, bottom);
}

int DrawAlphaGradient(int x, int y, float ar, float ag, float ab, int vertical, uint16_t start,
                      int step, int object, int left, int top, int right, int bottom) {
    BlitParams p = Weights(ar, ag, ab);
    p.vertical = vertical;
    p.start = start;
    p.step = step;
    return Run(Member::AlphaGradient, p, x, y, object, left, top, right, bottom);
}

int DrawFadeGradient(int x, int y, int lr, int lg, int lb, int vertical, uint16_t start, int step,
                     int object, int left, int top, int right, int bottom) {
    BlitParams p = Levels(lr, lg, lb);
    p.vertical = vertical;
    p.start = start;
    p.step = step;
    return Run(Member::FadeGradient, p, x, y, object, left, top, right, bottom);
}

int DrawSoftEdge(int x, int y, int object, int left, int top, int right, int bottom) {
    return Run(Member::SoftEdge, BlitParams{}, x, y, object, left, top, right, bottom);
}

int DrawChannels(int x, int y, int red, int green, int blue, int object, int left, int top,
                 int right, int bottom) {
    BlitParams p;
    p.mask = (red ? draw.pixelFormat.mask[0] : 0) | (green ? draw.pixelFormat.mask[1] : 0) |
             (blue ? draw.pixelFormat.mask[2] : 0);
    return Run(Member::Channels, p, x, y, object, left, top, right, bottom);
}

int DrawBlur(int x, int y, int size, int object, int left, int top, int right, int bottom) {
    // A block of no pixels has no average: such a blur draws nothing.
    if (size < 1) return 1;
    BlitParams p;
    p.size = size;
    return Run(Member::Blur, p, x, y, object, left, top, right, bottom);
}

}  // namespace elDraw
