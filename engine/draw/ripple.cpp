// The ripple: a sprite drawn as a rippled height field seen at a slant. Every step-th pixel of
// the (clipped) rectangle is lifted by a cosine of its distance from the rectangle's centre,
// damped toward the edges, and put where the slant and the scale place it.
//
// Decisions: the damping is radial, exp(-(u² + v²)), so that the rings die away evenly in every
// direction from the centre; a step below 1 draws nothing (it would never leave the first pixel);
// pixels are placed only inside the clip rectangle and the back buffer, and taken only from the
// object.
#include "engine/draw/effect_support.h"

namespace elDraw {

namespace {

template <class Pixel>
void RipplePixels(const effects::LockedSurface& source, const effects::LockedSurface& target,
                  int64_t x, int64_t y, int64_t left, int64_t top, int64_t sw, int64_t sh,
                  int height, int frequency, int64_t step, float scale, float slant) {
    const int64_t clipLeft = std::max<int64_t>(draw.clipRect.left, 0);
    const int64_t clipTop = std::max<int64_t>(draw.clipRect.top, 0);
    const int64_t clipRight = std::min<int64_t>(draw.clipRect.right, target.width);
    const int64_t clipBottom = std::min<int64_t>(draw.clipRect.bottom, target.height);
    for (int64_t j = 0; j < sh; j += step) {
        const Pixel* s = source.Row<Pixel>(static_cast<int>(top + j)) + left;
        const float v = 2.0f / static_cast<float>(sh) * static_cast<float>(j) - 1.0f;
        for (int64_t i = 0; i < sw; i += step) {
            const float u = 2.0f / static_cast<float>(sw) * static_cast<float>(i) - 1.0f;
            const float damping = std::exp(-(u * u + v * v));
            const float r = std::cos(std::sqrt(u * u + v * v) * static_cast<float>(frequency));
            const float z =
                (r * damping + 1.0f) * static_cast<float>(height) / 2.0f + static_cast<float>(j);
            const int64_t X =
                x + effects::TruncBounded((static_cast<float>(i) + static_cast<float>(j) * slant) *
                                          scale);
            const int64_t Y = y + effects::TruncBounded(scale * z);
            if (X >= clipLeft && X < clipRight && Y >= clipTop && Y < clipBottom)
                target.Row<Pixel>(static_cast<int>(Y))[X] = s[i];
        }
    }
}

}  // namespace

int DrawRipple(int x, int y, int height, int frequency, int step, float scale, float slant,
               int object, int left, int top, int right, int bottom) {
    effects::Placement place;
    if (!effects::ClipToDrawArea(x, y, left, top, right, bottom, &place)) return 1;
    return effects::WithLockedPair(
        draw.backBuffer, object,
        [&](const effects::LockedSurface& source, const effects::LockedSurface& target) {
            if (step < 1) return;
            // The rectangle cut to the object, its corner moving its place with it.
            int64_t px = place.x, py = place.y, l = place.left, t = place.top, sw = place.width,
                    sh = place.height;
            if (l < 0) {
                px -= l;
                sw += l;
                l = 0;
            }
            if (t < 0) {
                py -= t;
                sh += t;
                t = 0;
            }
            sw = std::min<int64_t>(sw, source.width - l);
            sh = std::min<int64_t>(sh, source.height - t);
            if (sw <= 0 || sh <= 0) return;
            if (target.bytesPerPixel == 2)
                RipplePixels<uint16_t>(source, target, px, py, l, t, sw, sh, height, frequency,
                                       step, scale, slant);
            else
                RipplePixels<uint32_t>(source, target, px, py, l, t, sw, sh, height, frequency,
                                       step, scale, slant);
        });
}

}  // namespace elDraw
