/*
 * Finds which pixels of each row differ from the frame kept before, and brings the kept frame up
 * to date in the same pass. Update first tests a whole row with SameRow; only a row that fails
 * goes to DifferingRange, which closes in from both ends. The kept rows are packed without
 * padding, whatever pitch the incoming frame has.
 */
#include "platform/shared/shown_frame.h"

#include <emmintrin.h>

#include <cstring>

namespace os {
namespace {

// Bit i set when byte i of the two 16-byte blocks differs.
int DifferingBytes(const uint8_t* a, const uint8_t* b) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return ~_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) & 0xFFFF;
}

// Whether two rows are equal, 64 bytes at a time (WebAssembly's C library compares 4 at a time).
bool SameRow(const uint8_t* a, const uint8_t* b, size_t n) {
    const auto block = [](const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        // Differences of the four 16-byte blocks are gathered by OR, so one test settles 64 bytes:
        // a zero result means all are equal.
        __m128i d = _mm_xor_si128(block(a + i), block(b + i));
        for (size_t k = 16; k < 64; k += 16)
            d = _mm_or_si128(d, _mm_xor_si128(block(a + i + k), block(b + i + k)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) != 0xFFFF) return false;
    }
    return std::memcmp(a + i, b + i, n - i) == 0;
}

// The first and one past the last differing byte of two rows known to differ.
void DifferingRange(const uint8_t* a, const uint8_t* b, size_t n, size_t* first, size_t* last) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        if (const int bits = DifferingBytes(a + i, b + i)) {
            i += static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(bits)));
            break;
        }
    while (i < n && a[i] == b[i]) ++i;
    *first = i;
    size_t j = n;
    for (; j >= i + 16; j -= 16)
        if (const int bits = DifferingBytes(a + j - 16, b + j - 16)) {
            // With bit 12 the highest set, clz gives 19 and j drops by 3, to one past byte 12 of
            // the block.
            j -= static_cast<size_t>(__builtin_clz(static_cast<unsigned>(bits)) - 16);
            break;
        }
    while (j > i && a[j - 1] == b[j - 1]) --j;
    *last = j;
}

}  // namespace

bool ShownFrame::Update(const uint8_t* pixels, int pitch, int width, int rows, int bytesPerPixel,
                        RowChange* changes) {
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    // A change of size or depth alters the layout of the kept rows, so they cannot be compared and
    // every row is reported whole.
    const bool known =
        valid_ && width == width_ && rows == rows_ && bytesPerPixel == bytesPerPixel_;
    if (!known) {
        kept_.resize(rowBytes * static_cast<size_t>(rows));
        width_ = width;
        rows_ = rows;
        bytesPerPixel_ = bytesPerPixel;
        valid_ = true;
    }
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = pixels + static_cast<intptr_t>(y) * pitch;
        uint8_t* kept = kept_.data() + rowBytes * static_cast<size_t>(y);
        RowChange& change = changes[y];
        if (!known) {
            change = RowChange{0, width};
            std::memcpy(kept, row, rowBytes);
        } else if (SameRow(kept, row, rowBytes)) {
            change = RowChange{};
        } else {
            size_t first = 0, last = 0;
            DifferingRange(kept, row, rowBytes, &first, &last);
            change.left = static_cast<int>(first / static_cast<size_t>(bytesPerPixel));
            // The end rounds up to whole pixels: at 2 bytes per pixel, differing bytes 5 to 6 give
            // left 2 and right (7 + 1) / 2 = 4.
            change.right = static_cast<int>((last + bytesPerPixel - 1) / bytesPerPixel);
            const size_t from = static_cast<size_t>(change.left) * bytesPerPixel;
            // Copying the changed span is enough, since the bytes outside it were found equal.
            std::memcpy(kept + from, row + from,
                        static_cast<size_t>(change.right - change.left) * bytesPerPixel);
        }
    }
    return known;
}

}  // namespace os
