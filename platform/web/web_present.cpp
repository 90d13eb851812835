// Presenting: the back buffer converted into the canvas's RGBA pixels and put on it, once per
// frame, as far as it differs from the frame before (a frame that changes nothing costs the
// comparison only, and the browser paints nothing anew); the display's refresh is the browser's
// next animation frame.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

#include "platform/shared/backend.h"
#include "platform/shared/surface.h"
#include "platform/web/web_state.h"

namespace os {
namespace web {
namespace {

// The whole frame's pixels, and the part [left, right) × [top, bottom) of them that changed.
EM_JS(void, PutFrame,
      (const uint8_t* rgba, int width, int height, int x, int y, int left, int top, int right,
       int bottom),
      {
          Module.milterraPage.putFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width,
                                       height, x, y, left, top, right, bottom);
      });

// clang-format off
EM_ASYNC_JS(void, NextAnimationFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});
// clang-format on

// `count` pixels of a row into RGBA; 5 and 6 bits widened to 8 by repeating their top bits, as
// the desktop shows them.
void ToRgba(const uint8_t* row, int bytesPerPixel, int count, uint8_t* to) {
    if (bytesPerPixel == 2) {
        for (int x = 0; x < count; ++x) {
            uint16_t p;
            std::memcpy(&p, row + x * 2, 2);
            const uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
            to[x * 4] = static_cast<uint8_t>(r << 3 | r >> 2);
            to[x * 4 + 1] = static_cast<uint8_t>(g << 2 | g >> 4);
            to[x * 4 + 2] = static_cast<uint8_t>(b << 3 | b >> 2);
            to[x * 4 + 3] = 255;
        }
    } else {
        for (int x = 0; x < count; ++x) {
            to[x * 4] = row[x * 4 + 2];
            to[x * 4 + 1] = row[x * 4 + 1];
            to[x * 4 + 2] = row[x * 4];
            to[x * 4 + 3] = 255;
        }
    }
}

// Converts what changed since the frame the canvas shows and puts it there.
void PutChanges(const Surface& source, const Rect& src, int x, int y) {
    const int w = src.right - src.left, h = src.bottom - src.top, bpp = source.bytesPerPixel;
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    if (gState.rgba.size() != bytes || x != gState.shownX || y != gState.shownY) {
        gState.rgba.assign(bytes, 0);
        gState.shown.Forget();
    }
    gState.shownX = x;
    gState.shownY = y;
    auto& changes = gState.rowChanges;
    if (changes.size() < static_cast<size_t>(h)) changes.resize(static_cast<size_t>(h));
    const uint8_t* from = source.Row(src.top) + src.left * bpp;
    gState.shown.Update(from, source.pitch, w, h, bpp, changes.data());
    int left = w, right = 0, top = h, bottom = 0;
    for (int row = 0; row < h; ++row) {
        const RowChange c = changes[row];
        if (c.left == c.right) continue;
        ToRgba(from + static_cast<intptr_t>(row) * source.pitch + c.left * bpp, bpp,
               c.right - c.left, gState.rgba.data() + (static_cast<size_t>(row) * w + c.left) * 4);
        left = std::min(left, c.left);
        right = std::max(right, c.right);
        top = std::min(top, row);
        bottom = row + 1;
    }
    PutFrame(gState.rgba.data(), w, h, x, y, left, top, right, bottom);
}

}  // namespace
}  // namespace web

namespace backend {

using web::gState;

void Present(const Surface& source, const Rect& srcRect, const Rect& dstRect) {
    const double start = emscripten_get_now();
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    if (w > 0 && h > 0 && gState.window)
        web::PutChanges(source, srcRect, dstRect.left - gState.client.left,
                        dstRect.top - gState.client.top);
    const double end = emscripten_get_now();
    gState.presentMs = end - start;
    gState.frameMs = end - gState.frameStartMs;
    web::FeedSound();
    ++gState.presents;
    if (gState.presentHook) gState.presentHook();
}

void WaitVerticalBlank() {
    web::NextAnimationFrame();
}

// The canvas is the whole display the page has: the mode is its size; the page shows it as large
// as the browser allows.
bool EnterFullscreenMode(int, int, int) {
    return true;
}
void LeaveFullscreenMode() {}

}  // namespace backend
}  // namespace os
