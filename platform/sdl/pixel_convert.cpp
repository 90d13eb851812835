#include "platform/sdl/pixel_convert.h"

#include <immintrin.h>

namespace os::convert {
namespace {

// Each channel is moved to the top of a 16-bit lane and multiplied, keeping the high half: for
// 5 bits, (v << 11) * 264 >> 16 = v * 8.25 = v << 3 | v >> 2; for 6 bits, (v << 5) * 8320 >> 16
// = v * 4.0625 = v << 2 | v >> 4. Eight or sixteen pixels take a dozen instructions.
constexpr uint16_t kWiden5 = 264, kWiden6 = 8320;

uint32_t WidenPixel(uint32_t p) {
    const uint32_t r = ((p & 0xF800u) * kWiden5) >> 16;
    const uint32_t g = ((p & 0x07E0u) * kWiden6) >> 16;
    const uint32_t b = (((p << 11) & 0xF800u) * kWiden5) >> 16;
    return r << 16 | g << 8 | b;
}

// Streamed rows start with single pixels up to the first whole vector of the destination.
template <bool kStreamed, int kVectorBytes>
int Head(uint32_t* d, const uint16_t* s, int n) {
    int i = 0;
    if (kStreamed)
        for (; i < n && (reinterpret_cast<uintptr_t>(d + i) & (kVectorBytes - 1)) != 0; ++i)
            d[i] = WidenPixel(s[i]);
    return i;
}

template <bool kStreamed>
__attribute__((target("avx2"))) void WidenRowAvx2(uint32_t* d, const uint16_t* s, int n) {
    const __m256i redMask = _mm256_set1_epi16(static_cast<short>(0xF800));
    const __m256i greenMask = _mm256_set1_epi16(0x07E0);
    const __m256i widen5 = _mm256_set1_epi16(kWiden5);
    const __m256i widen6 = _mm256_set1_epi16(kWiden6);
    int i = Head<kStreamed, 32>(d, s, n);
    for (; i + 16 <= n; i += 16) {
        // Quadwords 0 2 1 3, so that the lane-wise unpacking below writes pixels 0-7, 8-15.
        const __m256i p = _mm256_permute4x64_epi64(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), 0xD8);
        const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, redMask), widen5);
        const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, greenMask), widen6);
        const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), widen5);
        const __m256i gb = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
        auto* to = reinterpret_cast<__m256i*>(d + i);
        if (kStreamed) {
            _mm256_stream_si256(to, _mm256_unpacklo_epi16(gb, r));
            _mm256_stream_si256(to + 1, _mm256_unpackhi_epi16(gb, r));
        } else {
            _mm256_storeu_si256(to, _mm256_unpacklo_epi16(gb, r));
            _mm256_storeu_si256(to + 1, _mm256_unpackhi_epi16(gb, r));
        }
    }
    for (; i < n; ++i) d[i] = WidenPixel(s[i]);
}

template <bool kStreamed>
void WidenRowSse2(uint32_t* d, const uint16_t* s, int n) {
    const __m128i redMask = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i greenMask = _mm_set1_epi16(0x07E0);
    const __m128i widen5 = _mm_set1_epi16(kWiden5);
    const __m128i widen6 = _mm_set1_epi16(kWiden6);
    int i = Head<kStreamed, 16>(d, s, n);
    for (; i + 8 <= n; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, redMask), widen5);
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, greenMask), widen6);
        const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), widen5);
        const __m128i gb = _mm_or_si128(b, _mm_slli_epi16(g, 8));
        auto* to = reinterpret_cast<__m128i*>(d + i);
        if (kStreamed) {
            _mm_stream_si128(to, _mm_unpacklo_epi16(gb, r));
            _mm_stream_si128(to + 1, _mm_unpackhi_epi16(gb, r));
        } else {
            _mm_storeu_si128(to, _mm_unpacklo_epi16(gb, r));
            _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(gb, r));
        }
    }
    for (; i < n; ++i) d[i] = WidenPixel(s[i]);
}

using WidenRowFunction = void (*)(uint32_t*, const uint16_t*, int);

void WidenRows(WidenRowFunction widenRow, uint8_t* dst, int dstPitch, const uint8_t* src,
               int srcPitch, int width, int rows) {
    for (int y = 0; y < rows; ++y)
        widenRow(reinterpret_cast<uint32_t*>(dst + static_cast<intptr_t>(y) * dstPitch),
                 reinterpret_cast<const uint16_t*>(src + static_cast<intptr_t>(y) * srcPitch),
                 width);
}

}  // namespace

void Widen565(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width, int rows,
              Stores stores) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const bool streamed = stores == Stores::Streamed;
    WidenRows(avx2 ? (streamed ? WidenRowAvx2<true> : WidenRowAvx2<false>)
                   : (streamed ? WidenRowSse2<true> : WidenRowSse2<false>),
              dst, dstPitch, src, srcPitch, width, rows);
    if (streamed) _mm_sfence();  // the streamed lines are seen before anything written later
}

void Widen565Sse2(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int width, int rows,
                  Stores stores) {
    const bool streamed = stores == Stores::Streamed;
    WidenRows(streamed ? WidenRowSse2<true> : WidenRowSse2<false>, dst, dstPitch, src, srcPitch,
              width, rows);
    if (streamed) _mm_sfence();
}

}  // namespace os::convert
