#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/shared/surface.h"
#include "platform/testing.h"
#include "tests/engine/effect_support.h"

namespace {

using namespace elDraw;
using namespace effect_test;

// Each test on a desktop of 16 and of 32 bits per pixel.
class FillsTest : public DepthTest {
  protected:
    void SetUp() override {
        DepthTest::SetUp();
        bpp_ = effect_test::BytesPerPixel(draw.backBuffer);
    }
    uint32_t At(int x, int y) { return PixelAt(draw.backBuffer, x, y); }
    void Back(uint32_t v) {
        Fill(draw.backBuffer, [&](int, int) { return v; });
    }
    static std::vector<uint8_t> ReadFile(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    }
    // The Unix path of a file named beside the program.
    static std::string BesideProgram(const char* name) {
        return os::ResolvePath((std::string(ProgramFolder()) + name).c_str());
    }
    uint32_t White() const { return draw.pixelFormat.colorMask; }
    int bpp_ = 2;
};

TEST_P(FillsTest, FillsColourRectanglesWithoutClipping) {
    Back(0x1234);
    FillRectWhite(10, 10, 20, 12);
    EXPECT_EQ(At(10, 10), White());
    EXPECT_EQ(At(19, 11), White());
    EXPECT_EQ(At(20, 11), 0x1234u);
    FillRect(15, 10, 16, 11);
    EXPECT_EQ(At(15, 10), 0u);
    FillRectColor(0, 0, 3, 3, 0x0F0F);
    EXPECT_EQ(At(2, 2), 0x0F0Fu);
    // Not clipped by the clip rectangle; a rectangle leaving the back buffer fills nothing.
    SetClip(100, 100, 200, 200);
    FillRectColor(0, 0, 1, 1, 0x00F0);
    EXPECT_EQ(At(0, 0), 0x00F0u);
    FillRectColor(790, 0, 801, 1, 0x00F0);
    EXPECT_EQ(At(795, 0), 0x1234u);
    ClearWhite();
    EXPECT_EQ(At(0, 0), White());
    EXPECT_EQ(At(799, 599), White());
    const int o = CreateObject(7, 5, 2);
    Fill(draw.objects[o].surface, [](int, int) { return 0x5555u; });
    ClearObject(o);
    EXPECT_EQ(PixelAt(draw.objects[o].surface, 6, 4), 0u);
    ClearObject(400);  // an unused entry: nothing happens
    ClearObject(-2);
}

TEST_P(FillsTest, FrameRectOutlinesTheSquare) {
    ClearWhite();
    FrameRect(10, 10, 20, 20);
    for (int y = 8; y < 22; ++y)
        for (int x = 8; x < 22; ++x) {
            const bool edge = (x >= 10 && x < 20 && (y == 10 || y == 19)) ||
                              (y >= 10 && y < 20 && (x == 10 || x == 19));
            ASSERT_EQ(At(x, y), edge ? 0u : White()) << x << "," << y;
        }
}

TEST_P(FillsTest, BlendRectHalvesOverTheClipRectangle) {
    Back(0);
    EXPECT_EQ(BlendRect(5, 5, 10, 10, White()), 1);
    EXPECT_EQ(At(5, 5), draw.pixelFormat.halfMask);
    EXPECT_EQ(At(9, 9), draw.pixelFormat.halfMask);
    EXPECT_EQ(At(10, 9), 0u);
    // Blending again: half of the half plus half of white.
    BlendRect(5, 5, 6, 6, White());
    EXPECT_EQ(At(5, 5), ((draw.pixelFormat.halfMask >> 1) & draw.pixelFormat.halfMask) +
                            draw.pixelFormat.halfMask);
    // Cut to the clip rectangle; a rectangle outside it leaves everything and returns 1.
    Back(0);
    SetClip(100, 100, 200, 200);
    EXPECT_EQ(BlendRect(50, 150, 150, 250, White()), 1);
    EXPECT_EQ(At(99, 150), 0u);
    EXPECT_EQ(At(100, 150), draw.pixelFormat.halfMask);
    EXPECT_EQ(At(149, 199), draw.pixelFormat.halfMask);
    EXPECT_EQ(At(149, 200), 0u);
    EXPECT_EQ(BlendRect(300, 300, 310, 310, White()), 1);
    EXPECT_EQ(At(305, 305), 0u);
    // A clip rectangle beyond the back buffer does not let the blend leave it.
    SetClip(-100, -100, 5000, 5000);
    EXPECT_EQ(BlendRect(-1000000, -1000000, 1000000, 1000000, White()), 1);
    EXPECT_EQ(At(0, 0), draw.pixelFormat.halfMask);
    EXPECT_EQ(At(799, 599), draw.pixelFormat.halfMask);
    os::testing::SetFaultHook([](const char* op) { return std::string(op) == "Lock"; });
    EXPECT_EQ(BlendRect(0, 0, 10, 10, White()), 0);
    os::testing::SetFaultHook(nullptr);
}

TEST_P(FillsTest, PixelsAndPrimitivesDrawOnTheBackBuffer) {
    Back(0);
    SetPixel(3, 4, 0x0000FF);
    int r = 0, g = 0, b = 0;
    GetPixel(3, 4, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    GetPixel(-1, 4, &r, &g, &b);  // outside: the invalid colour's bytes
    EXPECT_EQ(r, 255);
    EXPECT_EQ(b, 255);
    const uint32_t red = os::ColorToPixel(0x0000FF, bpp_), blue = os::ColorToPixel(0xFF0000, bpp_);
    Line(10, 10, 20, 10, 0x0000FF, 1);
    EXPECT_EQ(At(10, 10), red);
    EXPECT_EQ(At(19, 10), red);
    EXPECT_EQ(At(20, 10), 0u);
    Line(10, 30, 20, 30, 0x0000FF, 5);
    EXPECT_EQ(At(15, 28), red);
    EXPECT_EQ(At(20, 30), red);
    Rectangle(40, 40, 50, 45, 0xFF0000, 0x0000FF, 1);
    EXPECT_EQ(At(40, 40), red);
    EXPECT_EQ(At(49, 44), red);
    EXPECT_EQ(At(41, 41), blue);
    EXPECT_EQ(At(50, 44), 0u);
    InvertRect(0, 0, 2, 1);
    EXPECT_EQ(At(0, 0), White());
    EXPECT_EQ(At(1, 0), White());
    EXPECT_EQ(At(2, 0), 0u);
    const os::Point curve[] = {{100, 100}, {110, 80}, {130, 80}, {140, 100}};
    Bezier(curve, 4, 0x0000FF, 1);
    EXPECT_EQ(At(100, 100), red);
    EXPECT_EQ(At(140, 100), 0u);
    // While the back buffer is locked nothing is drawn and nothing fails.
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(os::Lock(draw.backBuffer, &bits, &pitch), os::DD_OK);
    Line(0, 5, 10, 5, 0xFFFFFF, 1);
    SetPixel(0, 6, 0xFFFFFF);
    os::Unlock(draw.backBuffer);
    EXPECT_EQ(At(0, 5), 0u);
    EXPECT_EQ(At(0, 6), 0u);
}

TEST_P(FillsTest, PolygonStylesChooseTheBrushAndTheBackground) {
    const os::Point square[] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    const uint32_t colour = os::ColorToPixel(0x0000FF, bpp_);
    const uint32_t background = os::ColorToPixel(0x00FF00, bpp_);
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        Back(0x0841);
        Polygon(square, 4, 0x0000FF, 0x00FF00, 1, style);
        EXPECT_EQ(At(0, 0), colour);  // the outline
        EXPECT_EQ(At(16, 8), colour);
        EXPECT_EQ(At(9, 9), style == 0 ? 0x0841u : colour);      // on a diagonal of the hatch
        EXPECT_EQ(At(3, 5), style == 1 ? background : 0x0841u);  // in a gap
    }
}

TEST_P(FillsTest, SaveScreenWritesTheTopLeftAsABottomUpBmp) {
    // 5 x 2: rows of 15 bytes of pixels and 1 of padding.
    Back(0);
    const uint32_t colours[2][5] = {{0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000},
                                    {0x808080, 0x102030, 0x0000FF, 0x00FF00, 0xFF0000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) SetPixel(x, y, colours[y][x]);
    SetPixel(5, 0, 0xFFFFFF);  // outside the saved area
    const std::string path = BesideProgram("capture_test.bmp");
    std::remove(path.c_str());
    ASSERT_EQ(SaveScreen("capture_test.bmp", 5, 2), 1);
    const std::vector<uint8_t> file = ReadFile(path);
    std::vector<uint8_t> expected = {
        'B', 'M', 90, 0, 0,  0, 0, 0, 0,    0,    58, 0, 0,    0,  // file header
        40,  0,   0,  0, 5,  0, 0, 0, 2,    0,    0,  0, 1,    0,
        24,  0,  // size, width, height, planes, bits
        0,   0,   0,  0, 32, 0, 0, 0, 0x12, 0x0B, 0,  0, 0x12, 0x0B,
        0,   0,                                            // compression, image, 2834 x 2
        0,   0,   0,  0, 0,  0, 0, 0, 0,    0,    0,  0};  // colours, important, padding
    // Each component as the display holds it: 5 bits times 8 on 16 bits, the byte on 32.
    auto component = [&](uint32_t c, int shift) {
        const int v = (c >> shift) & 0xFF;
        return static_cast<uint8_t>(bpp_ == 2 ? (v >> 3) * 8 : v);
    };
    for (int y = 1; y >= 0; --y) {
        for (int x = 0; x < 5; ++x) {
            expected.push_back(component(colours[y][x], 16));
            expected.push_back(component(colours[y][x], 8));
            expected.push_back(component(colours[y][x], 0));
        }
        expected.push_back(0);
    }
    EXPECT_EQ(file, expected);
    std::remove(path.c_str());
}

TEST_P(FillsTest, SaveScreenCutsItsAreaAndFailsOnlyWithoutALock) {
    const std::string path = BesideProgram("capture_big.bmp");
    ASSERT_EQ(SaveScreen("capture_big.bmp", 100000, -5), 1);
    std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), 58u);
    EXPECT_EQ(file[18] | file[19] << 8, 800);  // the width, cut to the back buffer
    EXPECT_EQ(file[22], 0);
    ASSERT_EQ(SaveScreen("capture_big.bmp", 3, 100000), 1);
    file = ReadFile(path);
    EXPECT_EQ(file.size(), 58u + 12u * 600u);
    std::remove(path.c_str());
    // A file that cannot be made still gives 1.
    EXPECT_EQ(SaveScreen("no_such_folder\\x.bmp", 2, 2), 1);
    os::testing::SetFaultHook([](const char* op) { return std::string(op) == "Lock"; });
    EXPECT_EQ(SaveScreen("capture_big.bmp", 2, 2), 0);
    os::testing::SetFaultHook(nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(BothDepths, FillsTest, testing::Values(16, 32), DepthName);

}  // namespace
