// The screen filters written out pixel by pixel, as one template over the way components are
// taken: through the colour tables on 16-bit pixels (the reference the fast paths must match) or
// as 8-bit components on the 32-bit display, where 5-bit amounts (a decay of 1, the noise) are
// widened as a 5-bit component is shown.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/draw/effect_frame.h"

namespace elDraw::filters {

// A rectangle already cut to the surface.
struct Area {
    int x, y, w, h;
};

// The components of a 16-bit pixel through the pixel-to-components table (5-bit values).
struct Table16 {
    using Pixel = uint16_t;
    static constexpr int kMax = 31;
    static void Split(Pixel p, int c[3]) {
        const uint8_t* t = effects::Components5(p);
        c[0] = t[0];
        c[1] = t[1];
        c[2] = t[2];
    }
    static Pixel Join(const int c[3]) { return effects::Join5(c[0], c[1], c[2]); }
    static int Amount(int fiveBit) { return fiveBit; }
};

// 8-bit components of a 32-bit pixel.
struct Wide32 {
    using Pixel = uint32_t;
    static constexpr int kMax = 255;
    static void Split(Pixel p, int c[3]) {
        for (int k = 0; k < 3; ++k) c[k] = static_cast<int>((p >> draw.pixelFormat.shift[k]) & 255);
    }
    static Pixel Join(const int c[3]) {
        return (static_cast<uint32_t>(c[0]) << draw.pixelFormat.shift[0]) |
               (static_cast<uint32_t>(c[1]) << draw.pixelFormat.shift[1]) |
               (static_cast<uint32_t>(c[2]) << draw.pixelFormat.shift[2]);
    }
    static int Amount(int fiveBit) { return effects::Widen5(fiveBit < 31 ? fiveBit : 31); }
};

// The next entry of the random table a filter reads; after entry 9999 the walk goes on from
// rand() % 1000.
inline int TakeRandom(FilterWalk& walk) {
    const int v = tables.randomTable[walk.position];
    if (++walk.position > 9999) walk.position = std::rand() % 1000;
    return v;
}

template <class M>
typename M::Pixel& At(const effects::LockedSurface& s, int x, int y) {
    return s.Row<typename M::Pixel>(y)[x];
}

// The average of the four neighbours of (c, r); decay[k] non-zero lowers component k by one
// step when it is above 0 (nullptr: no decay).
template <class M>
typename M::Pixel Average4(const effects::LockedSurface& s, int c, int r, const int* decay) {
    int a[3], b[3], u[3], d[3], out[3];
    M::Split(At<M>(s, c - 1, r), a);
    M::Split(At<M>(s, c + 1, r), b);
    M::Split(At<M>(s, c, r - 1), u);
    M::Split(At<M>(s, c, r + 1), d);
    for (int k = 0; k < 3; ++k) {
        out[k] = (a[k] + b[k] + u[k] + d[k]) >> 2;
        if (decay && decay[k] && out[k] > 0) {
            out[k] -= M::Amount(1);
            if (out[k] < 0) out[k] = 0;
        }
    }
    return M::Join(out);
}

// The rising blur: rows y + 2 … y + h - 1 each write the row above them (the area's rows must
// have a row below them inside the surface).
template <class M>
void RiseBlur(const effects::LockedSurface& s, Area a, FilterWalk& walk, const int* decay) {
    for (int r = a.y + 2; r <= a.y + a.h - 1; ++r)
        for (int c = a.x + 1; c <= a.x + a.w - 2; ++c) {
            ++walk.run;
            if (walk.run < tables.randomTable[walk.position]) {
                At<M>(s, c, r - 1) = Average4<M>(s, c, r, decay);
            } else {
                At<M>(s, c, r - 1) = At<M>(s, c, r);
                walk.run = 0;
                TakeRandom(walk);
            }
        }
}

template <class M>
void Smooth(const effects::LockedSurface& s, Area a, const int* decay) {
    for (int r = a.y + 1; r <= a.y + a.h - 2; ++r)
        for (int c = a.x + 1; c <= a.x + a.w - 2; ++c) At<M>(s, c, r) = Average4<M>(s, c, r, decay);
}

// flags nullptr: every component.
template <class M>
void Noise(const effects::LockedSurface& s, Area a, FilterWalk& walk, int shift, const int* flags) {
    for (int r = a.y; r < a.y + a.h; ++r)
        for (int c = a.x; c < a.x + a.w; ++c) {
            int v = TakeRandom(walk);
            if (shift) v <<= shift;
            const int amount = M::Amount(v < 31 ? v : 31);
            int k3[3];
            M::Split(At<M>(s, c, r), k3);
            for (int k = 0; k < 3; ++k)
                if (!flags || flags[k]) {
                    k3[k] += amount;
                    if (k3[k] > M::kMax) k3[k] = M::kMax;
                }
            At<M>(s, c, r) = M::Join(k3);
        }
}

// The mosaic's offsets from its centre: the square about the circle, cut where it would leave
// the surface. 64 bits, so that no position or radius overflows.
struct MosaicBox {
    int64_t W, H, X, Y, R, left, top, right, bottom;
};
inline MosaicBox MosaicBounds(const effects::LockedSurface& s, int x, int y, int radius) {
    MosaicBox b{s.width,          s.height,         x,      y,     radius,
                -int64_t{radius}, -int64_t{radius}, radius, radius};
    if (b.X + b.left < 0) b.left = -b.X;
    if (b.Y + b.top < 0) b.top = -b.Y;
    if (b.X + b.right >= b.W) b.right = b.W - b.X;
    if (b.Y + b.bottom >= b.H) b.bottom = b.H - b.Y;
    return b;
}

// The mosaic inside the circle, pixel by pixel with the square root.
template <class Pixel>
void MosaicCircle(const effects::LockedSurface& s, int x, int y, int radius, int size) {
    const auto [W, H, X, Y, R, left, top, right, bottom] = MosaicBounds(s, x, y, radius);
    for (int64_t v = top; v < bottom; v += size)
        for (int64_t u = left; u < right; u += size) {
            const Pixel colour = s.Row<Pixel>(static_cast<int>(Y + v))[X + u];
            int64_t bw = size, bh = size;
            if (X + u + bw >= W) bw = W - X - u;
            if (Y + v + bh >= H) bh = H - Y - v;
            for (int64_t n = 0; n < bh; ++n) {
                Pixel* row = s.Row<Pixel>(static_cast<int>(Y + v + n));
                const double dy = static_cast<double>(v + n);
                for (int64_t c = u; c < u + bw; ++c) {
                    const double dx = static_cast<double>(c);
                    if (static_cast<int64_t>(std::sqrt(dx * dx + dy * dy)) < R) row[X + c] = colour;
                }
            }
        }
}

}  // namespace elDraw::filters
