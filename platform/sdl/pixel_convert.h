// Conversion of frame rows into the pixel layout a window shows, written straight into the
// window's own memory. Rows are given by pointer and pitch in bytes.
#pragma once
#include <cstdint>

namespace os::convert {

// How the rows are written: through the caches, or streamed past them into memory (for memory
// another process reads next, such as a window's shared memory: lines written whole need not be
// fetched first, nor taken back from the other process's caches).
enum class Stores { Cached, Streamed };

// R5G6B5 rows to X8R8G8B8, each channel widened by repeating its top bits (as a display shows
// the 16-bit picture): 5-bit v becomes v << 3 | v >> 2, 6-bit v becomes v << 2 | v >> 4.
void Widen565(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width, int rows,
              Stores stores = Stores::Cached);
// The same with 128-bit vectors only, as processors without AVX2 run it (Widen565 takes the
// widest vectors the processor has).
void Widen565Sse2(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width, int rows,
                  Stores stores = Stores::Cached);

}  // namespace os::convert
