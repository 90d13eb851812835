// Rectangle fills through the blitter (black, white, a pixel value, outlines) and the
// half-transparent colour rectangle.
#include "engine/draw/effect_frame.h"

namespace elDraw {

namespace {

void FillWith(os::Surface* target, int left, int top, int right, int bottom, uint32_t value) {
    const os::Rect r{left, top, right, bottom};
    os::Blt(target, &r, nullptr, nullptr, os::DDBLT_COLORFILL | os::DDBLT_WAIT, value);
}

// p = ((p >> 1) & half) + c over a row; written for the vectoriser.
template <class Pixel>
void BlendRow(Pixel* p, int n, Pixel half, Pixel c) {
    for (int i = 0; i < n; ++i) p[i] = static_cast<Pixel>(((p[i] >> 1) & half) + c);
}

// v + d held to the int range (an outline at the very edge of it is no outline of a surface).
int Step(int v, int d) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
}

}  // namespace

void ClearObject(int object) {
    os::Surface* s = effects::ObjectSurface(object);
    if (!s) return;
    FillWith(s, 0, 0, draw.objects[object].width, draw.objects[object].height, 0);
}

void FillRect(int left, int top, int right, int bottom) {
    FillWith(draw.backBuffer, left, top, right, bottom, 0);
}

void FrameRect(int left, int top, int right, int bottom) {
    FillWith(draw.backBuffer, left, top, right, Step(top, 1), 0);
    FillWith(draw.backBuffer, left, Step(bottom, -1), right, bottom, 0);
    FillWith(draw.backBuffer, left, top, Step(left, 1), bottom, 0);
    FillWith(draw.backBuffer, Step(right, -1), top, right, bottom, 0);
}

void ClearWhite() {
    FillWith(draw.backBuffer, 0, 0, draw.screenWidth, draw.screenHeight,
             draw.pixelFormat.colorMask);
}

void FillRectWhite(int left, int top, int right, int bottom) {
    FillWith(draw.backBuffer, left, top, right, bottom, draw.pixelFormat.colorMask);
}

void FillRectColor(int left, int top, int right, int bottom, uint32_t color) {
    FillWith(draw.backBuffer, left, top, right, bottom, color);
}

int BlendRect(int left, int top, int right, int bottom, uint32_t color) {
    right = std::min(right, draw.clipRect.right);
    bottom = std::min(bottom, draw.clipRect.bottom);
    left = std::max(left, draw.clipRect.left);
    top = std::max(top, draw.clipRect.top);
    if (right < left || bottom < top) return 1;
    effects::LockedSurface s;
    if (!effects::LockSurface(draw.backBuffer, &s)) return 0;
    // A clip rectangle larger than the back buffer does not let the blend leave it.
    int x, y, w, h;
    if (effects::CutToSurface(s, left, top, int64_t{right} - left, int64_t{bottom} - top, &x, &y,
                              &w, &h)) {
        const uint32_t half = draw.pixelFormat.halfMask, c = (color >> 1) & half;
        for (int j = y; j < y + h; ++j) {
            if (s.bytesPerPixel == 2)
                BlendRow<uint16_t>(s.Row<uint16_t>(j) + x, w, static_cast<uint16_t>(half),
                                   static_cast<uint16_t>(c));
            else
                BlendRow<uint32_t>(s.Row<uint32_t>(j) + x, w, half, c);
        }
    }
    effects::UnlockSurface(draw.backBuffer);
    return 1;
}

}  // namespace elDraw
