// A frame's calls: clear, clipped sprite draws, copies of the back buffer into objects, present.
#include <algorithm>
#include <cstdint>

#include "engine/draw/el_draw.h"

namespace elDraw {

namespace {

os::Surface* SurfaceOf(int object) {
    return object >= 0 && object < kObjectCount ? draw.objects[object].surface : nullptr;
}

// A clipped coordinate beyond int's range names no pixel of any surface; held at the range's end
// it still names none, so the copy is refused exactly as for any other rectangle off the surface.
int Saturated(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Clips against the clip rectangle, right and bottom first from the unclipped position, then left
// and top, and copies; a lost surface leads to Restore. The sums run in 64 bits, so any ints a
// program passes clip to the right part or to nothing.
void ClippedCopy(os::Surface* target, int x, int y, int object, int left, int top, int right,
                 int bottom, uint32_t flags) {
    const os::Rect& c = draw.clipRect;
    int64_t dx = x, dy = y, l = left, t = top, r = right, b = bottom;
    if (dx + (r - l) > c.right) r -= dx + (r - l) - c.right;
    if (dy + (b - t) > c.bottom) b -= dy + (b - t) - c.bottom;
    if (dx < c.left) {
        l += c.left - dx;
        dx = c.left;
    }
    if (dy < c.top) {
        t += c.top - dy;
        dy = c.top;
    }
    if (r < l || b < t) return;
    const os::Rect source{Saturated(l), Saturated(t), Saturated(r), Saturated(b)};
    if (os::BltFast(target, static_cast<int>(dx), static_cast<int>(dy), SurfaceOf(object), &source,
                    flags) == os::DDERR_SURFACELOST)
        Restore();
}

}  // namespace

void Clear() {
    const os::Rect whole{0, 0, draw.screenWidth, draw.screenHeight};
    os::Blt(draw.backBuffer, &whole, nullptr, nullptr, os::DDBLT_COLORFILL | os::DDBLT_WAIT, 0);
}

void DrawObject(int x, int y, int object, int left, int top, int right, int bottom) {
    ClippedCopy(draw.backBuffer, x, y, object, left, top, right, bottom,
                os::DDBLTFAST_SRCCOLORKEY | os::DDBLTFAST_WAIT);
}

void DrawObjectOpaque(int x, int y, int object, int left, int top, int right, int bottom) {
    ClippedCopy(draw.backBuffer, x, y, object, left, top, right, bottom, os::DDBLTFAST_WAIT);
}

void DrawObjectTo(int to, int x, int y, int object, int left, int top, int right, int bottom) {
    ClippedCopy(SurfaceOf(to), x, y, object, left, top, right, bottom,
                os::DDBLTFAST_SRCCOLORKEY | os::DDBLTFAST_WAIT);
}

void DrawObjectOpaqueTo(int to, int x, int y, int object, int left, int top, int right,
                        int bottom) {
    ClippedCopy(SurfaceOf(to), x, y, object, left, top, right, bottom, os::DDBLTFAST_WAIT);
}

void CopyScreen(int object, int left, int top, int right, int bottom) {
    const os::Rect source{left, top, right, bottom};
    if (os::BltFast(SurfaceOf(object), 0, 0, draw.backBuffer, &source, os::DDBLTFAST_WAIT) ==
        os::DDERR_SURFACELOST)
        Restore();
}

void Refresh() {
    if (draw.fadeLevel != 0) TransitionStep();
    if (draw.scrollActive) ScrollPageStep();
    if (draw.vblankWait) os::WaitForVerticalBlank(draw.directDraw, os::DDWAITVB_BLOCKBEGIN);
    if (os::Blt(draw.primarySurface, &draw.presentDest, draw.backBuffer, &draw.presentSource,
                os::DDBLT_WAIT, 0) == os::DDERR_SURFACELOST)
        Restore();
}

void SetVBlankWait(int on) {
    draw.vblankWait = on;
}

}  // namespace elDraw
