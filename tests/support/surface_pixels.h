// A surface's pixels read and written in place, in its own format, without locking it: for tests
// that look at a surface while a drawing context holds it, or that set up pixels behind its back.
#pragma once
#include <cstdint>

#include "platform/shared/surface.h"

inline uint32_t SurfacePixel(const os::Surface* s, int x, int y) {
    const uint8_t* p = s->Row(y) + x * s->bytesPerPixel;
    return s->bytesPerPixel == 2 ? *reinterpret_cast<const uint16_t*>(p)
                                 : *reinterpret_cast<const uint32_t*>(p);
}

inline void PutSurfacePixel(os::Surface* s, int x, int y, uint32_t v) {
    uint8_t* p = s->Row(y) + x * s->bytesPerPixel;
    if (s->bytesPerPixel == 2)
        *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
    else
        *reinterpret_cast<uint32_t*>(p) = v;
}
