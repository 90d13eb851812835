// A frame's calls: clear, clipped sprite draws, copies of the back buffer into objects, present.
#include "engine/draw/el_draw.h"

namespace elDraw {

int32_t vblankWait = 1;

namespace {

os::Surface* SurfaceOf(int object) {
    return object >= 0 && object < kObjectCount ? objects[object].surface : nullptr;
}

// Clips against the clip rectangle in the designed order (right and bottom from the unclipped
// position first, then left and top) and copies; a lost surface leads to Restore.
void ClippedCopy(os::Surface* target, int x, int y, int object, int left, int top, int right,
                 int bottom, uint32_t flags) {
    const os::Rect& c = clipRect;
    if (x + (right - left) > c.right) right -= x + (right - left) - c.right;
    if (y + (bottom - top) > c.bottom) bottom -= y + (bottom - top) - c.bottom;
    if (x < c.left) {
        left += c.left - x;
        x = c.left;
    }
    if (y < c.top) {
        top += c.top - y;
        y = c.top;
    }
    if (right < left || bottom < top) return;
    const os::Rect source{left, top, right, bottom};
    if (os::BltFast(target, x, y, SurfaceOf(object), &source, flags) == os::DDERR_SURFACELOST)
        Restore();
}

}  // namespace

void Clear() {
    const os::Rect whole{0, 0, screenWidth, screenHeight};
    os::Blt(backBuffer, &whole, nullptr, nullptr, os::DDBLT_COLORFILL | os::DDBLT_WAIT, 0);
}

void DrawObject(int x, int y, int object, int left, int top, int right, int bottom) {
    ClippedCopy(backBuffer, x, y, object, left, top, right, bottom,
                os::DDBLTFAST_SRCCOLORKEY | os::DDBLTFAST_WAIT);
}

void DrawObjectOpaque(int x, int y, int object, int left, int top, int right, int bottom) {
    ClippedCopy(backBuffer, x, y, object, left, top, right, bottom, os::DDBLTFAST_WAIT);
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
    if (os::BltFast(SurfaceOf(object), 0, 0, backBuffer, &source, os::DDBLTFAST_WAIT) ==
        os::DDERR_SURFACELOST)
        Restore();
}

void Refresh() {
    if (vblankWait) os::WaitForVerticalBlank(directDraw, os::DDWAITVB_BLOCKBEGIN);
    if (os::Blt(primarySurface, &presentDest, backBuffer, &presentSource, os::DDBLT_WAIT, 0) ==
        os::DDERR_SURFACELOST)
        Restore();
}

void SetVBlankWait(int on) {
    vblankWait = on;
}

}  // namespace elDraw
