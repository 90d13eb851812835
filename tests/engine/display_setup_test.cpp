#include <cstring>
#include <string>

#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elDraw;

class DisplaySetupTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenWindow();
    }
    // Makes the `nth` call (from 1) of `operation` fail.
    void FailNth(const std::string& operation, int nth) {
        os::testing::SetFaultHook([operation, nth, count = 0](const char* op) mutable {
            return operation == op && ++count == nth;
        });
    }
};

TEST_F(DisplaySetupTest, WidthMinusOneTakesTheDefaultSize) {
    ASSERT_EQ(Screen(-1, 5, 1), 1);
    EXPECT_EQ(draw.screenWidth, 800);
    EXPECT_EQ(draw.screenHeight, 600);
    EXPECT_EQ(draw.clipRect.right, 800);
    EXPECT_EQ(draw.clipRect.bottom, 600);
    EXPECT_EQ(draw.presentSource.right, 800);
    EXPECT_EQ(draw.presentDest.left, elSystem::systemState.clientX);
    EXPECT_EQ(draw.presentDest.right, elSystem::systemState.clientX + 800);
}

TEST_F(DisplaySetupTest, EachStepReportsItsOwnFailure) {
    const struct {
        const char* operation;
        int nth;
        const char* message;
    } cases[] = {
        {"DirectDrawCreate", 2, "DirectDrawが使用できません"},  // the 1st is the enumeration's
        {"SetCooperativeLevel", 1, "フルスクリーン化できません"},
        {"CreateSurface", 1, "表画面が生成できません"},
        {"CreateSurface", 2, "裏画面が生成できません"},
        {"CreateClipper", 1, "クリップが生成できません"},
        {"SetClipperWindow", 1, "クリップにウィンドウハンドルを設定できません"},
        {"SetClipper", 1, "表画面をクリップできません"},
        {"CreateSurface", 3, "Bufferスプライトが生成できません"},
        {"CreateSurface", 4, "Screenスプライトが生成できません"},
        {"CreateSurface", 5, "Fontスプライトが生成できません"},
        {"CreateSurface", 6, "Fontバッファスプライトが生成できません"},
        {"GetPixelFormat", 5, "ピクセル情報が取得できません"},  // after the four key rules
    };
    for (const auto& c : cases) {
        headless::Reset();
        OpenWindow();
        if (std::strcmp(c.operation, "DirectDrawCreate") == 0) {
            os::testing::SetFaultHook(
                [](const char* op) { return std::strcmp(op, "DirectDrawCreate") == 0; });
        } else {
            FailNth(c.operation, c.nth);
        }
        EXPECT_EQ(Screen(800, 600, 1), 0) << c.message;
        EXPECT_EQ(ErrorTexts(),
                  std::vector<std::string>{std::string("elDraw::Screen : ") + c.message});
        EXPECT_EQ(elSystem::IsError(), 1);
        os::testing::SetFaultHook(nullptr);
        Release();
    }
}

TEST_F(DisplaySetupTest, SetUpClearsTheErrorFlag) {
    elSystem::systemState.errorFlag = 1;
    ASSERT_EQ(Screen(800, 600, 1), 1);
    EXPECT_EQ(elSystem::IsError(), 0);
}

TEST_F(DisplaySetupTest, FullScreenFallsBackThroughTheGivenDepths) {
    elSystem::systemState.fullScreen = 1;
    const struct {
        int depth, fallback1, fallback2;
        int result;
        int depthAfter;
    } cases[] = {{16, 0, 0, 1, 16},
                 {24, 0, 0, 0, 24},
                 {24, 32, 0, 1, 32},
                 {24, 8, 16, 1, 16},
                 {24, 8, 0, 0, 8}};
    for (const auto& c : cases) {
        headless::Reset();
        OpenWindow();
        elSystem::systemState.fullScreen = 1;
        SetDepth(c.depth, c.fallback1, c.fallback2);
        EXPECT_EQ(Screen(800, 600, 1), c.result) << c.depth << "/" << c.fallback1;
        EXPECT_EQ(draw.fullScreenDepth, c.depthAfter);
        if (!c.result) {
            EXPECT_EQ(ErrorTexts(),
                      std::vector<std::string>{"elDraw::Screen : 解像度が変更できません"});
        }
        Release();
    }
    elSystem::systemState.fullScreen = 0;
    SetDepth(16, 0, 0);
}

TEST_F(DisplaySetupTest, InternalSpritesHaveTheirNamesSizesAndBlackKeys) {
    ASSERT_EQ(Screen(800, 600, 1), 1);
    const char* names[] = {"内部用１", "内部用２", "内部用３", "内部用４"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Utf8(draw.objects[i].name), names[i]);
        EXPECT_NE(draw.objects[i].surface, nullptr);
        EXPECT_EQ(draw.objects[i].width, 800);
        EXPECT_EQ(draw.objects[i].height, 600);
        EXPECT_EQ(draw.objects[i].reloadPlacement, 2);
        uint32_t key = 1;
        ASSERT_EQ(os::GetColorKey(draw.objects[i].surface, os::DDCKEY_SRCBLT, &key, nullptr),
                  os::DD_OK);
        EXPECT_EQ(key, 0u);
    }
    for (int i = 4; i < kObjectCount; ++i) {
        EXPECT_EQ(draw.objects[i].surface, nullptr);
        EXPECT_EQ(draw.objects[i].name[0], 0);
        EXPECT_EQ(draw.objects[i].reloadPlacement, 2);
    }
    EXPECT_EQ(draw.stretchFlag, 1);
    EXPECT_EQ(draw.hardwareDevice, 0);
    EXPECT_NE(draw.fontDescription, nullptr);
    EXPECT_EQ(draw.spriteTextDrawFlag, 1);
}

TEST_F(DisplaySetupTest, PixelFormatDescriptionFromMasks) {
    PixelFormatDescription d;
    ASSERT_TRUE(DescribePixelFormat(0xF800, 0x07E0, 0x001F, &d));
    EXPECT_EQ(d.shift[0], 11);
    EXPECT_EQ(d.shift[1], 5);
    EXPECT_EQ(d.shift[2], 0);
    EXPECT_EQ(d.max[0], 31u);
    EXPECT_EQ(d.max[1], 63u);
    EXPECT_EQ(d.max[2], 31u);
    EXPECT_EQ(d.shift5[0], 11);
    EXPECT_EQ(d.shift5[1], 6);
    EXPECT_EQ(d.shift5[2], 0);
    EXPECT_EQ(d.halfMask, 0x7BEFu);
    EXPECT_EQ(d.halfMask2, 0x7BEF7BEFu);
    EXPECT_EQ(d.colorMask, 0xFFFFu);

    ASSERT_TRUE(DescribePixelFormat(0x7C00, 0x03E0, 0x001F, &d));
    EXPECT_EQ(d.shift[0], 10);
    EXPECT_EQ(d.max[1], 31u);
    EXPECT_EQ(d.shift5[1], 5);
    EXPECT_EQ(d.halfMask, 0x3DEFu);
    EXPECT_EQ(d.colorMask, 0x7FFFu);

    ASSERT_TRUE(DescribePixelFormat(0xFF0000, 0x00FF00, 0x0000FF, &d));
    EXPECT_EQ(d.shift[0], 16);
    EXPECT_EQ(d.max[0], 255u);
    EXPECT_EQ(d.shift5[0], 16);
    EXPECT_EQ(d.halfMask, 0x7F7F7Fu);
    EXPECT_EQ(d.colorMask, 0xFFFFFFu);

    EXPECT_FALSE(DescribePixelFormat(0, 0, 0, &d));  // a palettised display: refused, no loop
}

TEST_F(DisplaySetupTest, SineTable) {
    BuildSineTable();
    EXPECT_EQ(tables.sineTable[0], 0);
    EXPECT_EQ(tables.sineTable[90], 360);
    EXPECT_EQ(tables.sineTable[270], -360);
    EXPECT_EQ(tables.sineTable[30], 179);  // sin 30° × 360 is just under 180
    EXPECT_EQ(tables.sineTable[180], 0);
    EXPECT_EQ(tables.sineTable[45], 254);
    EXPECT_EQ(tables.sineTable[449], 359);  // cos 359°
}

TEST_F(DisplaySetupTest, SixteenBitTablesOnA565Display) {
    ASSERT_EQ(Screen(800, 600, 1), 1);  // the headless desktop has 16 bits per pixel
    const uint8_t* white = tables.pixelToComponents[0xFFFF];
    EXPECT_EQ(white[0], 31);
    EXPECT_EQ(white[1], 31);
    EXPECT_EQ(white[2], 31);
    const uint8_t* mixed = tables.pixelToComponents[(3 << 11) | (7 << 5) | 9];
    EXPECT_EQ(mixed[0], 3);
    EXPECT_EQ(mixed[1], 3);  // 6-bit green halved
    EXPECT_EQ(mixed[2], 9);
    EXPECT_EQ(tables.crossFadeTable[0][0][5][0], 5 << 11);
    EXPECT_EQ(tables.crossFadeTable[1][10][20][25], (10 + 4) << 6);
    EXPECT_EQ(tables.crossFadeTable[2][31][3][31], 31);
    EXPECT_EQ(tables.fadeAddTable[2][3][10][25], 31);
    EXPECT_EQ(tables.fadeAddTable[0][12][10][4], 4 << 11);
    EXPECT_EQ(tables.subtractTable[0][10][3], 7 << 11);
    EXPECT_EQ(tables.subtractTable[1][3][10], 0);
    EXPECT_EQ(tables.averageOfThree[93], 31);
    EXPECT_EQ(tables.averageOfThree[2], 0);
    int counts[3] = {};
    for (uint8_t r : tables.randomTable) {
        ASSERT_LT(r, 3);
        ++counts[r];
    }
    for (int c : counts) EXPECT_GT(c, 3000);
}

TEST_F(DisplaySetupTest, ReleaseFreesEverything) {
    ASSERT_EQ(Screen(800, 600, 1), 1);
    ASSERT_GT(CreateObject(8, 8, 2), 0);
    Release();
    EXPECT_EQ(draw.directDraw, nullptr);
    EXPECT_EQ(draw.backBuffer, nullptr);
    EXPECT_EQ(draw.primarySurface, nullptr);
    EXPECT_EQ(draw.clipper, nullptr);
    for (const auto& e : draw.objects) EXPECT_EQ(e.surface, nullptr);
}

}  // namespace
