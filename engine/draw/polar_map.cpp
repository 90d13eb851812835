// The polar map: MakePolarMap gives every pixel of a W x H area a texture column from its angle
// about a centre and a texture row from a depth formula, once; DrawPolarMap then draws a texture
// through the table with scroll offsets, two table reads and one copy a pixel (a tunnel or a
// vortex when the offsets change from frame to frame).
//
// Decisions: texture sizes outside 1 … 32767 (a stored entry holds 16 bits), negative map sizes
// and distance or depth kinds outside their lists are refused, leaving the map as it was; a map
// larger than the table keeps the rows that fit; where the distance or the depth formula's
// divisor is 0, the row stored is 0. DrawPolarMap writes only inside the back buffer (it does not
// take the clip rectangle) and reads only inside the texture: a texture smaller than the sizes the
// map was made for repeats its last column and row.
#include "engine/draw/effect_fast.h"
#include "engine/draw/effect_support.h"

namespace elDraw {

namespace {

int64_t FloorMod(int64_t a, int64_t n) {
    const int64_t m = a % n;
    return m < 0 ? m + n : m;
}

// trunc of a double that may be anything, as a remainder of n (0 for NaN and infinities).
int64_t TruncMod(double v, int64_t n) {
    if (!std::isfinite(v)) return 0;
    if (std::fabs(v) >= 9.0e15) v = std::fmod(v, static_cast<double>(n));
    return FloorMod(static_cast<int64_t>(v), n);
}

// The texel offsets of n entries: (u + su) and (v + sv), each brought below the texture size by
// one subtraction (both parts lie below it), and held to the texture's surface, so that even a
// table changed by hand reads inside the texture.
EFFECT_KERNEL void TexelOffsets(const int16_t (*entry)[2], int n, int32_t su, int32_t sv,
                                int32_t tw, int32_t th, uint32_t lastColumn, uint32_t lastRow,
                                int32_t pitch, int32_t* out) {
    for (int j = 0; j < n; ++j) {
        int32_t u = entry[j][0] + su, v = entry[j][1] + sv;
        u = u >= tw ? u - tw : u;
        v = v >= th ? v - th : v;
        const uint32_t cu = std::min(static_cast<uint32_t>(u), lastColumn);
        const uint32_t cv = std::min(static_cast<uint32_t>(v), lastRow);
        out[j] = static_cast<int32_t>(cv) * pitch + static_cast<int32_t>(cu);
    }
}

template <class Pixel>
void DrawThroughMap(const effects::LockedSurface& texture, const effects::LockedSurface& target,
                    int64_t x, int64_t y, int64_t du, int64_t dv) {
    const int64_t tw = draw.polarTextureWidth, th = draw.polarTextureHeight;
    const int64_t W = draw.polarMapWidth;
    const int64_t j0 = std::max<int64_t>(0, -x), j1 = std::min<int64_t>(W, target.width - x);
    const int64_t i0 = std::max<int64_t>(0, -y),
                  i1 = std::min<int64_t>(draw.polarMapHeight, target.height - y);
    const int32_t su = static_cast<int32_t>(FloorMod(du, tw)),
                  sv = static_cast<int32_t>(FloorMod(dv, th));
    const int32_t pitch = texture.pitch / static_cast<int32_t>(sizeof(Pixel));
    const Pixel* texels = texture.Row<Pixel>(0);
    constexpr int64_t kChunk = 512;
    int32_t offsets[kChunk];
    for (int64_t i = i0; i < i1; ++i) {
        const int16_t(*entry)[2] = tables.polarMap + i * W;
        Pixel* d = target.Row<Pixel>(static_cast<int>(y + i)) + x;
        for (int64_t j = j0; j < j1; j += kChunk) {
            const int n = static_cast<int>(std::min(kChunk, j1 - j));
            TexelOffsets(entry + j, n, su, sv, static_cast<int32_t>(tw), static_cast<int32_t>(th),
                         static_cast<uint32_t>(texture.width - 1),
                         static_cast<uint32_t>(texture.height - 1), pitch, offsets);
            for (int k = 0; k < n; ++k) d[j + k] = texels[offsets[k]];
        }
    }
}

}  // namespace

void MakePolarMap(int textureWidth, int textureHeight, int width, int height, int cx, int cy,
                  int divisor, int motion, int distanceKind, int depthKind) {
    if (textureWidth < 1 || textureWidth > 32767 || textureHeight < 1 || textureHeight > 32767 ||
        width < 0 || height < 0 || distanceKind < 0 || distanceKind > 6 || depthKind < 0 ||
        depthKind > 5)
        return;
    const int64_t tw = textureWidth, th = textureHeight, W = width, H = height;
    const int64_t rows = W > 0 ? std::min<int64_t>(H, kPolarMapEntries / W) : 0;
    draw.polarTextureWidth = textureWidth;
    draw.polarTextureHeight = textureHeight;
    draw.polarMapWidth = width;
    draw.polarMapHeight = static_cast<int32_t>(rows);

    int64_t centreX = cx == -1 ? W / 2 : cx, centreY = cy == -1 ? H / 2 : cy;
    if (divisor == -1) divisor = 8;
    if (divisor < 2) divisor = 2;
    if (motion == 1) centreY = H;
    if (motion == 3) centreX = W;
    if (motion == 4) centreX = 0;
    const double base = static_cast<double>(th) / (2.0 * std::tan(M_PI / divisor / 2.0));

    for (int64_t i = 0; i < rows; ++i) {
        if (motion == 1) centreY -= 1;
        if (motion == 2) centreX = W;
        if (motion == 3 && centreX > 0) centreX -= 1;
        if (motion == 4 && centreX < W) centreX += 1;
        for (int64_t j = 0; j < W; ++j) {
            if (motion == 2) centreX -= 1;
            const double dx = static_cast<double>(j - centreX),
                         dy = static_cast<double>(i - centreY);
            const double ax = std::fabs(dx), ay = std::fabs(dy);
            float distance = 0;
            switch (distanceKind) {
                case 0:
                    distance = static_cast<float>(std::sqrt(dx * dx + dy * dy));
                    break;
                case 1:
                    distance = static_cast<float>(std::max(ax, ay));
                    break;
                case 2:
                    distance = static_cast<float>((ax + ay) / 2.0);
                    break;
                case 3:
                    distance = static_cast<float>(std::min(ax, ay));
                    break;
                case 4:
                    distance = static_cast<float>(ax);
                    break;
                case 5:
                    distance = static_cast<float>(ay);
                    break;
                default:
                    distance = static_cast<float>(centreX);
                    break;
            }
            double divider = 1.0;
            switch (depthKind) {
                case 0:
                    divider = 32.0;
                    break;
                case 1:
                    divider = (ay + 1.0) / 10.0;
                    break;
                case 2:
                    divider = (ax + 1.0) / 10.0;
                    break;
                case 3:
                    divider = std::max(ax, ay);
                    break;
                case 4:
                    divider = (ax + ay) / 2.0;
                    break;
                default:
                    divider = std::min(ax, ay);
                    break;
            }
            const double u = std::atan2(dy, dx) * static_cast<double>(tw) / effects::kTwoPi;
            int64_t v = 0;
            if (distance != 0.0f && divider != 0.0) {
                const float depth = std::fabs(static_cast<float>(base / divider));
                const double corner = std::sqrt(static_cast<double>(centreX) * centreX +
                                                static_cast<double>(centreY) * centreY);
                v = TruncMod(static_cast<double>(depth) * (corner - distance) / distance, th);
            }
            int16_t* entry = tables.polarMap[i * W + j];
            entry[0] = static_cast<int16_t>(TruncMod(u, tw));
            entry[1] = static_cast<int16_t>(v);
        }
    }
}

int DrawPolarMap(int x, int y, int du, int dv, int object) {
    return effects::WithLockedPair(
        draw.backBuffer, object,
        [&](const effects::LockedSurface& texture, const effects::LockedSurface& target) {
            if (draw.polarMapWidth <= 0 || draw.polarMapHeight <= 0 ||
                draw.polarTextureWidth <= 0 || draw.polarTextureHeight <= 0)
                return;
            if (target.bytesPerPixel == 2)
                DrawThroughMap<uint16_t>(texture, target, x, y, du, dv);
            else
                DrawThroughMap<uint32_t>(texture, target, x, y, du, dv);
        });
}

}  // namespace elDraw
