// Scaled copies that skip a source colour key, for the blitter's keyed stretch and for GDI's
// stretch between two drawing contexts.
#pragma once
#include <cstdint>

namespace os::blit {

// Nearest-neighbour scaled copy, as Scale (destination pixel i takes source pixel i * sw / dw),
// leaving the destination where the source pixel equals `key`. Source and destination must not
// overlap.
void ScaleKeyed(uint8_t* dst, int dstPitch, int dw, int dh, const uint8_t* src, int srcPitch,
                int sw, int sh, int bytesPerPixel, uint32_t key);

}  // namespace os::blit
