// Positions to pixels: exactly a cast wherever a pixel can be, defined and bounded beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/system/el_system.h"

namespace {

using elSystem::kPixelLimit;
using elSystem::ToPixel;

TEST(ToPixelTest, TruncatesTowardZeroAndHoldsFarPositionsAtTheLimit) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.99f, 0},
        {-0.99f, 0},
        {1.5f, 1},
        {-1.5f, -1},
        {-2304.75f, -2304},
        {1073741823.5, kPixelLimit - 1},
        {-1073741823.5, -kPixelLimit + 1},
        {1073741824.0, kPixelLimit},
        {-1073741824.0, -kPixelLimit},
        {-2863311360.0f, -kPixelLimit},  // -3728270 rooms of 768 pixels
        {3e38f, kPixelLimit},
        {kInf, kPixelLimit},
        {-kInf, -kPixelLimit},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ToPixel(c.value), c.expected) << c.value;
}

TEST(ToPixelTest, AgreesWithACastOnEveryFloatWithinTheLimit) {
    // Every 4099th float bit pattern from 0 up to 2^30, of both signs, against a plain cast.
    for (uint32_t bits = 0; bits < 0x4E800000u; bits += 4099) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        ASSERT_EQ(ToPixel(f), static_cast<int32_t>(f)) << f;
        ASSERT_EQ(ToPixel(-f), static_cast<int32_t>(-f)) << -f;
    }
}

}  // namespace
