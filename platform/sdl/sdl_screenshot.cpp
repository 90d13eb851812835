// F12's picture. The frame is taken as it is presented, straight from the back buffer, so it is
// the picture the window shows at the engine's own size whatever the window's scale; a 16-bit
// frame is widened as the window widens it. Writing the PNG delays the frame it is taken in by a
// few milliseconds.
#include "platform/sdl/sdl_screenshot.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/output_files.h"
#include "platform/screenshot.h"
#include "platform/sdl/pixel_convert.h"
#include "platform/shared/surface.h"

namespace os::sdl {
namespace {

bool gAsked = false;

}  // namespace

void AskForScreenshot() {
    gAsked = true;
}

void TakeAskedScreenshot(const Surface& source, const Rect& srcRect) {
    if (!gAsked) return;
    gAsked = false;
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> frame(static_cast<size_t>(w) * h);
    const uint8_t* from = source.Row(srcRect.top) + srcRect.left * source.bytesPerPixel;
    if (source.bytesPerPixel == 2) {
        convert::Widen565(reinterpret_cast<uint8_t*>(frame.data()), w * 4, from, source.pitch, w,
                          h);
    } else {
        for (int y = 0; y < h; ++y)
            std::memcpy(frame.data() + static_cast<size_t>(y) * w,
                        from + static_cast<intptr_t>(y) * source.pitch, static_cast<size_t>(w) * 4);
        for (uint32_t& p : frame) p &= 0xFFFFFF;
    }
    int error = 0;
    const std::string path =
        SaveScreenshot(w, h, frame.data(), static_cast<size_t>(w), std::time(nullptr), &error);
    if (!path.empty())
        std::fprintf(stderr, "screenshot saved: %s\n", path.c_str());
    else
        std::fprintf(stderr, "screenshot not saved: %s\n",
                     error ? OutputErrorText(error).c_str() : "no pictures folder or home folder");
}

}  // namespace os::sdl
