// Presenting the back buffer in the window, on the path chosen when the window was made
// (sdl_present_path.cpp): either converted straight into the window's own surface, which SDL
// shows through the X server's shared memory (only the rows and columns that changed since the
// last frame are converted and sent), or through one streaming texture of a hardware renderer.
// No vertical sync on either: the engine paces its own frames.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/sdl/pixel_convert.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_state.h"
#include "platform/shared/backend.h"
#include "platform/shared/surface.h"
#include "platform/system.h"

namespace os::sdl {

void ConvertRows(uint8_t* to, int toPitch, Uint32 toFormat, const Surface& source,
                 const uint8_t* from, int width, int rows, convert::Stores stores) {
    const bool wide = source.bytesPerPixel == 4;
    if (toFormat == SDL_PIXELFORMAT_RGB888 && !wide) {
        convert::Widen565(to, toPitch, from, source.pitch, width, rows, stores);
    } else if ((toFormat == SDL_PIXELFORMAT_RGB888 && wide) ||
               (toFormat == SDL_PIXELFORMAT_RGB565 && !wide)) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(to + static_cast<intptr_t>(y) * toPitch,
                        from + static_cast<intptr_t>(y) * source.pitch,
                        static_cast<size_t>(width) * source.bytesPerPixel);
    } else {
        SDL_ConvertPixels(width, rows, wide ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565, from,
                          source.pitch, toFormat, to, toPitch);
    }
}

}  // namespace os::sdl

namespace os::backend {

using sdl::ConvertRows;
using sdl::gState;

namespace {

bool EnsureTexture(int width, int height, int bytesPerPixel) {
    if (!gState.renderer) return false;
    if (gState.texture && gState.textureWidth == width && gState.textureHeight == height &&
        gState.textureBytesPerPixel == bytesPerPixel)
        return true;
    if (gState.texture) SDL_DestroyTexture(gState.texture);
    // 16-bit frames are widened on the way into the texture, rather than by the renderer.
    gState.texture = SDL_CreateTexture(gState.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
    gState.textureWidth = width;
    gState.textureHeight = height;
    gState.textureBytesPerPixel = bytesPerPixel;
    return gState.texture != nullptr;
}

// The part of the window the frame covers at scale 1, in window pixels: windowed where the engine
// asks (its destination is in screen coordinates), in full screen centred.
SDL_Rect FrameArea(const Rect& dstRect, int width, int height, int outWidth, int outHeight) {
    if (gState.fullscreen)
        return SDL_Rect{(outWidth - width) / 2, (outHeight - height) / 2, width, height};
    const auto relative = [](int64_t at) {
        return static_cast<int>(std::clamp<int64_t>(at, INT32_MIN / 2, INT32_MAX / 2));
    };
    return SDL_Rect{relative(int64_t{dstRect.left} - gState.client.left),
                    relative(int64_t{dstRect.top} - gState.client.top), width, height};
}

// Where the frame's top-left lies in the client area: where the engine asks, windowed; the
// picture fills the fitted placement in full screen.
void FrameOrigin(const Rect& dstRect, int* x, int* y) {
    const auto relative = [](int64_t at) {
        return static_cast<int>(std::clamp<int64_t>(at, INT32_MIN / 4, INT32_MAX / 4));
    };
    *x = gState.fullscreen ? 0 : relative(int64_t{dstRect.left} - gState.client.left);
    *y = gState.fullscreen ? 0 : relative(int64_t{dstRect.top} - gState.client.top);
}

// Rows are grouped in bands of this many for the rectangles sent to the X server: a few
// rectangles, each not much larger than what changed in its rows.
constexpr int kBandRows = 16;
// Changed spans at least this wide are streamed into the window's memory, which the X server
// reads next: measured cheaper for whole frames than writing through the caches.
constexpr int kStreamedWidth = 256;

void PresentToSurface(const Surface& source, const Rect& srcRect, const Rect& dstRect) {
    SDL_Surface* out = SDL_GetWindowSurface(gState.window);
    if (!out) return;
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    const place::Placement placement = sdl::PlacementFor(w, h, out->w, out->h);
    gState.placement = sdl::PlacementFor(gState.client.right - gState.client.left,
                                         gState.client.bottom - gState.client.top, out->w, out->h);
    // A new surface (the window was made or resized) has no borders drawn yet.
    const bool whole = out != gState.shownSurface || out->w != gState.shownWidth ||
                       out->h != gState.shownHeight || gState.surfaceStale;
    if (whole) {
        SDL_FillRect(out, nullptr, 0);
        gState.shownSurface = out;
        gState.shownWidth = out->w;
        gState.shownHeight = out->h;
        gState.surfaceStale = false;
    }
    if (!place::Identity(placement)) {
        int frameX = 0, frameY = 0;
        FrameOrigin(dstRect, &frameX, &frameY);
        const place::Placement& was = gState.shownPlacement;
        if (whole || srcRect.left != gState.shownSource.left ||
            srcRect.top != gState.shownSource.top || frameX != gState.shownArea.x ||
            frameY != gState.shownArea.y || placement.x != was.x || placement.y != was.y ||
            placement.width != was.width || placement.height != was.height ||
            gState.shownArea.w >= 0)
            gState.shownFrame.Forget();
        // A negative width marks the area as the scaled path's, so that the next present at
        // scale 1 starts afresh.
        gState.shownArea = SDL_Rect{frameX, frameY, -1, -1};
        gState.shownSource = srcRect;
        gState.shownPlacement = placement;
        sdl::PresentScaledToSurface(out, whole, source, srcRect, frameX, frameY, placement);
        return;
    }
    const SDL_Rect area = FrameArea(dstRect, w, h, out->w, out->h);
    const bool moved = area.x != gState.shownArea.x || area.y != gState.shownArea.y ||
                       area.w != gState.shownArea.w || area.h != gState.shownArea.h ||
                       srcRect.left != gState.shownSource.left ||
                       srcRect.top != gState.shownSource.top;
    if (whole || moved) gState.shownFrame.Forget();
    gState.shownArea = area;
    gState.shownSource = srcRect;
    // Only what lies inside the window is written; the rest of the frame is cut off (in 64 bits,
    // so that no position wraps around into the window).
    const int left = static_cast<int>(std::clamp<int64_t>(area.x, 0, out->w));
    const int top = static_cast<int>(std::clamp<int64_t>(area.y, 0, out->h));
    const int right = static_cast<int>(std::clamp<int64_t>(int64_t{area.x} + area.w, 0, out->w));
    const int bottom = static_cast<int>(std::clamp<int64_t>(int64_t{area.y} + area.h, 0, out->h));
    if (right <= left || bottom <= top) {
        if (whole) SDL_UpdateWindowSurface(gState.window);
        return;
    }
    const int rows = bottom - top, bpp = source.bytesPerPixel;
    const uint8_t* from =
        source.Row(srcRect.top + (top - area.y)) + (srcRect.left + (left - area.x)) * bpp;
    uint8_t* to = static_cast<uint8_t*>(out->pixels) + static_cast<intptr_t>(top) * out->pitch +
                  left * out->format->BytesPerPixel;
    auto& changes = gState.rowChanges;
    if (changes.size() < static_cast<size_t>(rows)) changes.resize(static_cast<size_t>(rows));
    gState.shownFrame.Update(from, source.pitch, right - left, rows, bpp, changes.data());
    auto& rects = gState.changedRects;
    rects.clear();
    for (int band = 0; band < rows; band += kBandRows) {
        int first = -1, last = -1, l = right - left, r = 0;
        for (int y = band; y < std::min(band + kBandRows, rows); ++y) {
            const RowChange c = changes[y];
            if (c.left == c.right) continue;
            ConvertRows(
                to + static_cast<intptr_t>(y) * out->pitch + c.left * out->format->BytesPerPixel,
                out->pitch, out->format->format, source,
                from + static_cast<intptr_t>(y) * source.pitch + c.left * bpp, c.right - c.left, 1,
                c.right - c.left >= kStreamedWidth ? convert::Stores::Streamed
                                                   : convert::Stores::Cached);
            if (first < 0) first = y;
            last = y;
            l = std::min(l, c.left);
            r = std::max(r, c.right);
        }
        if (first >= 0) rects.push_back(SDL_Rect{left + l, top + first, r - l, last - first + 1});
    }
    if (whole)
        SDL_UpdateWindowSurface(gState.window);
    else if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(gState.window, rects.data(), static_cast<int>(rects.size()));
}

void PresentToTexture(const Surface& source, const Rect& srcRect, const Rect& dstRect) {
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    if (!EnsureTexture(w, h, source.bytesPerPixel)) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(gState.texture, nullptr, &pixels, &pitch) != 0) return;
    ConvertRows(static_cast<uint8_t*>(pixels), pitch, SDL_PIXELFORMAT_RGB888, source,
                source.Row(srcRect.top) + srcRect.left * source.bytesPerPixel, w, h);
    SDL_UnlockTexture(gState.texture);
    int outWidth = w, outHeight = h;
    SDL_GetRendererOutputSize(gState.renderer, &outWidth, &outHeight);
    const place::Placement placement = sdl::PlacementFor(w, h, outWidth, outHeight);
    gState.placement =
        sdl::PlacementFor(gState.client.right - gState.client.left,
                          gState.client.bottom - gState.client.top, outWidth, outHeight);
    int frameX = 0, frameY = 0;
    FrameOrigin(dstRect, &frameX, &frameY);
    const auto at = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    const int64_t left = place::WindowX(placement, frameX);
    const int64_t top = place::WindowY(placement, frameY);
    const SDL_Rect to{at(left), at(top), at(place::WindowX(placement, int64_t{frameX} + w) - left),
                      at(place::WindowY(placement, int64_t{frameY} + h) - top)};
    SDL_RenderClear(gState.renderer);
    SDL_RenderCopy(gState.renderer, gState.texture, nullptr, &to);
    SDL_RenderPresent(gState.renderer);
}

}  // namespace

void Present(const Surface& source, const Rect& srcRect, const Rect& dstRect) {
    sdl::TakeAskedScreenshot(source, srcRect);
    if (!gState.window) return;
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    if (w <= 0 || h <= 0) return;
    if (gState.presentPath == sdl::PresentPath::Texture)
        PresentToTexture(source, srcRect, dstRect);
    else
        PresentToSurface(source, srcRect, dstRect);
}

void WaitVerticalBlank() {
    int hz = 60;
    SDL_DisplayMode mode;
    if (gState.window && SDL_GetWindowDisplayMode(gState.window, &mode) == 0 &&
        mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    // Without access to the display's beam, wait for the next period boundary of its refresh.
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t period = 1000000000LL / hz;
    const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const int64_t wait = period - ns % period;
    timespec t{static_cast<time_t>(wait / 1000000000LL), static_cast<long>(wait % 1000000000LL)};
    ::nanosleep(&t, nullptr);
}

bool EnterFullscreenMode(int width, int height, int bitsPerPixel) {
    if (!gState.window || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    SDL_DisplayMode want{bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888,
                         width, height, 0, nullptr};
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(0, &want, &closest) && closest.w == width &&
        closest.h == height) {
        SDL_SetWindowDisplayMode(gState.window, &closest);
        if (SDL_SetWindowFullscreen(gState.window, SDL_WINDOW_FULLSCREEN) == 0) {
            gState.fullscreen = true;
            sdl::UpdatePlacement();
            return true;
        }
    }
    // No such mode: fill the screen. Either path shows the picture as large as the screen
    // allows with its aspect kept, between black bars.
    if (SDL_SetWindowFullscreen(gState.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    if (gState.presentPath == sdl::PresentPath::Texture &&
        !EnsureTexture(width, height, bitsPerPixel / 8))
        return false;
    gState.fullscreen = true;
    sdl::UpdatePlacement();
    return true;
}

void LeaveFullscreenMode() {
    if (!gState.window || !gState.fullscreen) return;
    SDL_SetWindowFullscreen(gState.window, 0);
    gState.fullscreen = false;
    sdl::UpdatePlacement();
}

}  // namespace os::backend
