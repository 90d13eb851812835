// Widening 16-bit rows for the window: every 5-6-5 value, rows of every length around the
// vector widths, and nothing written past a row's end.
#include "platform/sdl/pixel_convert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Way {
    const char* name;
    void (*widen)(uint8_t*, int, const uint8_t*, int, int, int, os::convert::Stores);
    os::convert::Stores stores;
};

class PixelConvertTest : public ::testing::TestWithParam<Way> {
  protected:
    void Widen(uint8_t* to, int toPitch, const uint8_t* from, int fromPitch, int width, int rows) {
        GetParam().widen(to, toPitch, from, fromPitch, width, rows, GetParam().stores);
    }
};

uint32_t Widened(uint32_t p) {
    const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

TEST_P(PixelConvertTest, EverySixteenBitValueWidensByRepeatingItsTopBits) {
    std::vector<uint16_t> from(65536);
    for (uint32_t v = 0; v < 65536; ++v) from[v] = static_cast<uint16_t>(v);
    std::vector<uint32_t> to(65536, 0xDEADBEEF);
    // As 256 rows of 256, so that the row stepping is used too.
    Widen(reinterpret_cast<uint8_t*>(to.data()), 256 * 4,
          reinterpret_cast<const uint8_t*>(from.data()), 256 * 2, 256, 256);
    for (uint32_t v = 0; v < 65536; ++v) ASSERT_EQ(to[v], Widened(v)) << "value " << v;
}

TEST_P(PixelConvertTest, RowsOfAnyLengthAreWidenedUpToTheirEndOnly) {
    constexpr int kRows = 3, kSourcePitch = 2 * 80, kTargetPitch = 4 * 90;
    for (int width = 0; width <= 70; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        std::vector<uint16_t> from(kRows * kSourcePitch / 2);
        for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint16_t>(i * 40503u);
        std::vector<uint32_t> to(kRows * kTargetPitch / 4, 0xA5A5A5A5);
        Widen(reinterpret_cast<uint8_t*>(to.data()), kTargetPitch,
              reinterpret_cast<const uint8_t*>(from.data()), kSourcePitch, width, kRows);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kTargetPitch / 4; ++x) {
                const uint32_t want =
                    x < width ? Widened(from[y * kSourcePitch / 2 + x]) : 0xA5A5A5A5;
                ASSERT_EQ(to[y * kTargetPitch / 4 + x], want) << "(" << x << ", " << y << ")";
            }
    }
}

using os::convert::Stores;
INSTANTIATE_TEST_SUITE_P(
    Vectors, PixelConvertTest,
    ::testing::Values(Way{"Widest", &os::convert::Widen565, Stores::Cached},
                      Way{"WidestStreamed", &os::convert::Widen565, Stores::Streamed},
                      Way{"Sse2", &os::convert::Widen565Sse2, Stores::Cached},
                      Way{"Sse2Streamed", &os::convert::Widen565Sse2, Stores::Streamed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
