// The frame that every software effect shares, and the pixel helpers they use.
//
// An effect blit combines a rectangle of a sprite object with a target surface (the back buffer)
// pixel by pixel. The frame does everything but the pixels:
//   1. clips the drawn area as DrawObject does (right and bottom from the unclipped position,
//      then left and top), and returns 1 when nothing is left;
//   2. locks the object's surface, then the target, both whole (0 when either cannot be locked;
//      the first is unlocked again when the second fails);
//   3. cuts the area to both surfaces, so that no member ever reads or writes outside either;
//   4. hands the area to the member's body, then unlocks the object and the target; returns 1.
//
// A member is one call:
//
//   int DrawSomething(int x, int y, int param, int object, int left, int top, int right,
//                     int bottom) {
//       return effects::Blit(backBuffer, x, y, object, left, top, right, bottom,
//                            [&](const effects::BlitArea& a) {
//           for (int j = 0; j < a.height; ++j) {
//               const uint16_t* s = a.SourceRow<uint16_t>(j);  // at (left, top + j)
//               uint16_t* d = a.TargetRow<uint16_t>(j);        // at (x, y + j)
//               ...                                            // a.width pixels each
//           }
//       });
//   }
//
// a.bytesPerPixel (2 or 4) says which pixel type the rows hold. Members that read the source
// outside the drawn rectangle (rotation, displacement) use a.source, the whole locked object,
// and must check their own indices against a.source.width and a.source.height.
//
// Filters that work on the target alone lock it with LockSurface and cut their rectangle with
// CutToSurface.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/draw/el_draw.h"

namespace elDraw::effects {

// Surfaces are at most this many pixels wide (the platform refuses larger ones); row buffers of
// the effects have this size.
constexpr int kMaxRow = 16384;

// A surface locked whole.
struct LockedSurface {
    uint8_t* bits = nullptr;
    int pitch = 0;  // bytes per row
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;  // 2 or 4

    template <class Pixel>
    Pixel* Row(int y) const {
        return reinterpret_cast<Pixel*>(bits + static_cast<intptr_t>(y) * pitch);
    }
};

// The drawn area after clipping: width × height pixels from (left, top) of the source to (x, y)
// of the target, inside both.
struct BlitArea {
    LockedSurface source, target;
    int x = 0, y = 0, left = 0, top = 0, width = 0, height = 0;
    int bytesPerPixel = 0;

    template <class Pixel>
    const Pixel* SourceRow(int j) const {
        return source.Row<Pixel>(top + j) + left;
    }
    template <class Pixel>
    Pixel* TargetRow(int j) const {
        return target.Row<Pixel>(y + j) + x;
    }
};

// Locks the whole surface, waiting while it is busy. False when it cannot be locked, or when its
// pixels are neither 16 nor 32 bits.
bool LockSurface(os::Surface* surface, LockedSurface* out);
void UnlockSurface(os::Surface* surface);

// The surface of a sprite object, nullptr for numbers outside the table.
os::Surface* ObjectSurface(int object);

// Where a blit draws from and to before it is cut to the surfaces, in 64 bits so that no
// position or size overflows.
struct Placement {
    int64_t x, y, left, top, width, height;
};

// DrawObject's clipping against the clip rectangle. False when nothing is to be drawn (the
// rectangle came out negative); an empty rectangle is still "drawn".
bool ClipToDrawArea(int x, int y, int left, int top, int right, int bottom, Placement* p);

// Cuts the placement so that the source part lies inside area->source and the target part
// inside area->target, moving both corners together, into the area. False when nothing is left.
bool CutToSurfaces(const Placement& p, BlitArea* area);

// Cuts the rectangle (x, y, w, h) to the surface; w and h of any size. False when empty.
bool CutToSurface(const LockedSurface& s, int64_t x, int64_t y, int64_t w, int64_t h, int* cx,
                  int* cy, int* cw, int* ch);

// The shared frame (see the top of this file).
template <class Body>
int Blit(os::Surface* target, int x, int y, int object, int left, int top, int right, int bottom,
         Body&& body) {
    Placement place;
    if (!ClipToDrawArea(x, y, left, top, right, bottom, &place)) return 1;
    BlitArea a;
    os::Surface* sourceSurface = ObjectSurface(object);
    if (!LockSurface(sourceSurface, &a.source)) return 0;
    if (!LockSurface(target, &a.target) || a.target.bytesPerPixel != a.source.bytesPerPixel) {
        if (a.target.bits) UnlockSurface(target);
        UnlockSurface(sourceSurface);
        return 0;
    }
    a.bytesPerPixel = a.source.bytesPerPixel;
    if (CutToSurfaces(place, &a)) body(static_cast<const BlitArea&>(a));
    UnlockSurface(sourceSurface);
    UnlockSurface(target);
    return 1;
}

// Makes sure the 16-bit colour tables (on a 16-bit surface) or the random table exist.
void EnsureComponentTables();
void EnsureRandomTable();

// True when the faster paths may run: effectReference is 0 and the display has the layout they
// are written for: 5-6-5 with tables that agree with their arithmetic, or X8R8G8B8.
bool FastPaths(int bytesPerPixel);

// A 5-bit level or amount shown on 8-bit components: the bits repeated, as a 5-bit component
// is widened for display (0 → 0, 31 → 255).
constexpr int Widen5(int v) {
    return (v << 3) | (v >> 2);
}

constexpr int ClampLevel(int v) {
    return v < 0 ? 0 : (v > 31 ? 31 : v);
}

// A component computed in floating point, truncated toward zero and kept within 0 … max
// (also for NaN, which becomes 0).
inline int TruncComponent(float v, int max) {
    if (!(v > 0.0f)) return 0;
    const float m = static_cast<float>(max);
    return static_cast<int>(v < m ? v : m);
}

// The 5-bit components of a 16-bit pixel, through the pixel-to-components table.
inline const uint8_t* Components5(uint16_t p) {
    return tables.pixelToComponents[p];
}
inline uint16_t Join5(int r, int g, int b) {
    const PixelFormatDescription& f = draw.pixelFormat;
    return static_cast<uint16_t>((r << f.shift5[0]) | (g << f.shift5[1]) | (b << f.shift5[2]));
}

}  // namespace elDraw::effects
