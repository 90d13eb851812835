// Pixel loops behind fills and rectangle copies. Rows are given by pointer and pitch in bytes.
#pragma once
#include <cstdint>

namespace os::blit {

// Opaque copy of `rows` rows of `rowBytes` bytes; correct for overlapping areas of one surface.
void Copy(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int rowBytes, int rows);

// Copies every source pixel that differs from `key`. Source and destination must not overlap.
void CopyKeyed16(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width, int rows,
                 uint16_t key);
void CopyKeyed32(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width, int rows,
                 uint32_t key);

void Fill(uint8_t* dst, int pitch, int width, int rows, int bytesPerPixel, uint32_t value);

// Nearest-neighbour scaled copy: destination pixel i of a row takes source pixel i * sw / dw.
void Scale(uint8_t* dst, int dstPitch, int dw, int dh, const uint8_t* src, int srcPitch, int sw,
           int sh, int bytesPerPixel);

}  // namespace os::blit
