// Colour-keyed copies that skip what does not show. The opaque runs of every row of a keyed
// surface are worked out once its pixels have stayed unchanged over two keyed copies (so a
// picture copied once after a load costs what it did), and dropped by every write into it and
// every change of its key (PixelsChanged). A surface cut into many short runs, a copy too narrow
// to gain, and a row whose copied part holds many runs take the per-pixel keyed copy instead.
#pragma once
#include <cstdint>

namespace os {
struct Surface;
}

namespace os::spans {

// Copies the width x rows block at (x, y) of `src` to `dst`, every pixel that differs from the
// source's key. Source and destination must not overlap.
void CopyKeyed(Surface& src, int x, int y, int width, int rows, uint8_t* dst, int dstPitch);

}  // namespace os::spans
