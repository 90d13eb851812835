// The smear (a sprite whose columns or rows beyond a split line repeat that line toward a screen
// edge) and the displacement (back-buffer pixels moved up by the sprite's red).
//
// Decisions: a smear direction other than 0 … 3 draws nothing; colours that would come from
// outside the object are not written (nor filled); the fills of directions 1 and 3 reach the
// screen's edge but not past the back buffer. On the 32-bit display the displacement takes the
// top five bits of the 8-bit red: the red is a distance in rows, the same on either display.
#include "engine/draw/effect_support.h"

namespace elDraw {

namespace {

// DrawSmear's pixels. S(i, j) is the object's pixel at (left + i, top + j), the corner of the
// drawn area after clipping; the area is (x, y, w, h) on the back buffer.
template <class Pixel>
void SmearPixels(const effects::LockedSurface& source, const effects::LockedSurface& target,
                 int direction, int64_t split, int64_t x, int64_t y, int64_t left, int64_t top,
                 int64_t w, int64_t h) {
    auto onObject = [&](int64_t i, int64_t j) {
        return left + i >= 0 && left + i < source.width && top + j >= 0 && top + j < source.height;
    };
    auto S = [&](int64_t i, int64_t j) {
        return source.Row<Pixel>(static_cast<int>(top + j))[left + i];
    };
    // Only the part of the area on the back buffer is written.
    const int64_t i0 = std::max<int64_t>(0, -x), i1 = std::min<int64_t>(w, target.width - x);
    const int64_t j0 = std::max<int64_t>(0, -y), j1 = std::min<int64_t>(h, target.height - y);
    auto D = [&](int64_t X, int64_t Y) -> Pixel& {
        return target.Row<Pixel>(static_cast<int>(Y))[X];
    };
    if (direction == 3) {
        // Above the sprite, every row of its columns shows the split row.
        const int64_t rows = std::min<int64_t>(y, target.height);
        for (int64_t i = i0; i < i1; ++i) {
            if (!onObject(i, split)) continue;
            const Pixel c = S(i, split);
            for (int64_t Y = 0; Y < rows; ++Y) D(x + i, Y) = c;
        }
    }
    for (int64_t j = j0; j < j1; ++j) {
        for (int64_t i = i0; i < i1; ++i) {
            int64_t si = i, sj = j;
            switch (direction) {
                case 0:
                    si = std::min(i, split);
                    break;
                case 1:
                    si = std::max(i, split);
                    break;
                case 2:
                    sj = std::min(j, split);
                    break;
                default:
                    sj = std::max(j, split);
                    break;
            }
            if (!onObject(si, sj)) continue;
            const Pixel c = S(si, sj);
            if (c != 0) D(x + i, y + j) = c;
        }
        if (direction == 1 && onObject(split, j)) {
            // Left of the sprite, the row shows its split column's colour.
            const Pixel c = S(split, j);
            const int64_t columns = std::min<int64_t>(x, target.width);
            for (int64_t X = 0; X < columns; ++X) D(X, y + j) = c;
        }
    }
}

}  // namespace

int DrawSmear(int x, int y, int direction, uint16_t split, int object, int left, int top, int right,
              int bottom) {
    if (direction < 0 || direction > 3) return 1;
    int64_t r = right, b = bottom;
    if (direction == 0) r = int64_t{draw.screenWidth} - left;
    if (direction == 2) b = int64_t{draw.screenHeight} - top;
    effects::Placement p;
    if (!effects::ClipToDrawArea(x, y, left, top, effects::Saturate(r), effects::Saturate(b), &p))
        return 1;
    return effects::WithLockedPair(
        draw.backBuffer, object,
        [&](const effects::LockedSurface& source, const effects::LockedSurface& target) {
            if (target.bytesPerPixel == 2)
                SmearPixels<uint16_t>(source, target, direction, split, p.x, p.y, p.left, p.top,
                                      p.width, p.height);
            else
                SmearPixels<uint32_t>(source, target, direction, split, p.x, p.y, p.left, p.top,
                                      p.width, p.height);
        });
}

int DrawDisplace(int x, int y, float level, int object, int left, int top, int right, int bottom) {
    const int64_t k = effects::TruncBounded(31.0f - level * 31.0f);
    return effects::Blit(
        draw.backBuffer, x, y, object, left, top, right, bottom, [&](const effects::BlitArea& a) {
            const PixelFormatDescription& f = draw.pixelFormat;
            auto rows = [&](auto pixel, auto red) {
                using Pixel = decltype(pixel);
                const int64_t pitch = a.target.pitch / static_cast<int64_t>(sizeof(Pixel));
                for (int j = 0; j < a.height; ++j) {
                    const Pixel* s = a.SourceRow<Pixel>(j);
                    Pixel* d = a.TargetRow<Pixel>(j);
                    const int64_t below = a.height - j;
                    for (int i = 0; i < a.width; ++i) {
                        if (s[i] == 0) continue;
                        int64_t shift = red(s[i]) - k;
                        if (shift < 0 || shift >= below) shift = 0;
                        d[i] = d[shift * pitch + i];
                    }
                }
            };
            if (a.bytesPerPixel == 4) {
                rows(uint32_t{}, [&](uint32_t p) {
                    return static_cast<int64_t>(((p >> f.shift[0]) & 255) >> 3);
                });
            } else if (effects::FastPaths(2)) {
                rows(uint16_t{}, [](uint16_t p) { return static_cast<int64_t>(p >> 11); });
            } else {
                effects::EnsureComponentTables();
                rows(uint16_t{}, [](uint16_t p) {
                    return static_cast<int64_t>(tables.pixelToComponents[p][0]);
                });
            }
        });
}

}  // namespace elDraw
