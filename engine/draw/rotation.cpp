// Rotation and zoom blits on the sine table's fixed point: a sprite rectangle rotated by whole
// degrees about the centres of the rectangles, optionally zoomed, tiled endlessly, and tinted
// with the zoom changing from row to row. This file sets a call up and holds the plain loop;
// rotation_fast.cpp computes the same pixels faster.
//
// Decisions: an angle outside 0 … 359 is taken modulo 360 (the table holds one turn); a zoom of
// 0 draws nothing (and divides by nothing); source positions outside the object are not drawn;
// the tint holds its products to the component's range. The sums run in 64 bits.
#include "engine/draw/rotation_paths.h"

namespace elDraw {

namespace {

using effects::Rotation;
using effects::RotationKind;

int Run(Rotation r, int angle, int dl, int dt, int dr, int db, int object, int sl, int st, int sr,
        int sb) {
    r.dl = dl;
    r.dt = dt;
    r.dw = int64_t{dr} - dl;
    r.dh = int64_t{db} - dt;
    r.sl = sl;
    r.st = st;
    r.sw = int64_t{sr} - sl;
    r.sh = int64_t{sb} - st;
    const os::Rect& clip = draw.clipRect;
    r.i0 = std::max<int64_t>(0, int64_t{clip.left} - dl);
    r.i1 = std::min<int64_t>(r.dw, int64_t{clip.right} - dl);
    r.j0 = std::max<int64_t>(0, int64_t{clip.top} - dt);
    r.j1 = std::min<int64_t>(r.dh, int64_t{clip.bottom} - dt);
    if (r.i0 >= r.i1 || r.j0 >= r.j1) return 1;
    const bool tiled = r.kind == RotationKind::Tile || r.kind == RotationKind::ZoomTile ||
                       r.kind == RotationKind::Tint;
    // A tile of no pixels has nothing to repeat (and its remainders would divide by zero).
    if (tiled && (r.sw <= 0 || r.sh <= 0)) return 1;
    if ((r.kind == RotationKind::Zoom || r.kind == RotationKind::ZoomTile) &&
        (r.zx == 0.0f || r.zy == 0.0f))
        return 1;

    const int a = ((angle % 360) + 360) % 360;
    r.s = tables.sineTable[a];
    r.c = tables.sineTable[a + 90];
    const int64_t hw = r.dw >> 1, hh = r.dh >> 1;
    r.u0 = hw * 360 + hh * r.s - hw * r.c;
    r.v0 = hh * 360 - hw * r.s - hh * r.c;
    if (r.kind == RotationKind::Zoom) {
        r.cx = (r.dw - effects::TruncBounded(static_cast<float>(r.sw) * r.zx)) >> 1;
        r.cy = (r.dh - effects::TruncBounded(static_cast<float>(r.sh) * r.zy)) >> 1;
    } else {
        r.cx = (r.dw - r.sw) >> 1;
        r.cy = (r.dh - r.sh) >> 1;
    }
    if (r.kind == RotationKind::Tint) effects::EnsureComponentTables();

    return effects::WithLockedPair(
        draw.backBuffer, object,
        [&](const effects::LockedSurface& source, const effects::LockedSurface& target) {
            r.i0 = std::max<int64_t>(r.i0, -r.dl);
            r.i1 = std::min<int64_t>(r.i1, target.width - r.dl);
            r.j0 = std::max<int64_t>(r.j0, -r.dt);
            r.j1 = std::min<int64_t>(r.j1, target.height - r.dt);
            r.pLo = std::max<int64_t>(0, -r.sl);
            r.pHi = std::min<int64_t>(r.sw, source.width - r.sl);
            r.qLo = std::max<int64_t>(0, -r.st);
            r.qHi = std::min<int64_t>(r.sh, source.height - r.st);
            if (r.i0 >= r.i1 || r.j0 >= r.j1 || r.pLo >= r.pHi || r.qLo >= r.qHi) return;
            if (draw.effectReference)
                effects::RotatePlain(r, source, target);
            else
                effects::RotateFast(r, source, target);
        });
}

template <class Pixel>
void PlainPixels(const Rotation& r, const effects::LockedSurface& source,
                 const effects::LockedSurface& target) {
    float zx = r.zx, zy = r.zy;
    if (r.kind == RotationKind::Tint) {
        zx = effects::ZoomAtRow(r.zx, r.dzx, r.j0);
        zy = effects::ZoomAtRow(r.zy, r.dzy, r.j0);
    }
    int64_t rowU = r.u0 - r.j0 * r.s, rowV = r.v0 + r.j0 * r.c;
    for (int64_t j = r.j0; j < r.j1; ++j) {
        // A row whose zoom is 0 is not drawn.
        if (r.kind != RotationKind::Tint || (zx != 0.0f && zy != 0.0f)) {
            Pixel* d = target.Row<Pixel>(static_cast<int>(r.dt + j)) + r.dl;
            int64_t u = rowU + r.i0 * r.c, v = rowV + r.i0 * r.s;
            for (int64_t i = r.i0; i < r.i1; ++i, u += r.c, v += r.s) {
                int64_t p = 0, q = 0;
                if (!effects::SourceAt(r, u, v, zx, zy, &p, &q)) continue;
                if (p < r.pLo || p >= r.pHi || q < r.qLo || q >= r.qHi) continue;
                const Pixel texel = source.Row<Pixel>(static_cast<int>(r.st + q))[r.sl + p];
                if (texel == 0) continue;
                if (r.kind != RotationKind::Tint)
                    d[i] = texel;
                else if constexpr (sizeof(Pixel) == 2)
                    d[i] = effects::Tint16(texel, r.k);
                else
                    d[i] = effects::Tint32(texel, r.k);
            }
        }
        rowU -= r.s;
        rowV += r.c;
        zx += r.dzx;
        zy += r.dzy;
    }
}

}  // namespace

namespace effects {

float ZoomAtRow(float z, float dz, int64_t rows) {
    for (int64_t n = 0; n < rows; ++n) {
        const float next = z + dz;
        if (next == z) break;  // it no longer changes (nor becomes NaN)
        z = next;
        if (z != z) break;
    }
    return z;
}

uint16_t Tint16(uint16_t texel, const float k[3]) {
    const uint8_t* c = Components5(texel);
    return Join5(TruncComponent(static_cast<float>(c[0]) * k[0], 31),
                 TruncComponent(static_cast<float>(c[1]) * k[1], 31),
                 TruncComponent(static_cast<float>(c[2]) * k[2], 31));
}

uint32_t Tint32(uint32_t texel, const float k[3]) {
    const PixelFormatDescription& f = draw.pixelFormat;
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        const int v = static_cast<int>((texel >> f.shift[i]) & 255);
        out |= static_cast<uint32_t>(TruncComponent(static_cast<float>(v) * k[i], 255))
               << f.shift[i];
    }
    return out;
}

void RotatePlain(const Rotation& r, const LockedSurface& source, const LockedSurface& target) {
    if (target.bytesPerPixel == 2)
        PlainPixels<uint16_t>(r, source, target);
    else
        PlainPixels<uint32_t>(r, source, target);
}

}  // namespace effects

int Rotate(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr, int sb) {
    Rotation r;
    r.kind = RotationKind::Plain;
    return Run(r, angle, dl, dt, dr, db, object, sl, st, sr, sb);
}

int RotateTile(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr,
               int sb) {
    Rotation r;
    r.kind = RotationKind::Tile;
    return Run(r, angle, dl, dt, dr, db, object, sl, st, sr, sb);
}

int RotateZoom(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl, int st,
               int sr, int sb) {
    Rotation r;
    r.kind = RotationKind::Zoom;
    r.zx = r.zy = zoom;
    return Run(r, angle, dl, dt, dr, db, object, sl, st, sr, sb);
}

int RotateZoomTile(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl,
                   int st, int sr, int sb) {
    Rotation r;
    r.kind = RotationKind::ZoomTile;
    r.zx = r.zy = zoom;
    return Run(r, angle, dl, dt, dr, db, object, sl, st, sr, sb);
}

int RotateZoomTint(int dl, int dt, int dr, int db, int angle, float zx, float dzx, float zy,
                   float dzy, float kr, float kg, float kb, int object, int sl, int st, int sr,
                   int sb) {
    Rotation r;
    r.kind = RotationKind::Tint;
    r.zx = zx;
    r.dzx = dzx;
    r.zy = zy;
    r.dzy = dzy;
    r.k[0] = kr;
    r.k[1] = kg;
    r.k[2] = kb;
    return Run(r, angle, dl, dt, dr, db, object, sl, st, sr, sb);
}

}  // namespace elDraw
