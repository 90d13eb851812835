// The rotation blits' common set-up and their two ways of computing the pixels: the plain loop
// over every destination pixel of the clipped area, and the faster one of the same result.
#pragma once
#include <cstdint>

#include "engine/draw/effect_support.h"

namespace elDraw::effects {

enum class RotationKind { Plain, Tile, Zoom, ZoomTile, Tint };

// Everything a call fixes before its pixels. Destination pixel (i, j) of the rectangle samples
// the source where u = u0 - j s + i c and v = v0 + j c + i s put it (the sine table's fixed
// point, 360 to a pixel).
struct Rotation {
    RotationKind kind = RotationKind::Plain;
    int64_t dl = 0, dt = 0, dw = 0, dh = 0;  // destination rectangle
    int64_t sl = 0, st = 0, sw = 0, sh = 0;  // source rectangle
    int64_t s = 0, c = 0;                    // sine and cosine of the angle, times 360
    int64_t u0 = 0, v0 = 0;                  // u and v at destination pixel (0, 0)
    int64_t cx = 0, cy = 0;                  // the centring offsets
    float zx = 1, dzx = 0, zy = 1, dzy = 0;  // zoom of p and q, and their growth per row
    float k[3] = {1, 1, 1};                  // the tint's factors
    // The destination pixels that may change: i0 <= i < i1, j0 <= j < j1 (inside the clip
    // rectangle and the back buffer).
    int64_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    // The source positions that lie on the object: pLo <= p < pHi, qLo <= q < qHi.
    int64_t pLo = 0, pHi = 0, qLo = 0, qHi = 0;
};

// The zoom of row j0 of a Tint call: z with dz added j0 times, as the rows before it would have
// added it. Stops adding once the sum no longer changes.
float ZoomAtRow(float z, float dz, int64_t rows);

// Source position (p, q) of the sampling point (u, v) under zooms (zx, zy); false when it lies
// outside the source rectangle (the untiled kinds) or when a zoom is 0.
inline bool SourceAt(const Rotation& r, int64_t u, int64_t v, float zx, float zy, int64_t* p,
                     int64_t* q) {
    const int64_t a = u / 360 - r.cx, b = v / 360 - r.cy;
    switch (r.kind) {
        case RotationKind::Plain:
            *p = a;
            *q = b;
            break;
        case RotationKind::Tile:
            *p = (a < 0 ? -a : a) % r.sw;
            *q = (b < 0 ? -b : b) % r.sh;
            return true;
        case RotationKind::Zoom:
            *p = TruncBounded(static_cast<float>(a) / zx);
            *q = TruncBounded(static_cast<float>(b) / zy);
            break;
        case RotationKind::ZoomTile:
        case RotationKind::Tint: {
            const int64_t x = TruncBounded(static_cast<float>(a) / zx);
            const int64_t y = TruncBounded(static_cast<float>(b) / zy);
            *p = (x < 0 ? -x : x) % r.sw;
            *q = (y < 0 ? -y : y) % r.sh;
            return true;
        }
    }
    return *p >= 0 && *p < r.sw && *q >= 0 && *q < r.sh;
}

// The tinted texel: each component times its factor, truncated and held to the component's
// range (5-bit components through the tables on 16 bits, 8-bit ones on 32).
uint16_t Tint16(uint16_t texel, const float k[3]);
uint32_t Tint32(uint32_t texel, const float k[3]);

void RotatePlain(const Rotation& r, const LockedSurface& source, const LockedSurface& target);
void RotateFast(const Rotation& r, const LockedSurface& source, const LockedSurface& target);

}  // namespace elDraw::effects
