// Keyed scaled copies and GDI's stretch from one drawing context to another.
#include "platform/shared/scaled_blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi.h"
#include "platform/shared/blit.h"
#include "platform/shared/surface.h"

namespace os {

namespace blit {

namespace {

template <class Pixel>
void ScaleKeyedRows(uint8_t* dst, int dstPitch, int dw, int dh, const uint8_t* src, int srcPitch,
                    int sw, int sh, Pixel key) {
    for (int y = 0; y < dh; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * sh / dh);
        const Pixel* srow =
            reinterpret_cast<const Pixel*>(src + static_cast<intptr_t>(sy) * srcPitch);
        Pixel* drow = reinterpret_cast<Pixel*>(dst + static_cast<intptr_t>(y) * dstPitch);
        for (int x = 0; x < dw; ++x) {
            const Pixel p = srow[static_cast<int64_t>(x) * sw / dw];
            if (p != key) drow[x] = p;
        }
    }
}

}  // namespace

void ScaleKeyed(uint8_t* dst, int dstPitch, int dw, int dh, const uint8_t* src, int srcPitch,
                int sw, int sh, int bytesPerPixel, uint32_t key) {
    if (bytesPerPixel == 2)
        ScaleKeyedRows<uint16_t>(dst, dstPitch, dw, dh, src, srcPitch, sw, sh,
                                 static_cast<uint16_t>(key));
    else
        ScaleKeyedRows<uint32_t>(dst, dstPitch, dw, dh, src, srcPitch, sw, sh, key);
}

}  // namespace blit

bool StretchBlt(DeviceContext* dc, int x, int y, int width, int height, DeviceContext* from,
                int srcX, int srcY, int srcWidth, int srcHeight) {
    if (!dc || !from || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return false;
    Surface* d = dc->surface;
    const Surface* s = from->surface;
    if (!d || !s || d->bytesPerPixel != s->bytesPerPixel) return false;
    const int bpp = d->bytesPerPixel;
    // Within one surface the source is read whole before anything is written.
    std::vector<uint8_t> staged;
    const uint8_t* pixels = s->pixels;
    int pitch = s->pitch;
    if (s == d) {
        staged.assign(s->pixels, s->pixels + static_cast<size_t>(s->pitch) * s->height);
        pixels = staged.data();
    }
    // Destination pixel (x + i, y + j) takes source pixel (srcX + i*sw/w, srcY + j*sh/h); pixels
    // outside either surface are skipped, and only the rows and columns on the destination are
    // visited.
    const int64_t i0 = std::max<int64_t>(0, -int64_t{x}), j0 = std::max<int64_t>(0, -int64_t{y});
    const int64_t i1 = std::min<int64_t>(width, int64_t{d->width} - x);
    const int64_t j1 = std::min<int64_t>(height, int64_t{d->height} - y);
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t sy = srcY + j * srcHeight / height;
        if (sy < 0 || sy >= s->height) continue;
        uint8_t* drow = d->Row(static_cast<int>(y + j));
        const uint8_t* srow = pixels + static_cast<intptr_t>(sy) * pitch;
        for (int64_t i = i0; i < i1; ++i) {
            const int64_t sx = srcX + i * srcWidth / width;
            if (sx < 0 || sx >= s->width) continue;
            std::memcpy(drow + (x + i) * bpp, srow + sx * bpp, bpp);
        }
    }
    return true;
}

}  // namespace os
