// Stretched drawing (by the blitter, or through GDI and the Buffer sprite where the display
// cannot stretch) and the software mirror blit.
#include "engine/draw/effect_support.h"

namespace elDraw {

namespace {

constexpr int kBufferSprite = 0;

// The destination indices [first, end) of 0 … n − 1 whose source index start + i × length / n
// (the nearest pixel the stretch takes) lies on 0 … size − 1; the index grows with i.
effects::RowRange OnSource(int64_t start, int64_t length, int64_t n, int64_t size) {
    auto firstAtLeast = [&](int64_t bound) {
        int64_t lo = 0, hi = n;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (start + mid * length / n >= bound)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    effects::RowRange r;
    r.first = firstAtLeast(0);
    r.end = std::max(r.first, firstAtLeast(size));
    return r;
}

void Stretch(int x, int y, int object, int left, int top, int right, int bottom, int width,
             int height, bool keyed) {
    if (draw.stretchFlag) {
        // One blit, not clipped: the blitter refuses a rectangle that leaves the back buffer.
        const os::Rect to{x, y, effects::Saturate(int64_t{x} + width),
                          effects::Saturate(int64_t{y} + height)};
        const os::Rect from{left, top, right, bottom};
        const uint32_t flags = keyed ? os::DDBLT_KEYSRC | os::DDBLT_WAIT : os::DDBLT_WAIT;
        if (os::Blt(draw.backBuffer, &to, effects::ObjectSurface(object), &from, flags, 0) ==
            os::DDERR_SURFACELOST)
            Restore();
        return;
    }
    // Scaled onto the Buffer sprite by GDI, then drawn from there as a sprite. When either
    // drawing context cannot be had, the Buffer sprite holds nothing of this rectangle and is
    // not drawn.
    os::Surface* buffer = effects::ObjectSurface(kBufferSprite);
    os::Surface* source = effects::ObjectSurface(object);
    os::DeviceContext *to = nullptr, *from = nullptr;
    if (!buffer || !source || os::GetDC(buffer, &to) != os::DD_OK) return;
    bool copied = false;
    const int sw = effects::Saturate(int64_t{right} - left);
    const int sh = effects::Saturate(int64_t{bottom} - top);
    if (source == buffer) {
        copied = os::StretchBlt(to, 0, 0, width, height, to, left, top, sw, sh);
    } else if (os::GetDC(source, &from) == os::DD_OK) {
        copied = os::StretchBlt(to, 0, 0, width, height, from, left, top, sw, sh);
        os::ReleaseDC(source, from);
    }
    os::ReleaseDC(buffer, to);
    if (!copied) return;
    // Where the source rectangle reaches past the object the stretch copies nothing, and the
    // Buffer sprite still holds what an earlier use left there: only the part taken from the
    // object is drawn.
    int objectWidth = 0, objectHeight = 0;
    if (os::GetSurfaceDesc(source, &objectWidth, &objectHeight) != os::DD_OK) return;
    const effects::RowRange columns = OnSource(left, sw, width, objectWidth);
    const effects::RowRange rows = OnSource(top, sh, height, objectHeight);
    if (columns.first >= columns.end || rows.first >= rows.end) return;
    const int l = static_cast<int>(columns.first), t = static_cast<int>(rows.first);
    const int r = static_cast<int>(columns.end), b = static_cast<int>(rows.end);
    const int px = effects::Saturate(int64_t{x} + l), py = effects::Saturate(int64_t{y} + t);
    if (keyed)
        DrawObject(px, py, kBufferSprite, l, t, r, b);
    else
        DrawObjectOpaque(px, py, kBufferSprite, l, t, r, b);
}

// DrawMirror's copy on one pixel type. Destination pixel (X, Y) of the whole rectangle drawn at
// (x0, y0) shows the mirrored picture there, so that a clipped mirror shows the part of the
// mirrored picture that lies inside the clip rectangle; source pixels outside the object are
// not drawn.
template <class Pixel>
void MirrorPixels(const effects::LockedSurface& s, const effects::LockedSurface& d, int type,
                  int64_t x0, int64_t y0, int64_t left, int64_t top, int64_t w, int64_t h,
                  int64_t cx, int64_t cy, int64_t cw, int64_t ch) {
    const bool flipX = type & 1, flipY = type & 2;
    // Source column of destination column X: left + (X - x0), or left + w - 1 - (X - x0).
    auto sourceColumn = [&](int64_t X) { return flipX ? left + w - 1 - (X - x0) : left + X - x0; };
    auto sourceRow = [&](int64_t Y) { return flipY ? top + h - 1 - (Y - y0) : top + Y - y0; };
    // The destination columns whose source column lies on the object.
    int64_t firstX = cx, endX = cx + cw;
    {
        const int64_t a = flipX ? x0 + left + w - 1 - (s.width - 1) : x0 - left;
        const int64_t b = flipX ? x0 + left + w - 1 : x0 - left + s.width - 1;
        firstX = std::max(firstX, a);
        endX = std::min(endX, b + 1);
    }
    for (int64_t Y = cy; Y < cy + ch; ++Y) {
        const int64_t sy = sourceRow(Y);
        if (sy < 0 || sy >= s.height) continue;
        const Pixel* srow = s.Row<Pixel>(static_cast<int>(sy));
        Pixel* drow = d.Row<Pixel>(static_cast<int>(Y));
        for (int64_t X = firstX; X < endX; ++X) {
            const Pixel p = srow[sourceColumn(X)];
            if (p != 0) drow[X] = p;
        }
    }
}

}  // namespace

void DrawStretch(int x, int y, int object, int left, int top, int right, int bottom, int width,
                 int height) {
    Stretch(x, y, object, left, top, right, bottom, width, height, true);
}

void DrawStretchOpaque(int x, int y, int object, int left, int top, int right, int bottom,
                       int width, int height) {
    Stretch(x, y, object, left, top, right, bottom, width, height, false);
}

int DrawMirror(int x, int y, int type, int object, int left, int top, int right, int bottom) {
    // Only the four types exist; any other draws nothing.
    if (type < 0 || type > 3) return 1;
    effects::Placement place;
    if (!effects::ClipToDrawArea(x, y, left, top, right, bottom, &place)) return 1;
    return effects::WithLockedPair(
        draw.backBuffer, object,
        [&](const effects::LockedSurface& s, const effects::LockedSurface& d) {
            int ax = 0, ay = 0, aw = 0, ah = 0;
            if (!effects::CutToSurface(d, place.x, place.y, place.width, place.height, &ax, &ay,
                                       &aw, &ah))
                return;
            const int64_t w = int64_t{right} - left, h = int64_t{bottom} - top;
            if (d.bytesPerPixel == 2)
                MirrorPixels<uint16_t>(s, d, type, x, y, left, top, w, h, ax, ay, aw, ah);
            else
                MirrorPixels<uint32_t>(s, d, type, x, y, left, top, w, h, ax, ay, aw, ah);
        });
}

}  // namespace elDraw
