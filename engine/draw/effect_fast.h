// Helpers of the effects' fast paths on 5-6-5 pixels: the 5-bit components by shifts (the
// values the pixel-to-components table holds), their recombination, and the marker that builds a
// kernel twice, for AVX2 and for any x86-64, the better one chosen when the program starts.
#pragma once
#include <cstdint>

#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define EFFECT_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define EFFECT_KERNEL
#endif

// Before a loop whose arrays do not overlap where one is written and another read: GCC need not
// check, before the vector code, whether they do (with many arrays it would give up). Clang,
// which builds the fuzzing targets only, is left to its own checks.
#if defined(__clang__)
#define EFFECT_INDEPENDENT
#else
#define EFFECT_INDEPENDENT _Pragma("GCC ivdep")
#endif

namespace elDraw::effects::fast565 {

inline uint16_t R(uint16_t p) {
    return static_cast<uint16_t>(p >> 11);
}
inline uint16_t G(uint16_t p) {
    return static_cast<uint16_t>((p >> 6) & 31);
}
inline uint16_t G6(uint16_t p) {
    return static_cast<uint16_t>((p >> 5) & 63);
}
inline uint16_t B(uint16_t p) {
    return static_cast<uint16_t>(p & 31);
}
inline uint16_t Join(uint16_t r, uint16_t g, uint16_t b) {
    return static_cast<uint16_t>((r << 11) | (g << 6) | b);
}
// floor(x / n) for n = 2 … 5 and x <= 31 n (a sum of n 5-bit components), as (x * m) >> 9; no
// branch, so that it runs in vector lanes.
inline uint16_t DivideSmall(uint16_t x, uint16_t n) {
    const uint16_t m = static_cast<uint16_t>((n == 2 ? 256 : 0) | (n == 3 ? 171 : 0) |
                                             (n == 4 ? 128 : 0) | (n == 5 ? 103 : 0));
    return static_cast<uint16_t>(static_cast<uint16_t>(x * m) >> 9);
}
// floor(x / 3) for x = 0 … 93 (the sum of three 5-bit components).
inline uint16_t Third(uint16_t x) {
    return static_cast<uint16_t>(static_cast<uint16_t>(x * 43) >> 7);
}

}  // namespace elDraw::effects::fast565
