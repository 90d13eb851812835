// Glow rays: from every non-black pixel of a sprite, rays in up to eight directions, each adding
// the pixel's dimmed colour to the back buffer and fading by one 5-bit step per pixel; optionally
// the sprite itself is drawn as well.
//
// The plain loop adds every ray pixel to the back buffer as it goes. The faster one (5-6-5
// pixels) uses that capped additions of non-negative amounts add up to the same capped sum in any
// order: it sums each place's light first and adds it to the place once at the end. A place where
// the sprite itself is drawn starts its sum again there, as the drawn pixel replaces what the
// rays had added before.
//
// Decisions: rays stop at the back buffer's edges as well as at the clip rectangle's; shifts are
// held to 0 … 31. On the 32-bit display the components are 8-bit: the step is 8 (one 5-bit step
// shown in 8 bits), the random dimming 0, 8 or 16, and the cap 255.
#include <memory>

#include "engine/draw/effect_support.h"

namespace elDraw {

namespace {

constexpr int kSteps = 31;

struct Direction {
    uint16_t bit;
    int dx, dy, offsetY;  // the pixel reached at step k: (px + dx k, py + dy k + offsetY)
};
// In the order the rays are sent.
constexpr Direction kDirections[8] = {
    {0x40, 0, -1, -1}, {0x20, -1, -1, -1}, {0x80, 1, -1, -1}, {0x02, 0, 1, 1},
    {0x01, -1, 1, 1},  {0x04, 1, 1, 1},    {0x08, -1, 0, 0},  {0x10, 1, 0, 0},
};

// Where rays may land: the clip rectangle within the back buffer.
struct Bounds {
    int64_t left, top, right, bottom;
    bool Contains(int64_t X, int64_t Y) const {
        return X >= left && X < right && Y >= top && Y < bottom;
    }
};

// The glow's random dimming for the next sprite pixel.
int NextRandom() {
    effects::EnsureRandomTable();
    int position = draw.glowRandomPosition;
    if (position < 0 || position >= 10000) position = 0;
    const int t = tables.randomTable[position];
    draw.glowRandomPosition = position + 1 < 10000 ? position + 1 : 0;
    return t;
}

int Shifted(int component, int shift) {
    return component >> std::clamp(shift, 0, 31);
}

// The rays' light of one sprite pixel: components c (already shifted and dimmed), how many
// steps light anything, and the light of each step, each component less `step` per pixel.
struct Ray {
    int length = 0;
    int light[kSteps][3];
};

void MakeRay(const int c[3], int step, Ray* ray) {
    int v[3] = {c[0], c[1], c[2]};
    ray->length = 0;
    for (int k = 0; k < kSteps; ++k) {
        for (int& x : v) x = x > step ? x - step : 0;
        if (v[0] == 0 && v[1] == 0 && v[2] == 0) break;
        for (int i = 0; i < 3; ++i) ray->light[k][i] = v[i];
        ray->length = k + 1;
    }
}

// The plain loop on either pixel type: split, dim, and add ray pixel by ray pixel.
template <class Pixel, class Split, class Join>
void PlainGlow(const effects::BlitArea& a, const Bounds& bounds, const int shift[3],
               uint16_t directions, int drawSprite, int step, int cap, int dimming, Split&& split,
               Join&& join) {
    Ray ray;
    for (int j = 0; j < a.height; ++j) {
        const Pixel* s = a.SourceRow<Pixel>(j);
        for (int i = 0; i < a.width; ++i) {
            if (s[i] == 0) continue;
            const int64_t px = int64_t{a.x} + i, py = int64_t{a.y} + j;
            if (drawSprite) a.target.Row<Pixel>(static_cast<int>(py))[px] = s[i];
            int c[3];
            split(s[i], c);
            const int t = NextRandom() * dimming;
            for (int n = 0; n < 3; ++n) c[n] = std::max(Shifted(c[n], shift[n]) - t, 0);
            MakeRay(c, step, &ray);
            for (int k = 0; k < ray.length; ++k)
                for (const Direction& d : kDirections) {
                    if (!(directions & d.bit)) continue;
                    const int64_t X = px + d.dx * k, Y = py + d.dy * k + d.offsetY;
                    if (!bounds.Contains(X, Y)) continue;
                    Pixel& p = a.target.Row<Pixel>(static_cast<int>(Y))[X];
                    int e[3];
                    split(p, e);
                    for (int n = 0; n < 3; ++n) e[n] = std::min(e[n] + ray.light[k][n], cap);
                    p = join(e);
                }
        }
    }
}

// The summed light of the faster loop: the place's three sums in 16-bit fields of one word (a
// place gathers at most 8 × 31 rays of at most 31, so no field overflows into the next).
// The sums (8 MiB) are in the working storage.
constexpr int64_t kGlowPlaces = int64_t{1} << 20;

// A 5-bit component c at step k of its ray: c - k - 1, or 0 once it has faded.
struct FadedTable {
    uint64_t v[32][kSteps];
    constexpr FadedTable() : v() {
        for (int c = 0; c < 32; ++c)
            for (int k = 0; k < kSteps; ++k) v[c][k] = c - k - 1 > 0 ? c - k - 1 : 0;
    }
};
constexpr FadedTable kFadedTable;
constexpr const uint64_t (&kFaded)[32][kSteps] = kFadedTable.v;

// The steps 0 … n - 1 of direction d from (px, py) that stay within the bounds: they are the
// first ones, as a ray that leaves the rectangle does not come back.
int64_t StepsInside(const Direction& d, int64_t px, int64_t py, const Bounds& b, int64_t n) {
    auto limit = [&](int64_t start, int64_t delta, int64_t low, int64_t high) {
        if (start < low || start >= high) return int64_t{0};
        if (delta > 0) return high - start;
        if (delta < 0) return start - low + 1;
        return n;
    };
    n = std::min(n, limit(px, d.dx, b.left, b.right));
    return std::min(n, limit(py + d.offsetY, d.dy, b.top, b.bottom));
}

// The faster loop on 5-6-5 pixels; false (nothing done) when the places the rays can reach do not
// fit the light buffer.
bool SummedGlow(const effects::BlitArea& a, const Bounds& bounds, const int shift[3],
                uint16_t directions, int drawSprite) {
    const Bounds region{std::max<int64_t>(bounds.left, int64_t{a.x} - (kSteps - 1)),
                        std::max<int64_t>(bounds.top, int64_t{a.y} - kSteps),
                        std::min<int64_t>(bounds.right, int64_t{a.x} + a.width + (kSteps - 1)),
                        std::min<int64_t>(bounds.bottom, int64_t{a.y} + a.height + kSteps)};
    const int64_t rw = region.right - region.left, rh = region.bottom - region.top;
    if (rw <= 0 || rh <= 0 || rw * rh > kGlowPlaces) return false;
    uint64_t* const gathered = tables.working.Take<uint64_t>(kGlowPlaces);
    std::fill(gathered, gathered + rw * rh, 0);
    auto place = [&](int64_t X, int64_t Y) { return (Y - region.top) * rw + (X - region.left); };
    uint64_t light[kSteps];
    for (int j = 0; j < a.height; ++j) {
        const uint16_t* s = a.SourceRow<uint16_t>(j);
        for (int i = 0; i < a.width; ++i) {
            const uint16_t p = s[i];
            if (p == 0) continue;
            const int64_t px = int64_t{a.x} + i, py = int64_t{a.y} + j;
            if (drawSprite) {
                a.target.Row<uint16_t>(static_cast<int>(py))[px] = p;
                gathered[place(px, py)] = 0;
            }
            const int t = NextRandom();
            const int c[3] = {std::max(Shifted(p >> 11, shift[0]) - t, 0),
                              std::max(Shifted((p >> 6) & 31, shift[1]) - t, 0),
                              std::max(Shifted(p & 31, shift[2]) - t, 0)};
            // Each component fades by one a step; the ray lights as long as the brightest does.
            const int brightest = std::max({c[0], c[1], c[2]});
            const int length = std::min(brightest - 1, kSteps);
            if (length <= 0) continue;
            const uint64_t *fr = kFaded[c[0]], *fg = kFaded[c[1]], *fb = kFaded[c[2]];
            for (int k = 0; k < length; ++k) light[k] = fr[k] | fg[k] << 16 | fb[k] << 32;
            for (const Direction& d : kDirections) {
                if (!(directions & d.bit)) continue;
                const int64_t n = StepsInside(d, px, py, bounds, length);
                if (n <= 0) continue;
                uint64_t* at = gathered + place(px, py + d.offsetY);
                const int64_t stride = d.dy * rw + d.dx;
                for (int64_t k = 0; k < n; ++k) at[k * stride] += light[k];
            }
        }
    }
    for (int64_t Y = region.top; Y < region.bottom; ++Y) {
        uint16_t* row = a.target.Row<uint16_t>(static_cast<int>(Y));
        const uint64_t* sums = gathered + place(region.left, Y);
        for (int64_t X = region.left; X < region.right; ++X) {
            const uint64_t l = sums[X - region.left];
            if (l == 0) continue;
            const uint16_t p = row[X];
            const int r = std::min<int>((p >> 11) + static_cast<int>(l & 0xFFFF), 31);
            const int g = std::min<int>(((p >> 6) & 31) + static_cast<int>((l >> 16) & 0xFFFF), 31);
            const int b = std::min<int>((p & 31) + static_cast<int>((l >> 32) & 0xFFFF), 31);
            row[X] = static_cast<uint16_t>(r << 11 | g << 6 | b);
        }
    }
    return true;
}

}  // namespace

int DrawGlow(int x, int y, int redShift, int greenShift, int blueShift, uint16_t directions,
             int drawSprite, int object, int left, int top, uint16_t right, uint16_t bottom) {
    effects::Placement place;
    if (!effects::ClipToDrawArea(x, y, left, top, right, bottom, &place) || place.width <= 0 ||
        place.height <= 0)
        return 1;
    const int shift[3] = {redShift, greenShift, blueShift};
    return effects::WithLockedPair(
        draw.backBuffer, object,
        [&](const effects::LockedSurface& source, const effects::LockedSurface& target) {
            effects::BlitArea a;
            a.source = source;
            a.target = target;
            a.bytesPerPixel = source.bytesPerPixel;
            if (!effects::CutToSurfaces(place, &a)) return;
            const Bounds bounds{std::max<int64_t>(draw.clipRect.left, 0),
                                std::max<int64_t>(draw.clipRect.top, 0),
                                std::min<int64_t>(draw.clipRect.right, target.width),
                                std::min<int64_t>(draw.clipRect.bottom, target.height)};
            const PixelFormatDescription& f = draw.pixelFormat;
            if (a.bytesPerPixel == 4) {
                PlainGlow<uint32_t>(
                    a, bounds, shift, directions, drawSprite, effects::Widen5(1), 255,
                    effects::Widen5(1),
                    [&](uint32_t p, int c[3]) {
                        for (int n = 0; n < 3; ++n)
                            c[n] = static_cast<int>((p >> f.shift[n]) & 255);
                    },
                    [&](const int c[3]) {
                        return static_cast<uint32_t>(c[0]) << f.shift[0] |
                               static_cast<uint32_t>(c[1]) << f.shift[1] |
                               static_cast<uint32_t>(c[2]) << f.shift[2];
                    });
                return;
            }
            if (effects::FastPaths(2) && SummedGlow(a, bounds, shift, directions, drawSprite))
                return;
            effects::EnsureComponentTables();
            PlainGlow<uint16_t>(
                a, bounds, shift, directions, drawSprite, 1, 31, 1,
                [](uint16_t p, int c[3]) {
                    const uint8_t* q = effects::Components5(p);
                    c[0] = q[0];
                    c[1] = q[1];
                    c[2] = q[2];
                },
                [](const int c[3]) { return effects::Join5(c[0], c[1], c[2]); });
        });
}

}  // namespace elDraw
