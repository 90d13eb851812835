// Keyed copies through the opaque runs of a surface: the same pixels as a copy that tests every
// pixel, for whole and cut rectangles, and never stale after any write into the source.
#include "platform/shared/opaque_spans.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/shared/surface.h"
#include "tests/support/surface_pixels.h"

namespace {

constexpr uint32_t kKey = 0x0841;
constexpr int kWidth = 300, kHeight = 40;

class OpaqueSpansTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        os::SetCurrentPixelFormat(GetParam());
        ASSERT_EQ(os::DirectDrawCreate(nullptr, &device_), os::DD_OK);
        picture_ = Make(kWidth, kHeight);
        target_ = Make(kWidth + 40, kHeight + 20);
        Paint();
    }
    // Mostly key, with runs that start and end at the row's edges, a row with nothing, a row
    // with one long run and rows with short runs: runs of 3, 5, 7, 12 and 130 pixels.
    void Paint() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool border = x < 7 || x >= kWidth - 12 || (x >= 60 && x < 65);
                const bool band = y == 3 || (y > 20 && x >= 100 && x < 230);
                const bool dots = y % 10 == 1 && x % 37 < 3;
                const bool shows = y != 10 && (border || band || dots);
                PutSurfacePixel(picture_, x, y, shows ? Colour(x, y) : kKey);
            }
        // Written around the surface's own operations: the key tells it that its pixels changed.
        os::SetColorKey(picture_, os::DDCKEY_SRCBLT, kKey, kKey);
    }
    void TearDown() override {
        os::Release(picture_);
        os::Release(target_);
        os::Release(device_);
        os::SetCurrentPixelFormat(16);
    }

    os::Surface* Make(int w, int h) {
        os::SurfaceDesc desc{os::DDSD_CAPS | os::DDSD_WIDTH | os::DDSD_HEIGHT,
                             os::DDSCAPS_OFFSCREENPLAIN, w, h};
        os::Surface* s = nullptr;
        EXPECT_EQ(os::CreateSurface(device_, desc, &s), os::DD_OK);
        return s;
    }
    static uint32_t Colour(int x, int y) {
        return 0x1000u + static_cast<uint32_t>(x * 7 + y * 131);
    }
    void FillTarget(uint32_t v) {
        for (int y = 0; y < target_->height; ++y)
            for (int x = 0; x < target_->width; ++x) PutSurfacePixel(target_, x, y, v);
    }
    // What the target must hold after a keyed copy of `from` to (x, y) over a plain background.
    std::string Mismatch(const os::Rect& from, int x, int y, uint32_t background) const {
        for (int ty = 0; ty < target_->height; ++ty)
            for (int tx = 0; tx < target_->width; ++tx) {
                const int sx = from.left + tx - x, sy = from.top + ty - y;
                uint32_t want = background;
                if (sx >= from.left && sx < from.right && sy >= from.top && sy < from.bottom) {
                    const uint32_t p = SurfacePixel(picture_, sx, sy);
                    if (p != (picture_->key & (GetParam() == 16 ? 0xFFFFu : ~0u))) want = p;
                }
                if (SurfacePixel(target_, tx, ty) != want)
                    return "target (" + std::to_string(tx) + ", " + std::to_string(ty) + ")";
            }
        return "";
    }
    std::string CopyAndCompare(const os::Rect& from, int x, int y) {
        FillTarget(0x0123);
        os::Rect r = from;
        EXPECT_EQ(os::BltFast(target_, x, y, picture_, &r, os::DDBLTFAST_SRCCOLORKEY), os::DD_OK);
        return Mismatch(from, x, y, 0x0123);
    }

    os::DisplayDevice* device_ = nullptr;
    os::Surface* picture_ = nullptr;
    os::Surface* target_ = nullptr;
};

TEST_P(OpaqueSpansTest, CopiesTheSamePixelsAsTestingEachOne) {
    const os::Rect cases[] = {
        {0, 0, kWidth, kHeight},          // whole rows
        {3, 0, kWidth - 2, kHeight},      // cut inside the border runs
        {7, 2, kWidth - 5, kHeight - 1},  // cut exactly at run edges
        {100, 0, 230, kHeight},           // inside the band
        {101, 20, 229, 30},               // cut inside it, rows with and without it
        {0, 10, kWidth, 11},              // the row with nothing
        {150, 5, 150 + 128, 25},          // the narrowest copy that goes by runs
        {10, 5, 40, 25},                  // narrower: pixel by pixel
        {3, 0, 18, kHeight},              // a small sprite's width, with a part step
        {56, 1, 64, 9},                   // a tile's
    };
    for (int pass = 0; pass < 3; ++pass)
        for (const os::Rect& from : cases) {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", source " + std::to_string(from.left) +
                         " " + std::to_string(from.top) + " " + std::to_string(from.right) + " " +
                         std::to_string(from.bottom));
            EXPECT_EQ(CopyAndCompare(from, 13, 7), "");
        }
    // The comparisons above went through the runs, not only the per-pixel copy.
    EXPECT_EQ(picture_->opaque.state, os::OpaqueSpans::Known);
}

TEST_P(OpaqueSpansTest, EveryWriteIntoTheSourceIsSeenByTheNextCopy) {
    const os::Rect whole{0, 0, kWidth, kHeight};
    struct Write {
        const char* name;
        std::function<void(os::Surface*, os::Surface*)> apply;  // (picture, scratch)
    };
    const std::vector<Write> writes = {
        {"lock",
         [](os::Surface* p, os::Surface*) {
             void* bits = nullptr;
             int pitch = 0;
             ASSERT_EQ(os::Lock(p, &bits, &pitch), os::DD_OK);
             for (int x = 50; x < 90; ++x) PutSurfacePixel(p, x, 12, 0x7777);
             os::Unlock(p);
         }},
        {"colour fill",
         [](os::Surface* p, os::Surface*) {
             const os::Rect r{20, 14, 260, 16};
             os::Blt(p, &r, nullptr, nullptr, os::DDBLT_COLORFILL | os::DDBLT_WAIT, 0x2222);
         }},
        {"fill with the key",
         [](os::Surface* p, os::Surface*) {
             const os::Rect r{0, 20, kWidth, 30};
             os::Blt(p, &r, nullptr, nullptr, os::DDBLT_COLORFILL | os::DDBLT_WAIT, kKey);
         }},
        {"copy into it",
         [](os::Surface* p, os::Surface* scratch) {
             const os::Rect r{0, 0, 60, 6};
             os::BltFast(p, 120, 8, scratch, &r, 0);
         }},
        {"scaled copy into it",
         [](os::Surface* p, os::Surface* scratch) {
             const os::Rect from{0, 0, 30, 3}, to{200, 30, 260, 36};
             os::Blt(p, &to, scratch, &from, os::DDBLT_WAIT, 0);
         }},
        {"drawing context",
         [](os::Surface* p, os::Surface*) {
             os::DeviceContext* dc = nullptr;
             ASSERT_EQ(os::GetDC(p, &dc), os::DD_OK);
             for (int x = 140; x < 200; ++x) os::SetPixel(dc, x, 10, 0x00FFFFFF);
             os::ReleaseDC(p, dc);
         }},
        {"new key",
         [](os::Surface* p, os::Surface*) {
             os::SetColorKey(p, os::DDCKEY_SRCBLT, Colour(0, 0), Colour(0, 0));
         }},
        {"restore after loss",
         [](os::Surface* p, os::Surface*) {
             p->lost = true;
             os::Restore(p);
         }},
    };
    os::Surface* scratch = Make(64, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            PutSurfacePixel(scratch, x, y, 0x3000u + static_cast<uint32_t>(x));
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        Paint();
        for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(CopyAndCompare(whole, 20, 10), "");
        ASSERT_EQ(picture_->opaque.state, os::OpaqueSpans::Known);
        w.apply(picture_, scratch);
        for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(CopyAndCompare(whole, 20, 10), "");
    }
    os::Release(scratch);
}

TEST_P(OpaqueSpansTest, ASourceLockedBetweenCopiesIsCopiedAsItIsNow) {
    const os::Rect whole{0, 0, kWidth, kHeight};
    for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(CopyAndCompare(whole, 0, 0), "");
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(os::Lock(picture_, &bits, &pitch), os::DD_OK);
    for (int pass = 0; pass < 3; ++pass) {
        PutSurfacePixel(picture_, 150 + pass, 5, 0x4444);  // written while copies go on
        EXPECT_EQ(CopyAndCompare(whole, 0, 0), "");
    }
    os::Unlock(picture_);
    EXPECT_EQ(CopyAndCompare(whole, 0, 0), "");
}

TEST_P(OpaqueSpansTest, APictureCutIntoShortRunsIsCopiedPixelByPixel) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            PutSurfacePixel(picture_, x, y, (x + y) % 3 == 0 ? kKey : Colour(x, y));
    os::SetColorKey(picture_, os::DDCKEY_SRCBLT, kKey, kKey);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(CopyAndCompare(os::Rect{0, 0, kWidth, kHeight}, 5, 5), "");
    EXPECT_EQ(picture_->opaque.state, os::OpaqueSpans::NotWorthIt);
    EXPECT_TRUE(picture_->opaque.spans.size() <= size_t{kWidth} * kHeight / 64);
}

INSTANTIATE_TEST_SUITE_P(Depths, OpaqueSpansTest, ::testing::Values(16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "Bit"; });

}  // namespace
