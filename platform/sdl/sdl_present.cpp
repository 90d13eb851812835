// Presenting the back buffer: one streaming texture in the surfaces' pixel format, copied 1:1
// into the window's client area. No vertical sync: the engine paces its own frames.
#include <SDL.h>
#include <time.h>

#include "platform/common/backend.h"
#include "platform/common/blit.h"
#include "platform/common/surface.h"
#include "platform/sdl/sdl_state.h"
#include "platform/system.h"

namespace os::backend {

using sdl::gState;

namespace {

bool EnsureTexture(int width, int height, int bytesPerPixel) {
    if (!gState.renderer) {
        gState.renderer = SDL_CreateRenderer(gState.window, -1, SDL_RENDERER_ACCELERATED);
        if (!gState.renderer)
            gState.renderer = SDL_CreateRenderer(gState.window, -1, SDL_RENDERER_SOFTWARE);
        if (!gState.renderer) return false;
    }
    if (gState.texture && gState.textureWidth == width && gState.textureHeight == height &&
        gState.textureBytesPerPixel == bytesPerPixel)
        return true;
    if (gState.texture) SDL_DestroyTexture(gState.texture);
    // 16-bit frames are widened here, in one vectorised pass, rather than by the renderer.
    const Uint32 format = SDL_PIXELFORMAT_RGB888;
    gState.texture =
        SDL_CreateTexture(gState.renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    gState.textureWidth = width;
    gState.textureHeight = height;
    gState.textureBytesPerPixel = bytesPerPixel;
    return gState.texture != nullptr;
}

}  // namespace

void Present(const Surface& source, const Rect& srcRect, const Rect& dstRect) {
    if (!gState.window) return;
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    if (w <= 0 || h <= 0 || !EnsureTexture(w, h, source.bytesPerPixel)) return;
    const uint8_t* first = source.Row(srcRect.top) + srcRect.left * source.bytesPerPixel;
    if (source.bytesPerPixel == 2) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(gState.texture, nullptr, &pixels, &pitch) != 0) return;
        blit::Widen565(static_cast<uint8_t*>(pixels), pitch, first, source.pitch, w, h);
        SDL_UnlockTexture(gState.texture);
    } else {
        SDL_UpdateTexture(gState.texture, nullptr, first, source.pitch);
    }
    // The destination is in screen coordinates; the window draws relative to its client area.
    const SDL_Rect to{dstRect.left - gState.client.left, dstRect.top - gState.client.top,
                      dstRect.right - dstRect.left, dstRect.bottom - dstRect.top};
    SDL_RenderCopy(gState.renderer, gState.texture, nullptr, &to);
    SDL_RenderPresent(gState.renderer);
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
            return true;
        }
    }
    // No such mode: fill the screen and let the renderer scale the picture.
    if (SDL_SetWindowFullscreen(gState.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    if (!EnsureTexture(width, height, bitsPerPixel / 8)) return false;
    SDL_RenderSetLogicalSize(gState.renderer, width, height);
    gState.fullscreen = true;
    return true;
}

void LeaveFullscreenMode() {
    if (!gState.window || !gState.fullscreen) return;
    SDL_SetWindowFullscreen(gState.window, 0);
    gState.fullscreen = false;
}

}  // namespace os::backend
