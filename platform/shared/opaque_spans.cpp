#include "platform/shared/opaque_spans.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/shared/blit.h"
#include "platform/shared/surface.h"

namespace os::spans {
namespace {

// A memcpy per run costs about as much as this many pixels of the per-pixel keyed copy: runs are
// kept for a surface that has at most one per this many pixels (which also bounds their memory
// to a sixteenth of a 16-bit surface's pixels), and a row is copied run by run when its copied
// part holds at most one run per this many pixels.
constexpr int kPixelsPerRun = 64;
// A picture whose runs show more than all but 1 / kMostlyShown of it goes pixel by pixel:
// skipping so little saves nothing.
constexpr int kMostlyShown = 4;
// Narrower copies cost less per row than finding their runs would.
constexpr int kNarrowestRunCopy = 128;

template <typename T>
bool FindRuns(Surface& s) {
    OpaqueSpans& o = s.opaque;
    const auto key = static_cast<T>(s.key);
    const size_t limit =
        static_cast<size_t>(s.width) * static_cast<size_t>(s.height) / kPixelsPerRun;
    o.rowFirst.resize(static_cast<size_t>(s.height) + 1);
    o.spans.clear();
    for (int y = 0; y < s.height; ++y) {
        o.rowFirst[y] = static_cast<uint32_t>(o.spans.size());
        const T* row = reinterpret_cast<const T*>(s.Row(y));
        int x = 0;
        for (;;) {
            while (x < s.width && row[x] == key) ++x;
            if (x == s.width) break;
            const int begin = x;
            while (x < s.width && row[x] != key) ++x;
            if (o.spans.size() >= limit) return false;
            o.spans.push_back(OpaqueSpan{static_cast<uint16_t>(begin), static_cast<uint16_t>(x)});
        }
    }
    o.rowFirst[s.height] = static_cast<uint32_t>(o.spans.size());
    // A picture that mostly shows is copied pixel by pixel throughout.
    uint64_t shown = 0;
    for (const OpaqueSpan& run : o.spans) shown += run.end - run.begin;
    const uint64_t pixels = static_cast<uint64_t>(s.width) * static_cast<uint64_t>(s.height);
    return shown <= pixels - pixels / kMostlyShown;
}

// Tiles and small sprites: 16-byte steps inline cost less than a call per row into the wide
// vector loop.
constexpr int kWidestSmallCopy = 16;

template <typename T>
void SmallKeyedRows(uint8_t* d, int dstPitch, const uint8_t* s, int srcPitch, int n, int rows,
                    T key) {
    constexpr int kStep = 16 / sizeof(T);
    const __m128i keys = sizeof(T) == 2 ? _mm_set1_epi16(static_cast<short>(key))
                                        : _mm_set1_epi32(static_cast<int>(key));
    for (int y = 0; y < rows; ++y) {
        T* to = reinterpret_cast<T*>(d + static_cast<intptr_t>(y) * dstPitch);
        const T* from = reinterpret_cast<const T*>(s + static_cast<intptr_t>(y) * srcPitch);
        int x = 0;
        for (; x + kStep <= n; x += kStep) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            const __m128i keep =
                sizeof(T) == 2 ? _mm_cmpeq_epi16(v, keys) : _mm_cmpeq_epi32(v, keys);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, v)));
        }
        for (; x < n; ++x) to[x] = from[x] != key ? from[x] : to[x];
    }
}

void KeyedRows(uint8_t* d, int dstPitch, const uint8_t* s, int srcPitch, int n, int rows,
               int bytesPerPixel, uint32_t key) {
    if (n <= kWidestSmallCopy) {
        if (bytesPerPixel == 2)
            SmallKeyedRows<uint16_t>(d, dstPitch, s, srcPitch, n, rows, static_cast<uint16_t>(key));
        else
            SmallKeyedRows<uint32_t>(d, dstPitch, s, srcPitch, n, rows, key);
        return;
    }
    if (bytesPerPixel == 2)
        blit::CopyKeyed16(d, dstPitch, s, srcPitch, n, rows, static_cast<uint16_t>(key));
    else
        blit::CopyKeyed32(d, dstPitch, s, srcPitch, n, rows, key);
}

// Runs are mostly short (a border, an outline): copied with at most two overlapping moves of
// 16 or 8 bytes when they fit, by memcpy otherwise.
inline void CopyRun(uint8_t* d, const uint8_t* s, size_t n) {
    uint64_t a, b;
    if (n >= 16 && n <= 32) {
        uint64_t c, e;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + 8, 8);
        std::memcpy(&c, s + n - 16, 8);
        std::memcpy(&e, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + 8, &b, 8);
        std::memcpy(d + n - 16, &c, 8);
        std::memcpy(d + n - 8, &e, 8);
    } else if (n >= 8 && n < 16) {
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else {
        std::memcpy(d, s, n);
    }
}

void CopyRuns(const Surface& s, int x, int y, int width, int rows, uint8_t* dst, int dstPitch) {
    const OpaqueSpans& o = s.opaque;
    const int bpp = s.bytesPerPixel, right = x + width;
    const bool wholeRows = x == 0 && right == s.width;
    for (int r = 0; r < rows; ++r) {
        const OpaqueSpan* first = o.spans.data() + o.rowFirst[y + r];
        const OpaqueSpan* last = o.spans.data() + o.rowFirst[y + r + 1];
        if (!wholeRows) {
            first =
                std::partition_point(first, last, [x](const OpaqueSpan& a) { return a.end <= x; });
            last = std::partition_point(first, last,
                                        [right](const OpaqueSpan& a) { return a.begin < right; });
        }
        if (first == last) continue;  // nothing of this row shows
        const uint8_t* from = s.Row(y + r);
        uint8_t* to = dst + static_cast<intptr_t>(r) * dstPitch;
        if ((last - first) * kPixelsPerRun > width) {
            KeyedRows(to, 0, from + x * bpp, 0, width, 1, bpp, s.key);
            continue;
        }
        for (; first != last; ++first) {
            const int begin = std::max<int>(first->begin, x);
            const int end = std::min<int>(first->end, right);
            CopyRun(to + (begin - x) * bpp, from + begin * bpp,
                    static_cast<size_t>(end - begin) * bpp);
        }
    }
}

}  // namespace

void CopyKeyed(Surface& src, int x, int y, int width, int rows, uint8_t* dst, int dstPitch) {
    OpaqueSpans& o = src.opaque;
    // A surface that is locked or lends its drawing context may change at any moment.
    const bool steady = !src.locked && !src.dcHeld && width >= kNarrowestRunCopy;
    if (steady && o.state == OpaqueSpans::Unknown && ++o.keyedCopies >= 2) {
        const bool sparse =
            src.bytesPerPixel == 2 ? FindRuns<uint16_t>(src) : FindRuns<uint32_t>(src);
        o.state = sparse ? OpaqueSpans::Known : OpaqueSpans::NotWorthIt;
    }
    if (steady && o.state == OpaqueSpans::Known) {
        CopyRuns(src, x, y, width, rows, dst, dstPitch);
        return;
    }
    KeyedRows(dst, dstPitch, src.Row(y) + static_cast<intptr_t>(x) * src.bytesPerPixel, src.pitch,
              width, rows, src.bytesPerPixel, src.key);
}

}  // namespace os::spans
