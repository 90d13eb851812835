// What changed between two frames, row by row: exactly the span from the first to the last
// changed pixel, whatever the row's length and the pixels' size.
#include "platform/shared/shown_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Frame {
    int width, rows, bytesPerPixel, pitch;
    std::vector<uint8_t> bytes;
    Frame(int w, int h, int bpp) : width(w), rows(h), bytesPerPixel(bpp), pitch(w * bpp + 24) {
        bytes.assign(static_cast<size_t>(pitch) * h, 0x11);
    }
    uint8_t* Pixel(int x, int y) { return bytes.data() + y * pitch + x * bytesPerPixel; }
};

// The change each row should report: its first and one past its last differing pixel.
std::vector<os::RowChange> Expected(const Frame& before, const Frame& after) {
    std::vector<os::RowChange> out(after.rows);
    for (int y = 0; y < after.rows; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < after.width; ++x)
            if (std::memcmp(before.bytes.data() + y * before.pitch + x * before.bytesPerPixel,
                            after.bytes.data() + y * after.pitch + x * after.bytesPerPixel,
                            after.bytesPerPixel) != 0) {
                if (first < 0) first = x;
                last = x;
            }
        if (first >= 0) out[y] = os::RowChange{first, last + 1};
    }
    return out;
}

std::string Differences(const std::vector<os::RowChange>& got,
                        const std::vector<os::RowChange>& want) {
    for (size_t y = 0; y < want.size(); ++y)
        if (got[y].left != want[y].left || got[y].right != want[y].right)
            return "row " + std::to_string(y) + ": " + std::to_string(got[y].left) + ".." +
                   std::to_string(got[y].right) + ", expected " + std::to_string(want[y].left) +
                   ".." + std::to_string(want[y].right);
    return "";
}

class ShownFrameTest : public ::testing::TestWithParam<int> {};

TEST_P(ShownFrameTest, TheFirstFrameAndAFrameOfAnotherSizeChangeEveryRowWhole) {
    const int bpp = GetParam();
    os::ShownFrame shown;
    Frame a(37, 5, bpp);
    std::vector<os::RowChange> changes(8);
    EXPECT_FALSE(shown.Update(a.bytes.data(), a.pitch, a.width, a.rows, bpp, changes.data()));
    for (int y = 0; y < a.rows; ++y) EXPECT_EQ(changes[y].right - changes[y].left, a.width);
    EXPECT_TRUE(shown.Update(a.bytes.data(), a.pitch, a.width, a.rows, bpp, changes.data()));
    for (int y = 0; y < a.rows; ++y) EXPECT_EQ(changes[y].left, changes[y].right) << y;
    Frame b(38, 5, bpp);
    EXPECT_FALSE(shown.Update(b.bytes.data(), b.pitch, b.width, b.rows, bpp, changes.data()));
    shown.Forget();
    EXPECT_FALSE(shown.Update(b.bytes.data(), b.pitch, b.width, b.rows, bpp, changes.data()));
    EXPECT_EQ(changes[0].right, b.width);
}

TEST_P(ShownFrameTest, ChangedSpansAreExactAtEveryPlaceInTheRow) {
    const int bpp = GetParam();
    for (int width : {1, 7, 8, 9, 16, 33, 800}) {
        // One changed pixel, then two, at every pair of places (a sample for long rows).
        for (int x0 = 0; x0<width; x0 += width> 40 ? 13 : 1)
            for (int x1 = x0; x1<width; x1 += width> 40 ? 29 : 1) {
                os::ShownFrame shown;
                Frame before(width, 2, bpp), after(width, 2, bpp);
                std::vector<os::RowChange> changes(2);
                shown.Update(before.bytes.data(), before.pitch, width, 2, bpp, changes.data());
                after.Pixel(x0, 1)[0] ^= 0x40;
                after.Pixel(x1, 1)[bpp - 1] ^= 0x02;  // the top byte of the pixel
                ASSERT_TRUE(
                    shown.Update(after.bytes.data(), after.pitch, width, 2, bpp, changes.data()));
                ASSERT_EQ(Differences(changes, Expected(before, after)), "")
                    << "width " << width << ", pixels " << x0 << " and " << x1;
            }
    }
}

TEST_P(ShownFrameTest, ASequenceOfFramesIsComparedWithTheOneShownLast) {
    const int bpp = GetParam();
    std::mt19937 random(7);
    os::ShownFrame shown;
    Frame last(120, 40, bpp);
    std::vector<os::RowChange> changes(40);
    shown.Update(last.bytes.data(), last.pitch, 120, 40, bpp, changes.data());
    for (int n = 0; n < 300; ++n) {
        Frame next = last;
        // A few rectangles drawn over the last frame, some with what was already there.
        for (int k = random() % 4; k > 0; --k) {
            const int x = random() % 120, y = random() % 40;
            const int w = 1 + random() % 30, h = 1 + random() % 10;
            const uint8_t v = static_cast<uint8_t>(random() % 3 == 0 ? 0x11 : random());
            for (int yy = y; yy < std::min(40, y + h); ++yy)
                for (int xx = x; xx < std::min(120, x + w); ++xx)
                    std::memset(next.Pixel(xx, yy), v, bpp);
        }
        ASSERT_TRUE(shown.Update(next.bytes.data(), next.pitch, 120, 40, bpp, changes.data()));
        ASSERT_EQ(Differences(changes, Expected(last, next)), "") << "frame " << n;
        last = next;
    }
}

INSTANTIATE_TEST_SUITE_P(PixelSizes, ShownFrameTest, ::testing::Values(2, 4));

}  // namespace
