// Colours from 8-bit red, green and blue: the display's own pixel values, the same as a loaded
// picture's pixels of that colour, before the display exists and after.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/draw/el_draw.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_folders.h"
#include "tests/support/surface_pixels.h"

namespace {

// The desktop at the depth asked for, and no display yet: each test opens it when it needs it.
class ColorTest : public EngineTest, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        os::testing::SetDesktopBitsPerPixel(GetParam());
    }
    int BytesPerPixel() const { return GetParam() / 8; }
};

struct Rgb {
    int r, g, b;
};
constexpr Rgb kColours[] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0}, {0, 255, 0},
                            {0, 0, 255},   {12, 200, 7},    {7, 3, 1},   {128, 127, 129},
                            {248, 252, 4}, {255, 1, 254}};

Rgb current;
uint32_t Current(int, int) {
    return static_cast<uint32_t>(current.r) << 16 | static_cast<uint32_t>(current.g) << 8 |
           static_cast<uint32_t>(current.b);
}

TEST_P(ColorTest, IsThePixelOfALoadedPictureOfThatColour) {
    const FolderBesideProgram folder("color-pics");
    OpenDisplay();
    ASSERT_EQ(elDraw::draw.backBuffer->bytesPerPixel, BytesPerPixel());
    for (const Rgb& c : kColours) {
        current = c;
        const std::string name = "c" + std::to_string(c.r) + "_" + std::to_string(c.g) + "_" +
                                 std::to_string(c.b) + ".bmp";
        WriteBmp24(folder.PathOf(name), 2, 2, Current);
        const int object = elDraw::LoadObject((folder.name() + "\\" + name).c_str(), 0);
        ASSERT_NE(object, 0) << name;
        EXPECT_EQ(elDraw::Color(c.r, c.g, c.b),
                  SurfacePixel(elDraw::draw.objects[object].surface, 1, 1))
            << c.r << " " << c.g << " " << c.b;
    }
}

TEST_P(ColorTest, SpellsTheDisplaysFormatAndHoldsLevelsOutsideTheRange) {
    const bool wide = BytesPerPixel() == 4;
    const struct {
        Rgb in;
        uint32_t pixel16, pixel32;
    } cases[] = {
        {{255, 0, 0}, 0xF800, 0xFF0000},
        {{0, 255, 0}, 0x07E0, 0x00FF00},
        {{0, 0, 255}, 0x001F, 0x0000FF},
        {{1, 2, 3}, 0x0000, 0x010203},
        {{8, 4, 8}, 0x0821, 0x080408},
        {{-40, 300, 1000}, 0x07FF, 0x00FFFF},
    };
    for (const auto& c : cases) {
        const uint32_t expected = wide ? c.pixel32 : c.pixel16;
        EXPECT_EQ(elDraw::Color(c.in.r, c.in.g, c.in.b), expected) << "before the display";
    }
    OpenDisplay();
    for (const auto& c : cases) {
        const uint32_t expected = wide ? c.pixel32 : c.pixel16;
        EXPECT_EQ(elDraw::Color(c.in.r, c.in.g, c.in.b), expected) << "on the display";
    }
}

INSTANTIATE_TEST_SUITE_P(BothDepths, ColorTest, testing::Values(16, 32), DepthName);

}  // namespace
