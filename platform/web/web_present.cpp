// Presenting: the back buffer converted into the canvas's RGBA pixels and put on it, once per
// frame; the display's refresh is the browser's next animation frame.
#include <emscripten/emscripten.h>

#include <cstring>

#include "platform/common/backend.h"
#include "platform/common/surface.h"
#include "platform/web/web_state.h"

namespace os {
namespace web {
namespace {

EM_JS(void, PutFrame, (const uint8_t* rgba, int width, int height, int x, int y), {
    Module.milterraPage.putFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, x,
                                 y);
});

// clang-format off
EM_ASYNC_JS(void, NextAnimationFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});
// clang-format on

// 5 and 6 bits widened to 8 by repeating their top bits, as the desktop shows them.
void ToRgba(const Surface& source, const Rect& src, uint8_t* out) {
    const int w = src.right - src.left, h = src.bottom - src.top;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = source.Row(src.top + y) + src.left * source.bytesPerPixel;
        uint8_t* to = out + static_cast<size_t>(y) * w * 4;
        if (source.bytesPerPixel == 2) {
            for (int x = 0; x < w; ++x) {
                uint16_t p;
                std::memcpy(&p, row + x * 2, 2);
                const uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
                to[x * 4] = static_cast<uint8_t>(r << 3 | r >> 2);
                to[x * 4 + 1] = static_cast<uint8_t>(g << 2 | g >> 4);
                to[x * 4 + 2] = static_cast<uint8_t>(b << 3 | b >> 2);
                to[x * 4 + 3] = 255;
            }
        } else {
            for (int x = 0; x < w; ++x) {
                to[x * 4] = row[x * 4 + 2];
                to[x * 4 + 1] = row[x * 4 + 1];
                to[x * 4 + 2] = row[x * 4];
                to[x * 4 + 3] = 255;
            }
        }
    }
}

}  // namespace
}  // namespace web

namespace backend {

using web::gState;

void Present(const Surface& source, const Rect& srcRect, const Rect& dstRect) {
    const double start = emscripten_get_now();
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    if (w > 0 && h > 0 && gState.window) {
        const size_t bytes = static_cast<size_t>(w) * h * 4;
        if (gState.rgba.size() != bytes) gState.rgba.assign(bytes, 0);
        web::ToRgba(source, srcRect, gState.rgba.data());
        web::PutFrame(gState.rgba.data(), w, h, dstRect.left - gState.client.left,
                      dstRect.top - gState.client.top);
    }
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
