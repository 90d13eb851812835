// Pictures copied into surfaces of either depth hold the colours of the file: converted once in
// place for the depth first asked for, decoded again when the other depth is asked for later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/shared/surface.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/surface_pixels.h"

namespace {

uint32_t Colour(int x, int y) {  // 0x00RRGGBB, every channel's low bits in use
    return (static_cast<uint32_t>(x * 37 + y) & 0xFF) << 16 |
           (static_cast<uint32_t>(y * 53 + x * 3) & 0xFF) << 8 |
           (static_cast<uint32_t>(x ^ y) & 0xFF);
}

class PicturePixelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "picture_pixels_" + std::to_string(::getpid()) + ".bmp";
        WriteBmp24(path_, kWidth, kHeight, Colour);
        ASSERT_EQ(os::DirectDrawCreate(nullptr, &device_), os::DD_OK);
    }
    void TearDown() override {
        os::Release(device_);
        os::SetCurrentPixelFormat(16);
        std::remove(path_.c_str());
    }

    // Loads the file and copies it into a new surface of the given depth; "" when every pixel
    // holds the file's colour in that depth.
    std::string CopyAndCompare(int bits) {
        os::SetCurrentPixelFormat(bits);
        os::SurfaceDesc desc{os::DDSD_CAPS | os::DDSD_WIDTH | os::DDSD_HEIGHT,
                             os::DDSCAPS_OFFSCREENPLAIN, kWidth, kHeight};
        os::Surface* s = nullptr;
        if (os::CreateSurface(device_, desc, &s) != os::DD_OK) return "no surface";
        os::Bitmap* bitmap = os::LoadBitmapFile(path_.c_str());
        os::DeviceContext* dc = nullptr;
        std::string result;
        if (s->bytesPerPixel != bits / 8)
            result = "a surface of another depth";
        else if (!bitmap || os::GetDC(s, &dc) != os::DD_OK)
            result = "no picture";
        if (result.empty()) {
            os::StretchBlt(dc, 0, 0, kWidth, kHeight, bitmap, 0, 0, kWidth, kHeight);
            os::ReleaseDC(s, dc);
            for (int y = 0; y < kHeight && result.empty(); ++y)
                for (int x = 0; x < kWidth && result.empty(); ++x) {
                    const uint32_t got = SurfacePixel(s, x, y);
                    const uint32_t c = Colour(x, y);
                    const uint32_t colorref = (c >> 16) | (c & 0xFF00) | ((c & 0xFF) << 16);
                    if (got != os::ColorToPixel(colorref, s->bytesPerPixel))
                        result = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
        }
        os::DeleteBitmap(bitmap);
        os::Release(s);
        return result;
    }

    static constexpr int kWidth = 37, kHeight = 29;
    std::string path_;
    os::DisplayDevice* device_ = nullptr;
};

TEST_F(PicturePixelsTest, EitherDepthFirstThenTheOtherThenBack) {
    for (int first : {16, 32}) {
        SCOPED_TRACE("first " + std::to_string(first));
        WriteBmp24(path_, kWidth, kHeight, Colour);  // a new file: not the cached picture
        const int other = first == 16 ? 32 : 16;
        EXPECT_EQ(CopyAndCompare(first), "");
        EXPECT_EQ(CopyAndCompare(first), "");  // from the cache
        EXPECT_EQ(CopyAndCompare(other), "");
        EXPECT_EQ(CopyAndCompare(first), "");
    }
}

}  // namespace
