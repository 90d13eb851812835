// The screen filters: rising blur, smoothing, their darkening variants, the two- and four-times
// enlargement, the circular mosaic and the brightening noise, each changing a rectangle of the
// locked back buffer in place. The random walks and run counters carry over from call to call.
//
// Every rectangle is cut to the back buffer first. The rising blurs also read the row below
// their rectangle, so its bottom is raised until that row lies inside the back buffer. The
// enlargements are cut to what the Buffer sprite holds enlarged (its width and height halved, or
// quartered) and drawn at the corner of the cut rectangle; nothing a screen-sized Buffer sprite
// could show is lost by that.
#include "engine/draw/screen_filters_paths.h"

namespace elDraw {

namespace {

using effects::LockedSurface;
using filters::Area;

// Keeps a walk inside the random table whatever its fields were set to.
FilterWalk& Checked(FilterWalk& walk) {
    if (walk.position < 0 || walk.position > 9999) walk.position = 0;
    return walk;
}

// Locks the back buffer, cuts the rectangle and runs the filter; 0 when the lock fails.
template <class Filter>
int OnBackBuffer(int x, int y, unsigned w, unsigned h, int rowsBelow, Filter&& filter) {
    LockedSurface s;
    if (!effects::LockSurface(draw.backBuffer, &s)) return 0;
    Area a{};
    if (effects::CutToSurface(s, x, y, w, h, &a.x, &a.y, &a.w, &a.h)) {
        a.h = std::min(a.h, s.height - rowsBelow - a.y);
        if (a.h > 0) filter(s, a);
    }
    effects::UnlockSurface(draw.backBuffer);
    return 1;
}

int Rise(FilterWalk& walk, const int* decay, int x, int y, unsigned w, unsigned h) {
    return OnBackBuffer(x, y, w, h, 1, [&](const LockedSurface& s, Area a) {
        effects::EnsureRandomTable();
        Checked(walk);
        if (effects::FastPaths(s.bytesPerPixel))
            filters::RiseBlurFast(s, a, walk, decay);
        else if (s.bytesPerPixel == 4)
            filters::RiseBlur<filters::Wide32>(s, a, walk, decay);
        else
            filters::RiseBlur<filters::Table16>(s, a, walk, decay);
    });
}

int SmoothArea(const int* decay, int x, int y, unsigned w, unsigned h) {
    return OnBackBuffer(x, y, w, h, 0, [&](const LockedSurface& s, Area a) {
        if (effects::FastPaths(s.bytesPerPixel))
            filters::SmoothFast(s, a, decay);
        else if (s.bytesPerPixel == 4)
            filters::Smooth<filters::Wide32>(s, a, decay);
        else
            filters::Smooth<filters::Table16>(s, a, decay);
    });
}

int NoiseArea(FilterWalk& walk, const int* flags, int shift, int x, int y, unsigned w, unsigned h) {
    // Shifts beyond 5 raise every non-zero amount past 31, as 5 does; negative ones count as 0.
    shift = std::clamp(shift, 0, 5);
    return OnBackBuffer(x, y, w, h, 0, [&](const LockedSurface& s, Area a) {
        effects::EnsureRandomTable();
        Checked(walk);
        if (effects::FastPaths(s.bytesPerPixel))
            filters::NoiseFast(s, a, walk, shift, flags);
        else if (s.bytesPerPixel == 4)
            filters::Noise<filters::Wide32>(s, a, walk, shift, flags);
        else
            filters::Noise<filters::Table16>(s, a, walk, shift, flags);
    });
}

template <class Pixel>
void Enlarge(const LockedSurface& from, Area a, const LockedSurface& to, int factor, int sparse) {
    const int written = sparse ? (factor == 2 ? 1 : 2) : factor;
    for (int j = 0; j < a.h; ++j) {
        const Pixel* src = from.Row<Pixel>(a.y + j) + a.x;
        for (int n = 0; n < written; ++n) {
            Pixel* dst = to.Row<Pixel>(factor * j + n);
            for (int i = 0; i < a.w; ++i)
                for (int m = 0; m < written; ++m) dst[factor * i + m] = src[i];
        }
    }
}

int Zoom(int factor, int x, int y, unsigned w, unsigned h, int sparse) {
    os::Surface* buffer = effects::ObjectSurface(0);
    LockedSurface b, s;
    if (!effects::LockSurface(buffer, &b)) return 0;
    if (!effects::LockSurface(draw.backBuffer, &s) || s.bytesPerPixel != b.bytesPerPixel) {
        if (s.bits) effects::UnlockSurface(draw.backBuffer);
        effects::UnlockSurface(buffer);
        return 0;
    }
    Area a{};
    bool drawn = effects::CutToSurface(s, x, y, w, h, &a.x, &a.y, &a.w, &a.h);
    if (drawn) {
        a.w = std::min(a.w, b.width / factor);
        a.h = std::min(a.h, b.height / factor);
        drawn = a.w > 0 && a.h > 0;
    }
    if (drawn) {
        if (s.bytesPerPixel == 2)
            Enlarge<uint16_t>(s, a, b, factor, sparse);
        else
            Enlarge<uint32_t>(s, a, b, factor, sparse);
    }
    effects::UnlockSurface(buffer);
    effects::UnlockSurface(draw.backBuffer);
    if (drawn) DrawObjectOpaque(a.x, a.y, 0, 0, 0, factor * a.w, factor * a.h);
    return 1;
}

}  // namespace

int RiseBlur(int x, int y, unsigned w, unsigned h) {
    return Rise(draw.riseBlurWalk, nullptr, x, y, w, h);
}

int RiseBlurDecay(int red, int green, int blue, int x, int y, unsigned w, unsigned h) {
    const int decay[3] = {red, green, blue};
    return Rise(draw.riseBlurDecayWalk, decay, x, y, w, h);
}

int Smooth(int x, int y, unsigned w, unsigned h) {
    return SmoothArea(nullptr, x, y, w, h);
}

int SmoothDecay(int red, int green, int blue, int x, int y, unsigned w, unsigned h) {
    const int decay[3] = {red, green, blue};
    return SmoothArea(decay, x, y, w, h);
}

int Zoom2(int x, int y, unsigned w, unsigned h, int sparse) {
    return Zoom(2, x, y, w, h, sparse);
}

int Zoom4(int x, int y, unsigned w, unsigned h, int sparse) {
    return Zoom(4, x, y, w, h, sparse);
}

int MosaicCircle(int x, int y, int radius, int size) {
    LockedSurface s;
    if (!effects::LockSurface(draw.backBuffer, &s)) return 0;
    // Blocks of less than one pixel would never move on; like blocks of one they change nothing.
    if (size > 1 && radius > 0) {
        const bool fast = effects::FastPaths(s.bytesPerPixel) && radius <= (1 << 24);
        if (s.bytesPerPixel == 2)
            fast ? filters::MosaicCircleFast<uint16_t>(s, x, y, radius, size)
                 : filters::MosaicCircle<uint16_t>(s, x, y, radius, size);
        else
            fast ? filters::MosaicCircleFast<uint32_t>(s, x, y, radius, size)
                 : filters::MosaicCircle<uint32_t>(s, x, y, radius, size);
    }
    effects::UnlockSurface(draw.backBuffer);
    return 1;
}

int Noise(int shift, int x, int y, unsigned w, unsigned h) {
    return NoiseArea(draw.noiseWalk, nullptr, shift, x, y, w, h);
}

int NoiseRGB(int red, int green, int blue, int shift, int x, int y, unsigned w, unsigned h) {
    const int flags[3] = {red, green, blue};
    return NoiseArea(draw.noiseRgbWalk, flags, shift, x, y, w, h);
}

}  // namespace elDraw
