#include "platform/shared/blit.h"

#include <cstring>

// The select form (d = s != key ? s : d, both read first: WebAssembly's compiler vectorises only
// an unconditional read) has no branch, so the compiler turns it into vector blends; the AVX2
// clone is picked at load time on machines that have it. Other processors (the browser's
// WebAssembly) have their own vectors and one version.
#if defined(__x86_64__)
#define MILTERRA_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MILTERRA_AVX2_CLONES
#endif

namespace os::blit {
namespace {

MILTERRA_AVX2_CLONES void KeyedRow16(uint16_t* __restrict d, const uint16_t* __restrict s, int n,
                                     uint16_t key) {
    for (int i = 0; i < n; ++i) {
        const uint16_t v = s[i], old = d[i];
        d[i] = v != key ? v : old;
    }
}

MILTERRA_AVX2_CLONES void KeyedRow32(uint32_t* __restrict d, const uint32_t* __restrict s, int n,
                                     uint32_t key) {
    for (int i = 0; i < n; ++i) {
        const uint32_t v = s[i], old = d[i];
        d[i] = v != key ? v : old;
    }
}

template <typename T>
void FillRow(T* d, int n, T value) {
    for (int i = 0; i < n; ++i) d[i] = value;
}

}  // namespace

void Copy(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int rowBytes, int rows) {
    if (rows <= 0 || rowBytes <= 0) return;
    // Rows overlapping downwards must be copied from the bottom up.
    if (dst > src && dst < src + static_cast<intptr_t>(rows) * srcPitch) {
        for (int y = rows - 1; y >= 0; --y)
            std::memmove(dst + static_cast<intptr_t>(y) * dstPitch,
                         src + static_cast<intptr_t>(y) * srcPitch, rowBytes);
        return;
    }
    for (int y = 0; y < rows; ++y)
        std::memmove(dst + static_cast<intptr_t>(y) * dstPitch,
                     src + static_cast<intptr_t>(y) * srcPitch, rowBytes);
}

void CopyKeyed16(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width, int rows,
                 uint16_t key) {
    for (int y = 0; y < rows; ++y)
        KeyedRow16(reinterpret_cast<uint16_t*>(dst + static_cast<intptr_t>(y) * dstPitch),
                   reinterpret_cast<const uint16_t*>(src + static_cast<intptr_t>(y) * srcPitch),
                   width, key);
}

void CopyKeyed32(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width, int rows,
                 uint32_t key) {
    for (int y = 0; y < rows; ++y)
        KeyedRow32(reinterpret_cast<uint32_t*>(dst + static_cast<intptr_t>(y) * dstPitch),
                   reinterpret_cast<const uint32_t*>(src + static_cast<intptr_t>(y) * srcPitch),
                   width, key);
}

void Fill(uint8_t* dst, int pitch, int width, int rows, int bytesPerPixel, uint32_t value) {
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = dst + static_cast<intptr_t>(y) * pitch;
        if (bytesPerPixel == 2)
            FillRow(reinterpret_cast<uint16_t*>(row), width, static_cast<uint16_t>(value));
        else
            FillRow(reinterpret_cast<uint32_t*>(row), width, value);
    }
}

void Scale(uint8_t* dst, int dstPitch, int dw, int dh, const uint8_t* src, int srcPitch, int sw,
           int sh, int bytesPerPixel) {
    for (int y = 0; y < dh; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * sh / dh);
        const uint8_t* srow = src + static_cast<intptr_t>(sy) * srcPitch;
        uint8_t* drow = dst + static_cast<intptr_t>(y) * dstPitch;
        for (int x = 0; x < dw; ++x) {
            const int sx = static_cast<int>(static_cast<int64_t>(x) * sw / dw);
            std::memcpy(drow + x * bytesPerPixel, srow + sx * bytesPerPixel, bytesPerPixel);
        }
    }
}

}  // namespace os::blit
