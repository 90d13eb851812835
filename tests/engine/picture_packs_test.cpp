#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_folders.h"

namespace {

using namespace elDraw;

struct PackRecord {
    int width, height;
    std::string name;  // as stored
    std::vector<uint16_t> pixels;
};

std::string Bytes(const std::vector<PackRecord>& records) {
    std::string out;
    auto word = [&](unsigned v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    for (const PackRecord& r : records) {
        word(static_cast<unsigned>(r.width));
        word(static_cast<unsigned>(r.height));
        out += r.name;
        out += '\0';
        for (uint16_t p : r.pixels) word(p);
    }
    return out;
}

const PackRecord kSmall{2, 1, "A.BMP", {0x0001, 0x7FFF}};
const PackRecord kTitle{3, 2, "TITLE.BMP", {0x7FFF, 0x0001, 0x0000, 0x7C00, 0x03E0, 0x001F}};

// Packs and pictures beside the program, in a folder of the test's own ("pak-pics\").
class PackTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        pictures.MakeFolder("src");
    }
    void WritePack(const std::string& file, const std::string& bytes) {
        pictures.Write(file, bytes);
    }
    std::string Read(const std::string& file) {
        std::ifstream in(dir + "/" + file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Picture(const std::string& utf8, int w, int h, uint32_t (*colour)(int, int)) {
        WriteBmp24(dir + "/src/" + utf8, w, h, colour);
    }
    // The object's pixels as the surface holds them (16- or 32-bit values).
    static std::vector<uint32_t> Pixels(int object) {
        os::Surface* s = draw.objects[object].surface;
        std::vector<uint32_t> out;
        void* bits = nullptr;
        int pitch = 0, w = 0, h = 0;
        os::PixelFormat format;
        os::GetPixelFormat(s, &format);
        os::GetSurfaceDesc(s, &w, &h);
        if (os::Lock(s, &bits, &pitch) != os::DD_OK) return out;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = static_cast<uint8_t*>(bits) + y * pitch;
            for (int x = 0; x < w; ++x)
                out.push_back(format.bitCount == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                                    : reinterpret_cast<const uint32_t*>(row)[x]);
        }
        os::Unlock(s);
        return out;
    }
    static int TakenEntries() {
        int n = 0;
        for (int i = kFirstLoadedObject; i < kObjectCount; ++i) n += draw.objects[i].name[0] != 0;
        return n;
    }
    FolderBesideProgram pictures{"pak-pics"};
    const std::string dir = pictures.path();
};

TEST_F(PackTest, ALookupIgnoresTheCaseOfTheRequestedName) {
    OpenDisplay();
    WritePack("test.pak", Bytes({kSmall, kTitle}));
    SetPackFile("pak-pics\\test.pak");
    for (const char* name : {"title.bmp", "TITLE.BMP", "Title.Bmp"}) {
        const int object = LoadPack(name, 1);
        ASSERT_GE(object, kFirstLoadedObject) << name;
        const SpriteObject& e = draw.objects[object];
        EXPECT_STREQ(e.name, "TITLE.BMP");
        EXPECT_EQ(e.fromPack, 1);
        EXPECT_EQ(e.reloadPlacement, 2);
        EXPECT_EQ(e.width, 3);
        EXPECT_EQ(e.height, 2);
    }
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(PackTest, PixelsBecomeTheDisplaysFormat) {
    const struct {
        int depth;
        std::vector<uint32_t> pixels;
    } cases[] = {
        // 5-6-5: each five bits at the top of its component; green's lowest bit stays 0.
        {16, {0xFFDF, 0x0001, 0x0000, 0xF800, 0x07C0, 0x001F}},
        // X8R8G8B8: each five bits widened to eight.
        {32, {0xFFFFFF, 0x000008, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        TearDown();
        SetUp();
        os::testing::SetDesktopBitsPerPixel(c.depth);
        OpenDisplay();
        WritePack("test.pak", Bytes({kSmall, kTitle}));
        SetPackFile("pak-pics\\test.pak");
        const int object = LoadPack("TITLE.BMP", 1);
        ASSERT_NE(object, 0);
        EXPECT_EQ(Pixels(object), c.pixels);
    }
}

TEST_F(PackTest, ALoadedPackObjectGetsTheColourKeyMode) {
    OpenDisplay();
    WritePack("test.pak", Bytes({kTitle}));
    SetPackFile("pak-pics\\test.pak");
    SetColorKeyPixel();
    const int object = LoadPack("TITLE.BMP", 1);
    uint32_t low = 0, high = 0;
    ASSERT_EQ(os::GetColorKey(draw.objects[object].surface, os::DDCKEY_SRCBLT, &low, &high),
              os::DD_OK);
    EXPECT_EQ(low, 0xFFDFu);  // the top-left pixel
    EXPECT_EQ(draw.objects[object].key, 0xFFFFFFFFu);
}

// A pack is outside input: records that run past the end are failed loads, and no size is
// believed before the file bears it out.
struct BadPack {
    const char* label;
    std::string bytes;
    const char* requested;
    const char* error;  // UTF-8
};

TEST_F(PackTest, BrokenPacksAreFailedLoadsWithTheirMessages) {
    OpenDisplay();
    const std::string title = Bytes({kTitle});
    std::string giant = Bytes({PackRecord{0, 0, "GIANT.BMP", {}}});
    giant[0] = giant[1] = giant[2] = giant[3] = '\xFF';  // 65535 x 65535
    const BadPack cases[] = {
        {"not in the pack", title, "other.bmp", "elDraw::LoadPack : BMPファイルを読み込めません"},
        {"empty file", "", "title.bmp", "elDraw::LoadPack : BMPファイルを読み込めません"},
        {"half a size", title.substr(0, 3), "title.bmp",
         "elDraw::LoadPack : BMPファイルを読み込めません"},
        {"name without its end", title.substr(0, 8), "title.bmp",
         "elDraw::LoadPack : BMPファイルを読み込めません"},
        {"a pixel short", title.substr(0, title.size() - 2), "title.bmp",
         "elDraw::LoadPack : BMPファイルを読み込めません"},
        {"giant", giant + std::string(64, '\x11'), "giant.bmp",
         "elDraw::LoadPack : BMPファイルを読み込めません"},
        {"skipped past the end", giant + title, "title.bmp",
         "elDraw::LoadPack : BMPファイルを読み込めません"},
        {"name too long", title, "abcdefghijklmnopqrstuvwxyz12345",
         "elDraw::LoadPack : ファイル名またはリソース名が長すぎます"},
    };
    SetPackFile("pak-pics\\bad.pak");
    for (const BadPack& c : cases) {
        SCOPED_TRACE(c.label);
        headless::Reset();
        WritePack("bad.pak", c.bytes);
        const int before = TakenEntries();
        EXPECT_EQ(LoadPack(c.requested, 1), 0);
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{c.error});
        EXPECT_EQ(TakenEntries(), before) << "no object is made for a record that is not there";
    }
}

TEST_F(PackTest, WithoutAPackFileBothLoadersSaySo) {
    OpenDisplay();
    EXPECT_EQ(LoadPack("title.bmp", 1), 0);
    SetPackFile("pak-pics\\missing.pak");
    EXPECT_EQ(SwapPack("title.bmp", 4, 1), 0);
    SetPackFile("pak-pics");  // a folder
    EXPECT_EQ(LoadPack("title.bmp", 1), 0);
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{
                                "elDraw::LoadPack : パックファイル名が指定されていません",
                                "elDraw::SwapPack : パックファイル名が指定されていません",
                                "elDraw::LoadPack : パックファイル名が指定されていません"}));
}

TEST_F(PackTest, AnEmptyRecordIsRefusedByTheBlankObject) {
    OpenDisplay();
    WritePack("test.pak", Bytes({PackRecord{0, 4, "NONE.BMP", {}}}));
    SetPackFile("pak-pics\\test.pak");
    EXPECT_EQ(LoadPack("none.bmp", 1), 0);
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>{"elDraw::CreateObject : スプライトを作成できません"});
}

TEST_F(PackTest, ASurfaceThatCannotBeLockedGivesZeroWithoutAReport) {
    OpenDisplay();
    WritePack("test.pak", Bytes({kTitle}));
    SetPackFile("pak-pics\\test.pak");
    os::testing::SetFaultHook([](const char* op) { return std::strcmp(op, "Lock") == 0; });
    EXPECT_EQ(LoadPack("title.bmp", 1), 0);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(PackTest, TenFailedCopiesAreReported) {
    OpenDisplay();
    WritePack("test.pak", Bytes({kTitle}));
    SetPackFile("pak-pics\\test.pak");
    int copies = 0;
    os::testing::SetFaultHook(
        [&](const char* op) { return std::strcmp(op, "Blt") == 0 && ++copies; });
    EXPECT_EQ(LoadPack("title.bmp", 1), 0);
    EXPECT_EQ(copies, 10);
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>{"elDraw::LoadPack : サーフェース間で展開できません"});
}

TEST_F(PackTest, SwapPackReloadsIntoTheSameObject) {
    OpenDisplay();
    WritePack("test.pak", Bytes({kSmall, kTitle}));
    SetPackFile("pak-pics\\test.pak");
    const int object = CreateObject(50, 40, 1);
    EXPECT_EQ(SwapPack("a.bmp", object, 1), object);
    EXPECT_EQ(draw.objects[object].width, 2);
    EXPECT_STREQ(draw.objects[object].name, "A.BMP");
    EXPECT_EQ(draw.objects[object].fromPack, 1);
    EXPECT_EQ(Pixels(object), (std::vector<uint32_t>{0x0001, 0xFFDF}));
    EXPECT_EQ(SwapPack(draw.objects[object].name, object, 2), object);  // its own name
    EXPECT_EQ(SwapPack("title.bmp", object, 2), object);
    EXPECT_EQ(draw.objects[object].width, 3);
    EXPECT_EQ(draw.objects[object].height, 2);
    EXPECT_EQ(SwapPack("title.bmp", 512, 2), 0);
    EXPECT_EQ(SwapPack("title.bmp", -1, 2), 0);
    EXPECT_TRUE(ErrorTexts().empty());
}

// A free entry is a valid target too; the loader's temporary object must not take it as well.
TEST_F(PackTest, SwapPackIntoAFreeEntryFillsThatEntry) {
    OpenDisplay();
    WritePack("test.pak", Bytes({kTitle}));
    SetPackFile("pak-pics\\test.pak");
    const int before = TakenEntries();
    ASSERT_EQ(draw.objects[kFirstLoadedObject].name[0], 0);
    EXPECT_EQ(SwapPack("title.bmp", kFirstLoadedObject, 1), kFirstLoadedObject);
    const SpriteObject& e = draw.objects[kFirstLoadedObject];
    ASSERT_NE(e.surface, nullptr);
    EXPECT_STREQ(e.name, "TITLE.BMP");
    EXPECT_EQ(Pixels(kFirstLoadedObject),
              (std::vector<uint32_t>{0xFFDF, 0x0001, 0x0000, 0xF800, 0x07C0, 0x001F}));
    EXPECT_EQ(TakenEntries(), before + 1) << "the temporary object is gone again";
    EXPECT_TRUE(ErrorTexts().empty());
}

// Surfaces lost between filling the temporary object and copying it: the retry after Restore
// copies the record's pixels again, not what the restored temporary holds.
TEST_F(PackTest, ACopyRetriedAfterALostSurfaceStillCopiesThePicture) {
    OpenDisplay();
    WritePack("test.pak", Bytes({kSmall, kTitle}));
    SetPackFile("pak-pics\\test.pak");
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "SwapPack" : "LoadPack");
        const int target = swap ? LoadPack("a.bmp", 1) : 0;
        int copies = 0;
        os::testing::SetFaultHook([&](const char* op) {
            if (std::strcmp(op, "Blt") != 0 || ++copies > 1) return false;
            os::testing::LoseAllSurfaces();
            return true;  // this copy fails; the next one meets the lost surfaces
        });
        const int object = swap ? SwapPack("title.bmp", target, 1) : LoadPack("title.bmp", 1);
        os::testing::SetFaultHook(nullptr);
        ASSERT_NE(object, 0);
        EXPECT_GE(copies, 2);
        EXPECT_EQ(Pixels(object),
                  (std::vector<uint32_t>{0xFFDF, 0x0001, 0x0000, 0xF800, 0x07C0, 0x001F}));
    }
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(PackTest, RestoreReloadsAPackObjectUnderItsNumber) {
    OpenDisplay();
    WritePack("test.pak", Bytes({kSmall, kTitle}));
    SetPackFile("pak-pics\\test.pak");
    CreateObject(8, 8, 1);
    const int object = LoadPack("title.bmp", 1);
    const std::vector<uint32_t> pixels = Pixels(object);
    os::testing::LoseAllSurfaces();
    Restore();
    EXPECT_EQ(draw.objects[object].fromPack, 1);
    EXPECT_STREQ(draw.objects[object].name, "TITLE.BMP");
    EXPECT_EQ(Pixels(object), pixels);
    EXPECT_TRUE(ErrorTexts().empty());
    // The same through a lost draw, as a frame meets it.
    os::testing::LoseAllSurfaces();
    DrawObject(0, 0, object, 0, 0, 3, 2);
    EXPECT_EQ(Pixels(object), pixels);
}

uint32_t White(int, int) {
    return 0xFFFFFF;
}
// (4, 4, 4) is not black, but its five-bit values are all 0; black itself; then a colour.
uint32_t Mixed(int x, int) {
    return x == 0 ? 0x040404 : x == 1 ? 0x000000 : 0x0810F8;
}

TEST_F(PackTest, ConvertRefusesASixteenBitDesktop) {
    OpenDisplay();
    Picture("w.bmp", 2, 2, White);
    EXPECT_EQ(Convert("pak-pics\\out.pak", "pak-pics\\src", 1), 0);
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>{"elDraw::Convert : 画面をフルカラーにして下さい"});
    struct stat st;
    EXPECT_NE(::stat((dir + "/out.pak").c_str(), &st), 0);
}

TEST_F(PackTest, ConvertWritesARecordPerPictureWithTheBlackRule) {
    os::testing::SetDesktopBitsPerPixel(32);
    OpenDisplay();
    Picture("w.bmp", 2, 1, White);
    Picture("表紙.bmp", 3, 1, Mixed);
    Picture("notes.txt", 1, 1, White);  // not a BMP name
    WritePack("out.pak", "old contents");
    const int before = TakenEntries();
    EXPECT_EQ(Convert("pak-pics\\out.pak", "pak-pics\\src", 1), 1);
    EXPECT_TRUE(ErrorTexts().empty());
    EXPECT_EQ(TakenEntries(), before);
    const std::string want = Bytes({PackRecord{2, 1, "W.BMP", {0x7FFF, 0x7FFF}},
                                    PackRecord{3, 1, Sjis("表紙.BMP"), {0x0001, 0x0000, 0x045F}}});
    EXPECT_EQ(Read("out.pak"), want);
    EXPECT_EQ(Convert("pak-pics\\out.pak", "pak-pics\\src", 0), 1);  // appends
    EXPECT_EQ(Read("out.pak"), want + want);

    // What Convert wrote, LoadPack reads.
    SetPackFile("pak-pics\\out.pak");
    const int object = LoadPack(Sjis("表紙.bmp").c_str(), 1);
    ASSERT_NE(object, 0);
    EXPECT_EQ(Pixels(object), (std::vector<uint32_t>{0x000008, 0x000000, 0x0810FF}));
}

TEST_F(PackTest, ConvertSkipsAPictureThatWillNotLoadAndFreesItsEntry) {
    os::testing::SetDesktopBitsPerPixel(32);
    OpenDisplay();
    Picture("good.bmp", 1, 1, White);
    WritePack("src/broken.bmp", "BM not a picture");
    const int before = TakenEntries();
    EXPECT_EQ(Convert("pak-pics\\out.pak", "pak-pics\\src", 1), 1);
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>{"elDraw::LoadObject : BMPファイルを読み込めません"});
    EXPECT_EQ(TakenEntries(), before);
    EXPECT_EQ(Read("out.pak"), Bytes({PackRecord{1, 1, "GOOD.BMP", {0x7FFF}}}));
}

TEST_F(PackTest, ConvertOfAFolderWithoutPicturesSucceedsAndWritesNothing) {
    os::testing::SetDesktopBitsPerPixel(32);
    OpenDisplay();
    EXPECT_EQ(Convert("pak-pics\\out.pak", "pak-pics\\src", 1), 1);
    struct stat st;
    EXPECT_NE(::stat((dir + "/out.pak").c_str(), &st), 0);
}

}  // namespace
