// Frames larger in the window than in the back buffer: the player's integer window scale (or the
// largest whole scale a larger window holds, centred), or the full screen filled with the frame's
// aspect kept. Each window pixel takes the nearest frame
// pixel. On the window surface, only the frame rows that changed since the last present are
// converted (once each) and spread over the window rows and columns that show them; the mouse
// and the cursor's confinement are mapped through the same placement.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/sdl/sdl_state.h"

namespace os::sdl {
namespace {

// Rows are grouped in bands of this many frame rows for the rectangles sent to the X server.
constexpr int kBandRows = 16;

int Clamp(int64_t v, int low, int high) {
    return static_cast<int>(std::clamp<int64_t>(v, low, high));
}

// Window columns [from, to) of `row` take converted pixels of `converted` by the column table
// (whose entries are frame columns, `first` being converted pixel 0).
void Spread(uint8_t* row, int from, int to, const int* columns, int first, const uint8_t* converted,
            int bytesPerPixel) {
    switch (bytesPerPixel) {
        case 4: {
            auto* d = reinterpret_cast<uint32_t*>(row);
            const auto* s = reinterpret_cast<const uint32_t*>(converted);
            for (int x = from; x < to; ++x) d[x] = s[columns[x] - first];
            break;
        }
        case 2: {
            auto* d = reinterpret_cast<uint16_t*>(row);
            const auto* s = reinterpret_cast<const uint16_t*>(converted);
            for (int x = from; x < to; ++x) d[x] = s[columns[x] - first];
            break;
        }
        default:
            for (int x = from; x < to; ++x)
                std::memcpy(row + static_cast<intptr_t>(x) * bytesPerPixel,
                            converted + static_cast<intptr_t>(columns[x] - first) * bytesPerPixel,
                            static_cast<size_t>(bytesPerPixel));
    }
}

}  // namespace

place::Placement PlacementFor(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (gState.fullscreen) return place::Fitted(frameWidth, frameHeight, windowWidth, windowHeight);
    return place::InWindow(frameWidth, frameHeight, gState.client.right - gState.client.left,
                           gState.client.bottom - gState.client.top, windowWidth, windowHeight);
}

void UpdatePlacement() {
    if (!gState.window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(gState.window, &w, &h);
    gState.placement = PlacementFor(gState.client.right - gState.client.left,
                                    gState.client.bottom - gState.client.top, w, h);
}

void WindowToClient(int* x, int* y) {
    *x = place::FrameX(gState.placement, *x);
    *y = place::FrameY(gState.placement, *y);
}

void ClientToWindow(int* x, int* y) {
    *x = Clamp(place::WindowX(gState.placement, *x), INT32_MIN / 2, INT32_MAX / 2);
    *y = Clamp(place::WindowY(gState.placement, *y), INT32_MIN / 2, INT32_MAX / 2);
}

void PresentScaledToSurface(SDL_Surface* out, bool whole, const Surface& source,
                            const Rect& srcRect, int frameX, int frameY,
                            const place::Placement& p) {
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    // The window pixels the frame covers, cut to the window (in 64 bits: nothing wraps around).
    const int left = Clamp(place::WindowX(p, frameX), 0, out->w);
    const int right = Clamp(place::WindowX(p, int64_t{frameX} + w), 0, out->w);
    const int top = Clamp(place::WindowY(p, frameY), 0, out->h);
    const int bottom = Clamp(place::WindowY(p, int64_t{frameY} + h), 0, out->h);
    if (right <= left || bottom <= top) {
        if (whole) SDL_UpdateWindowSurface(gState.window);
        return;
    }
    // The frame pixels those window pixels show.
    const int sx0 = std::clamp(place::FrameX(p, left) - frameX, 0, w);
    const int sx1 = std::clamp(place::FrameX(p, right - 1) - frameX + 1, sx0, w);
    const int sy0 = std::clamp(place::FrameY(p, top) - frameY, 0, h);
    const int sy1 = std::clamp(place::FrameY(p, bottom - 1) - frameY + 1, sy0, h);
    const int cols = sx1 - sx0, rows = sy1 - sy0, bpp = source.bytesPerPixel;
    if (cols <= 0 || rows <= 0) return;
    const int outBpp = out->format->BytesPerPixel;
    const uint8_t* from = source.Row(srcRect.top + sy0) + (srcRect.left + sx0) * bpp;

    auto& changes = gState.rowChanges;
    if (changes.size() < static_cast<size_t>(rows)) changes.resize(static_cast<size_t>(rows));
    gState.shownFrame.Update(from, source.pitch, cols, rows, bpp, changes.data());
    // Each window column's frame column, counted from sx0.
    auto& columns = gState.columnSources;
    columns.resize(static_cast<size_t>(out->w));
    for (int x = left; x < right; ++x)
        columns[static_cast<size_t>(x)] =
            std::clamp(place::FrameX(p, x) - frameX - sx0, 0, cols - 1);
    auto& converted = gState.convertedRow;
    converted.resize(static_cast<size_t>(cols) * static_cast<size_t>(outBpp));

    auto& rects = gState.changedRects;
    rects.clear();
    uint8_t* pixels = static_cast<uint8_t*>(out->pixels);
    for (int band = 0; band < rows; band += kBandRows) {
        int first = -1, last = -1, l = right, r = left;
        for (int y = band; y < std::min(band + kBandRows, rows); ++y) {
            const RowChange c = changes[y];
            if (c.left == c.right) continue;
            const int wl =
                std::max(left, Clamp(place::WindowX(p, int64_t{frameX} + sx0 + c.left), 0, out->w));
            const int wr = std::min(
                right, Clamp(place::WindowX(p, int64_t{frameX} + sx0 + c.right), 0, out->w));
            const int yl =
                std::max(top, Clamp(place::WindowY(p, int64_t{frameY} + sy0 + y), 0, out->h));
            const int yr = std::min(
                bottom, Clamp(place::WindowY(p, int64_t{frameY} + sy0 + y + 1), 0, out->h));
            if (wl >= wr || yl >= yr) continue;
            ConvertRows(converted.data(), 0, out->format->format, source,
                        from + static_cast<intptr_t>(y) * source.pitch + c.left * bpp,
                        c.right - c.left, 1, convert::Stores::Cached);
            uint8_t* row = pixels + static_cast<intptr_t>(yl) * out->pitch;
            Spread(row, wl, wr, columns.data(), c.left, converted.data(), outBpp);
            for (int yy = yl + 1; yy < yr; ++yy)
                std::memcpy(pixels + static_cast<intptr_t>(yy) * out->pitch +
                                static_cast<intptr_t>(wl) * outBpp,
                            row + static_cast<intptr_t>(wl) * outBpp,
                            static_cast<size_t>(wr - wl) * static_cast<size_t>(outBpp));
            if (first < 0) first = yl;
            last = yr;
            l = std::min(l, wl);
            r = std::max(r, wr);
        }
        if (first >= 0) rects.push_back(SDL_Rect{l, first, r - l, last - first});
    }
    if (whole)
        SDL_UpdateWindowSurface(gState.window);
    else if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(gState.window, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace os::sdl
