#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_folders.h"

namespace {

using namespace elDraw;

constexpr uint32_t kBlack = 0x000000;

// Pictures are found beside the program: the tests write theirs into a folder there.
class SpriteObjectsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
    }
    // Writes a picture and returns the engine name that loads it ("spr-pics\NAME").
    std::string Picture(const std::string& file, int w, int h, uint32_t (*colour)(int, int)) {
        WriteBmp24(pictures.PathOf(file), w, h, colour);
        return "SPR-PICS\\" + file;  // any letter case finds the folder
    }
    std::string RawFile(const std::string& file, const std::string& bytes) {
        pictures.Write(file, bytes);
        return "spr-pics\\" + file;
    }
    FolderBesideProgram pictures{"spr-pics"};
    const std::string folder = pictures.path();
};

// A picture with a black frame and a red-green gradient inside.
uint32_t Framed(int x, int y) {
    if (x == 0 || y == 0 || x == 15 || y == 15) return 0x000000;
    return (static_cast<uint32_t>(x * 16) << 16) | (static_cast<uint32_t>(y * 16) << 8) | 0x40;
}
uint32_t TopLeftMagenta(int x, int y) {
    return (x + y) % 3 == 0 ? 0xFF00FF : 0x20A020;
}
uint32_t NearBlack(int x, int) {
    return x < 2 ? 0x040204 : 0x808080;
}
uint32_t Blue(int, int) {
    return 0x0000FF;
}

TEST_F(SpriteObjectsTest, LoadedPictureDrawsWithBlackTransparent) {
    const int n = LoadObject(Picture("framed.bmp", 16, 16, Framed).c_str(), 2);
    ASSERT_GE(n, kFirstLoadedObject);
    EXPECT_EQ(draw.objects[n].width, 16);
    EXPECT_EQ(draw.objects[n].height, 16);
    EXPECT_EQ(draw.objects[n].key, kBlack);
    os::Blt(draw.backBuffer, nullptr, nullptr, nullptr, os::DDBLT_COLORFILL, 0x001F);  // blue
    DrawObject(100, 100, n, 0, 0, 16, 16);
    EXPECT_EQ(BackBufferPixel(100, 100), 0x0000FFu);  // black frame: transparent
    EXPECT_EQ(BackBufferPixel(105, 107) & 0xF8FCF8, Framed(5, 7) & 0xF8FCF8);
    DrawObjectOpaque(200, 100, n, 0, 0, 16, 16);
    EXPECT_EQ(BackBufferPixel(200, 100), 0x000000u);  // opaque copy overwrites
}

TEST_F(SpriteObjectsTest, TopLeftModeKeysOnTheTopLeftPixel) {
    SetColorKeyPixel();
    const int n = LoadObject(Picture("corner.bmp", 9, 9, TopLeftMagenta).c_str(), 2);
    ASSERT_GT(n, 0);
    EXPECT_EQ(draw.objects[n].key, 0xFFFFFFFFu);
    Clear();
    DrawObject(0, 0, n, 0, 0, 9, 9);
    EXPECT_EQ(BackBufferPixel(0, 0), 0u);
    EXPECT_EQ(BackBufferPixel(3, 0), 0u);
    EXPECT_NE(BackBufferPixel(1, 0), 0u);
}

TEST_F(SpriteObjectsTest, TheKeyIsTakenFromTheConvertedSurface) {
    // Near-black truncates to the 16-bit value of black, so it turns transparent too.
    const int n = LoadObject(Picture("nearblack.bmp", 4, 4, NearBlack).c_str(), 2);
    ASSERT_GT(n, 0);
    os::Blt(draw.backBuffer, nullptr, nullptr, nullptr, os::DDBLT_COLORFILL, 0x07E0);  // green
    DrawObject(10, 10, n, 0, 0, 4, 4);
    EXPECT_EQ(BackBufferPixel(10, 10), BackBufferPixel(0, 0));
    EXPECT_EQ(BackBufferPixel(12, 10), 0x848284u);  // 0x808080 in 5-6-5, expanded again
}

TEST_F(SpriteObjectsTest, NamesUpToThirtyCharacters) {
    const std::string thirty = "spr-pics\\a2345678901234567.bmp";
    ASSERT_EQ(thirty.size(), 30u);
    Picture("a2345678901234567.bmp", 2, 2, Blue);
    EXPECT_GT(LoadObject(thirty.c_str(), 2), 0);
    const int nextFree = CreateObject(1, 1, 2);
    ReleaseObject(nextFree);
    EXPECT_EQ(LoadObject((thirty + "x").c_str(), 2), 0);
    EXPECT_EQ(SwapObject((thirty + "x").c_str(), nextFree, 2), 0);
    const std::vector<std::string> expected = {
        "elDraw::LoadObject : ファイル名またはリソース名が長すぎます",
        "elDraw::SwapObject : ファイル名またはリソース名が長すぎます"};
    EXPECT_EQ(ErrorTexts(), expected);
    EXPECT_EQ(draw.objects[nextFree].name[0], 0);  // refused before an entry was taken
}

TEST_F(SpriteObjectsTest, AFullTableRefusesAndAFreedEntryIsReusedFirst) {
    for (int i = kFirstLoadedObject; i < kObjectCount; ++i) ASSERT_EQ(CreateObject(2, 2, 2), i);
    EXPECT_EQ(CreateObject(2, 2, 2), 0);
    EXPECT_EQ(LoadObject(Picture("full.bmp", 2, 2, Blue).c_str(), 2), 0);
    const std::vector<std::string> expected = {"elDraw::CreateObject : オブジェクト数が多過ぎます",
                                               "elDraw::LoadObject : オブジェクト数が多過ぎます"};
    EXPECT_EQ(ErrorTexts(), expected);
    ReleaseObject(300);
    ReleaseObject(100);
    EXPECT_EQ(CreateObject(2, 2, 2), 100);
    EXPECT_EQ(CreateObject(2, 2, 2), 300);
}

TEST_F(SpriteObjectsTest, LoadingTheSameFileTwiceGivesTwoObjects) {
    const std::string name = Picture("twice.bmp", 3, 3, Blue);
    const int a = LoadObject(name.c_str(), 2);
    const int b = LoadObject(name.c_str(), 2);
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_NE(draw.objects[a].surface, draw.objects[b].surface);
}

TEST_F(SpriteObjectsTest, MissingOrMalformedFilesReportAndKeepTheEntry) {
    const std::string garbage = RawFile("bad.bmp", std::string("BM\x10\0\0\0garbage", 13));
    const int missing = LoadObject("spr-pics\\none.bmp", 2);
    const int malformed = LoadObject(garbage.c_str(), 2);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(malformed, 0);
    const std::vector<std::string> expected(2, "elDraw::LoadObject : BMPファイルを読み込めません");
    EXPECT_EQ(ErrorTexts(), expected);
    EXPECT_STREQ(draw.objects[4].name, "spr-pics\\none.bmp");
    EXPECT_EQ(draw.objects[4].surface, nullptr);
    EXPECT_EQ(CreateObject(1, 1, 2), 6);  // both entries stay taken
    Restore();                            // passes over entries without a surface
    EXPECT_EQ(ErrorTexts().size(), 2u);
}

// The box keeps its fixed text; the line on stderr names the file and what is wrong with it.
TEST_F(SpriteObjectsTest, AFailedLoadSaysWhichFileAndWhy) {
    const std::string good = Picture("good.bmp", 16, 16, Framed);
    std::string whole;
    {
        FILE* f = std::fopen((folder + "/good.bmp").c_str(), "rb");
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) whole.append(buffer, n);
        std::fclose(f);
    }
    ASSERT_GT(whole.size(), 100u);
    ::mkdir((folder + "/dir.bmp").c_str(), 0755);
    const struct {
        std::string name;
        const char* why;
    } cases[] = {
        {"spr-pics\\none.bmp", "none.bmp: not found"},
        {RawFile("empty.bmp", ""), "empty.bmp: an empty file"},
        {RawFile("zip.bmp", std::string("PK\3\4 not a picture")), "zip.bmp: not a BMP file"},
        {RawFile("short.bmp", std::string("BM\x10\0\0\0garbage", 13)),
         "short.bmp: truncated in its headers"},
        {RawFile("cut.bmp", whole.substr(0, whole.size() - 10)),
         "cut.bmp: truncated in its pixels"},
        {"spr-pics\\dir.bmp", "dir.bmp: not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadObject(c.name.c_str(), 2), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("picture not loaded: " + folder + "/" + c.why), std::string::npos)
            << said;
        EXPECT_EQ(ErrorTexts().back(), "elDraw::LoadObject : BMPファイルを読み込めません");
    }
    ::rmdir((folder + "/dir.bmp").c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_NE(LoadObject(good.c_str(), 2), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("picture not loaded"),
              std::string::npos);
}

TEST_F(SpriteObjectsTest, SwapObjectReplacesThePictureAndItsSize) {
    const int n = LoadObject(Picture("small.bmp", 4, 4, Blue).c_str(), 2);
    ASSERT_EQ(SwapObject(Picture("large.bmp", 16, 16, Framed).c_str(), n, 2), 1);
    EXPECT_EQ(draw.objects[n].width, 16);
    EXPECT_EQ(draw.objects[n].height, 16);
    EXPECT_EQ(SwapObject("spr-pics\\gone.bmp", n, 2), 0);
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>{"elDraw::SwapObject : BMPファイルを読み込めません"});
    EXPECT_EQ(draw.objects[n].surface, nullptr);
    EXPECT_STREQ(draw.objects[n].name, "spr-pics\\gone.bmp");
}

TEST_F(SpriteObjectsTest, LostSurfacesComeBackWithTheirPicturesAndBlankObjectsBlank) {
    const int picture = LoadObject(Picture("keep.bmp", 16, 16, Framed).c_str(), 2);
    SetColorKeyPixel();
    const int corner = LoadObject(Picture("keep2.bmp", 9, 9, TopLeftMagenta).c_str(), 2);
    const int blank = CreateObject(16, 16, 2);
    Clear();
    DrawObjectOpaque(0, 0, picture, 0, 0, 16, 16);
    CopyScreen(blank, 0, 0, 16, 16);

    os::testing::LoseAllSurfaces();
    DrawObject(0, 0, picture, 0, 0, 16, 16);  // answers lost: everything is restored

    EXPECT_FALSE(os::IsLost(draw.backBuffer));
    Clear();
    DrawObjectOpaque(0, 0, picture, 0, 0, 16, 16);
    EXPECT_EQ(BackBufferPixel(5, 7) & 0xF8FCF8, Framed(5, 7) & 0xF8FCF8);
    DrawObjectOpaque(20, 0, blank, 0, 0, 16, 16);
    EXPECT_NE(BackBufferPixel(25, 7) & 0xF8FCF8, Framed(5, 7) & 0xF8FCF8);  // not redrawn
    EXPECT_EQ(draw.objects[corner].key, 0xFFFFFFFFu);
    Clear();
    DrawObject(0, 0, corner, 0, 0, 9, 9);
    EXPECT_EQ(BackBufferPixel(0, 0), 0u);  // still keyed on its top-left pixel
    EXPECT_NE(BackBufferPixel(1, 0), 0u);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(SpriteObjectsTest, ObjectColorKeysCanBeSetAndCopied) {
    const int a = LoadObject(Picture("keys.bmp", 9, 9, TopLeftMagenta).c_str(), 2);
    const int b = CreateObject(9, 9, 2);
    SetObjectColorKey(a, 0xFF00FF);
    EXPECT_EQ(draw.objects[a].key, 0xFF00FFu);
    uint32_t key = 0;
    os::GetColorKey(draw.objects[a].surface, os::DDCKEY_SRCBLT, &key, nullptr);
    EXPECT_EQ(key, 0xF81Fu);
    CopyColorKey(b, a);
    uint32_t copied = 0;
    os::GetColorKey(draw.objects[b].surface, os::DDCKEY_SRCBLT, &copied, nullptr);
    EXPECT_EQ(copied, 0xF81Fu);
    SetObjectColorKeyPixel(b);
    EXPECT_EQ(draw.objects[b].key, 0xFFFFFFFFu);
}

TEST_F(SpriteObjectsTest, KeyRuleRetriesWhileTheSurfaceIsStillDrawing) {
    int busy = 3;
    os::testing::SetFaultHook(
        [&busy](const char* op) { return std::strcmp(op, "LockBusy") == 0 && busy-- > 0; });
    const int n = CreateObject(4, 4, 2);
    uint32_t key = 1;
    os::GetColorKey(draw.objects[n].surface, os::DDCKEY_SRCBLT, &key, nullptr);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(busy, -1);
}

}  // namespace
