#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_folders.h"

namespace {

using namespace elDraw;

constexpr uint16_t kUntouched = 0xFFFF;

void FillSurface(os::Surface* s, const std::function<uint16_t(int x, int y)>& value) {
    void* bits = nullptr;
    int pitch = 0, w = 0, h = 0;
    os::GetSurfaceDesc(s, &w, &h);
    ASSERT_EQ(os::Lock(s, &bits, &pitch), os::DD_OK);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x] = value(x, y);
    os::Unlock(s);
}

std::vector<uint16_t> Pixels(os::Surface* s) {
    void* bits = nullptr;
    int pitch = 0, w = 0, h = 0;
    os::GetSurfaceDesc(s, &w, &h);
    std::vector<uint16_t> out;
    if (os::Lock(s, &bits, &pitch) != os::DD_OK) return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x]);
    os::Unlock(s);
    return out;
}

// Every pixel of the Screen sprite names its own place: (x, y) holds y * 32 + x + 1.
uint16_t Place(int x, int y) {
    return static_cast<uint16_t>(y * 32 + x + 1);
}

// What a destination rectangle shows: the Screen sprite moved by (dx, dy).
struct Shown {
    int left, top, right, bottom;  // destination, right and bottom exclusive
    int dx, dy;
};

// The picture a step should leave: untouched but for the listed rectangles.
std::vector<uint16_t> Expected(int w, int h, const std::vector<Shown>& shown) {
    std::vector<uint16_t> out(static_cast<size_t>(w) * h, kUntouched);
    for (const Shown& s : shown)
        for (int y = s.top; y < s.bottom; ++y)
            for (int x = s.left; x < s.right; ++x) out[y * w + x] = Place(x - s.dx, y - s.dy);
    return out;
}

// Rows that the whole width shows unmoved.
std::vector<Shown> Rows(std::initializer_list<int> rows, int w = 20) {
    std::vector<Shown> out;
    for (int y : rows) out.push_back({0, y, w, y + 1, 0, 0});
    return out;
}

std::string Picture(const std::vector<uint16_t>& pixels, int w) {
    std::string text;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == kUntouched)
            text += " .";
        else
            text.append(" ")
                .append(std::to_string((pixels[i] - 1) % 32 - static_cast<int>(i % w)))
                .append("/")
                .append(std::to_string((pixels[i] - 1) / 32));
        if (i % w == static_cast<size_t>(w - 1)) text += "\n";
    }
    return text;
}

class TransitionTest : public EngineTest {
  protected:
    static constexpr int kW = 20, kH = 20;
    void SetUp() override {
        EngineTest::SetUp();
        OpenWindow();
        ASSERT_EQ(Screen(kW, kH, 1), 1);
        FillSurface(draw.objects[1].surface, Place);
    }
    // One transition step at `level` of a transition of `type` and `steps`, on an untouched frame.
    std::vector<uint16_t> Step(int type, int level, int steps) {
        FillSurface(draw.backBuffer, [](int, int) { return kUntouched; });
        draw.transitionType = type;
        draw.transitionSteps = steps;
        draw.fadeLevel = level;
        draw.fadeDirection = 1;
        TransitionStep();
        return Pixels(draw.backBuffer);
    }
};

struct PatternCase {
    int type, level, steps;
    std::vector<Shown> shown;
};

TEST_F(TransitionTest, EveryPatternAtLevelsOneFiveAndTen) {
    const std::vector<Shown> none;
    const std::vector<Shown> whole{{0, 0, kW, kH, 0, 0}};
    const PatternCase cases[] = {
        // Lines whose number the level does not divide.
        {1, 1, 10, none},
        {1, 5, 10, Rows({1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19})},
        {1, 10, 10, Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19})},
        {1, 5, 0, Rows({1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19})},  // no N used
        // Bands of level + 1 lines every N lines.
        {2, 1, 6, Rows({0, 1, 6, 7, 12, 13, 18, 19})},
        {2, 5, 10, Rows({0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15})},
        {2, 1, 10, Rows({0, 1, 10, 11})},
        {2, 10, 25, Rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        // Whole slides by (size / N) * (N - level + 1).
        {5, 1, 10, none},
        {5, 5, 10, {{0, 0, kW, 8, 0, -12}}},
        {5, 10, 10, {{0, 0, kW, 18, 0, -2}}},
        {6, 1, 10, none},
        {6, 5, 10, {{0, 12, kW, kH, 0, 12}}},
        {6, 10, 10, {{0, 2, kW, kH, 0, 2}}},
        {7, 5, 10, {{0, 0, 8, kH, -12, 0}}},
        {7, 10, 10, {{0, 0, 18, kH, -2, 0}}},
        {8, 1, 10, none},
        {8, 5, 10, {{12, 0, kW, kH, 12, 0}}},
        {8, 10, 10, {{2, 0, kW, kH, 2, 0}}},
        // Halves parting: the top half up, the bottom half down (then left and right).
        {9, 1, 10, none},
        {9, 5, 10, {{0, 0, kW, 4, 0, -6}, {0, 16, kW, kH, 0, 6}}},
        {9, 10, 10, {{0, 0, kW, 9, 0, -1}, {0, 11, kW, kH, 0, 1}}},
        {10, 5, 10, {{0, 0, 4, kH, -6, 0}, {16, 0, kW, kH, 6, 0}}},
        {10, 10, 10, {{0, 0, 9, kH, -1, 0}, {11, 0, kW, kH, 1, 0}}},
        // Wipes: the left part grows with the level, the right part from x0 to the edge.
        {11, 1, 10, {{0, 0, 2, kH, 0, 0}}},
        {11, 5, 10, {{0, 0, 10, kH, 0, 0}}},
        {11, 10, 10, whole},
        {12, 1, 10, none},
        {12, 5, 10, {{12, 0, kW, kH, 0, 0}}},
        {12, 10, 10, {{2, 0, kW, kH, 0, 0}}},
        // No number of steps, or no such type: nothing, and never a division by zero.
        {2, 5, 0, none},
        {5, 5, 0, none},
        {9, 5, -3, none},
        {11, 5, 0, none},
        {12, 5, -1, none},
        {13, 5, 10, none},
        {-1, 5, 10, none},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " level " << c.level << " N " << c.steps);
        const auto got = Step(c.type, c.level, c.steps);
        const auto want = Expected(kW, kH, c.shown);
        EXPECT_EQ(got, want) << "got\n" << Picture(got, kW) << "want\n" << Picture(want, kW);
    }
}

// Types 3 and 4: each drawn line or band shifted by its own rand() in -(N - L + 1) … N - L.
TEST_F(TransitionTest, JitteredLinesTakeOneRandomShiftEach) {
    const struct {
        int type, level, steps;
        std::vector<int> rows;  // the lines or the first lines of the bands drawn
        int bandHeight;
    } cases[] = {
        {3, 1, 10, {}, 1},
        {3, 5, 10, {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19}, 1},
        {3, 10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 1},
        {4, 1, 10, {0, 10}, 2},
        {4, 5, 7, {0, 7, 14}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        std::srand(77);
        const auto got = Step(c.type, c.level, c.steps);
        const int after = std::rand();
        std::srand(77);
        std::vector<Shown> shown;
        const int range = 2 * (c.steps - c.level) + 2;
        for (int y : c.rows) {
            const int dx = std::rand() % range - (c.steps - c.level + 1);
            EXPECT_GE(dx, -(c.steps - c.level + 1));
            EXPECT_LE(dx, c.steps - c.level);
            const int left = dx < 0 ? 0 : dx, right = dx < 0 ? kW + dx : kW;
            const int bottom = std::min(y + c.bandHeight, kH);
            // A later band covers the overlap of an earlier one.
            shown.push_back({left, y, right, bottom, dx, 0});
            for (Shown& s : shown)
                if (&s != &shown.back() && s.bottom > y) s.bottom = y;
        }
        EXPECT_EQ(std::rand(), after) << "one rand() per line or band";
        const auto want = Expected(kW, kH, shown);
        EXPECT_EQ(got, want) << "got\n" << Picture(got, kW) << "want\n" << Picture(want, kW);
    }
}

TEST_F(TransitionTest, AnEmptyJitterRangeDrawsNothingAndTakesNoRandomNumber) {
    for (int type : {3, 4}) {
        std::srand(5);
        const int first = std::rand();
        std::srand(5);
        // N = 4, level 5: the range 2·(N - L) + 2 is 0.
        EXPECT_EQ(Step(type, 5, 4), Expected(kW, kH, {}));
        EXPECT_EQ(std::rand(), first);
    }
}

TEST_F(TransitionTest, ATransitionLastsTenPresentedFramesAndEnds) {
    const struct {
        void (*start)();
        std::vector<int> levels;
    } cases[] = {{FadeIn, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
                 {FadeOut, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& c : cases) {
        c.start();
        std::vector<int> seen;
        for (int frame = 0; frame < 12 && draw.fadeLevel != 0; ++frame) {
            seen.push_back(draw.fadeLevel);
            Refresh();
        }
        EXPECT_EQ(seen, c.levels);
        EXPECT_EQ(draw.fadeDirection, 0);
    }
    FadeIn();
    Refresh();
    FadeOut();  // a new transition restarts from its first level
    EXPECT_EQ(draw.fadeLevel, 1);
    EXPECT_EQ(draw.fadeDirection, 1);
}

// The tile fade: frame k of the strip is colour 1000 + k, with one key-coloured (black) pixel.
class TileFadeTest : public TransitionTest {
  protected:
    void SetUp() override {
        TransitionTest::SetUp();
        draw.fadeStrip = CreateObject(640, 48, 1);
        ASSERT_NE(draw.fadeStrip, 0);
        FillSurface(draw.objects[draw.fadeStrip].surface, [](int x, int y) {
            return static_cast<uint16_t>(x % 64 == 3 && y == 3 ? 0 : 1000 + x / 64);
        });
        ApplyKeyRule(draw.objects[draw.fadeStrip].surface, 0x000000);
        draw.transitionType = 0;
    }
    int FrameShown() {
        const auto p = Pixels(draw.backBuffer);
        if (p[0] != kUntouched) {
            EXPECT_EQ(p[3 * kW + 3], kUntouched) << "the strip's key colour lets the frame show";
        }
        for (size_t i = 0; i < p.size(); ++i) {
            if (i == 3 * kW + 3) continue;
            EXPECT_EQ(p[i], p[0]) << i;
        }
        return p[0] == kUntouched ? -1 : p[0] - 1000;
    }
};

TEST_F(TileFadeTest, FadeInShowsStripFramesNineDownToZeroThenNothing) {
    const struct {
        void (*start)();
        std::vector<int> frames;
    } cases[] = {{FadeIn, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1}},
                 {FadeOut, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}}};
    for (const auto& c : cases) {
        c.start();
        std::vector<int> seen;
        for (int frame = 0; frame < 11; ++frame) {
            FillSurface(draw.backBuffer, [](int, int) { return kUntouched; });
            Refresh();
            seen.push_back(FrameShown());
        }
        EXPECT_EQ(seen, c.frames);
    }
}

TEST_F(TileFadeTest, WithoutAStripTheBufferSpriteIsDrawn) {
    draw.fadeStrip = 0;
    FillSurface(draw.objects[0].surface,
                [](int x, int y) { return static_cast<uint16_t>(500 + x + y); });
    draw.fadeLevel = 1;
    draw.fadeDirection = 1;
    FillSurface(draw.backBuffer, [](int, int) { return kUntouched; });
    Refresh();
    EXPECT_EQ(Pixels(draw.backBuffer), Pixels(draw.objects[0].surface));
}

TEST_F(EngineTest, AWipeOfTenStepsCoversEightyPixelsALevelOnAnEightHundredPixelScreen) {
    OpenDisplay();
    FillSurface(draw.objects[1].surface, [](int, int) { return uint16_t{0x1234}; });
    draw.transitionType = 11;
    draw.transitionSteps = 10;
    for (int level : {1, 5, 10}) {
        FillSurface(draw.backBuffer, [](int, int) { return kUntouched; });
        draw.fadeLevel = level;
        draw.fadeDirection = 1;
        TransitionStep();
        const auto p = Pixels(draw.backBuffer);
        for (int x : {0, 80 * level - 1, 80 * level}) {
            if (x >= 800) continue;
            EXPECT_EQ(p[599 * 800 + x], x < 80 * level ? 0x1234 : kUntouched)
                << "level " << level << " x " << x;
        }
    }
}

// The scroll page: a 20 × 60 page over a 64 × 48 tile on the 20 × 20 screen.
class ScrollPageTest : public TransitionTest {
  protected:
    void SetUp() override {
        TransitionTest::SetUp();
        draw.pageObject = CreateObject(20, 60, 1);
        draw.tileObject = CreateObject(64, 48, 1);
        // The page is keyed black above row 30; below it shows its own place.
        FillSurface(draw.objects[draw.pageObject].surface,
                    [](int x, int y) { return static_cast<uint16_t>(y < 30 ? 0 : Place(x, y)); });
        FillSurface(draw.objects[draw.tileObject].surface,
                    [](int x, int y) { return static_cast<uint16_t>(2000 + y * 64 + x); });
        ApplyKeyRule(draw.objects[draw.pageObject].surface, 0x000000);
        draw.scrollLimit = 60;
        draw.pageOffset = 0.0f;
        elSystem::frameTime = 1.0f / 60.0f;
    }
};

TEST_F(ScrollPageTest, TogglingNeedsALoadedPage) {
    draw.scrollLimit = 0;
    ToggleScroll();
    EXPECT_EQ(draw.scrollActive, 0);
    draw.scrollLimit = 60;
    ToggleScroll();
    EXPECT_EQ(draw.scrollActive, 1);
    ToggleScroll();
    EXPECT_EQ(draw.scrollActive, 0);
}

TEST_F(ScrollPageTest, ThePageKeyMovesThePageWithinItsLimits) {
    ToggleScroll();
    const struct {
        int key;
        int frames;
        float offset;
    } steps[] = {
        {os::VK_DOWN, 6, 10.0f},    // 100 pixels a second
        {os::VK_RIGHT, 4, 30.0f},   // 300 a second
        {os::VK_RIGHT, 60, 40.0f},  // the limit less the clip height
        {os::VK_UP, 3, 35.0f},     {os::VK_LEFT, 60, 0.0f},
        {'A', 10, 0.0f},  // any other key leaves the page alone
    };
    for (const auto& s : steps) {
        elSystem::KeyDown(s.key);
        EXPECT_EQ(elSystem::systemState.pageKey, s.key);
        EXPECT_EQ(elSystem::systemState.lastKey, 0);
        for (int i = 0; i < s.frames; ++i) Refresh();
        EXPECT_NEAR(draw.pageOffset, s.offset, 1e-3f) << s.key;
    }
    ToggleScroll();
    Refresh();
    EXPECT_EQ(draw.pageOffset, 0.0f);  // kept while off
}

TEST_F(ScrollPageTest, APageShorterThanTheClipStaysAtTheTop) {
    draw.scrollLimit = 12;
    ToggleScroll();
    elSystem::KeyDown(os::VK_DOWN);
    for (int i = 0; i < 30; ++i) Refresh();
    EXPECT_EQ(draw.pageOffset, 0.0f);
}

TEST_F(ScrollPageTest, ThePageIsDrawnOverTheDriftingTiles) {
    ToggleScroll();
    draw.pageOffset = 25.0f;
    draw.driftX = -10.5f;
    draw.driftY = -47.99f;
    FillSurface(draw.backBuffer, [](int, int) { return kUntouched; });
    Refresh();
    const auto p = Pixels(draw.backBuffer);
    // Rows 0 … 4 of the screen show page rows 25 … 29 (keyed), so the tiles show through.
    EXPECT_EQ(p[0], 2000 + 47 * 64 + 10);      // tile (10, 47) at (0, 0)
    EXPECT_EQ(p[1 * kW], 2000 + 0 * 64 + 10);  // the next tile row starts one line lower
    EXPECT_EQ(p[5 * kW + 7], Place(7, 30));
    EXPECT_EQ(p[19 * kW + 19], Place(19, 44));
    // 10 pixels a second up and to the left; past a whole tile it starts again.
    EXPECT_NEAR(draw.driftX, -10.5f - 1.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(draw.driftY, -47.99f - 1.0f / 6.0f + 48.0f, 1e-4f);
}

// Pictures beside the program, in a folder of the test's own.
class ScrollLoadTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
        WriteBmp24(pictures.PathOf("page.bmp"), 32, 300,
                   [](int, int y) { return y < 10 ? 0u : 0x406080u; });
        WriteBmp24(pictures.PathOf("page2.bmp"), 40, 500, [](int, int) { return 0x808080u; });
        WriteBmp24(pictures.PathOf("tile.bmp"), 64, 48,
                   [](int x, int) { return x < 32 ? 0x102030u : 0u; });
    }
    FolderBesideProgram pictures{"trn-pics"};
};

TEST_F(ScrollLoadTest, LoadsOnceThenReloadsIntoTheSameObjects) {
    SetColorKeyPixel();
    LoadScroll("trn-pics\\page.bmp", "trn-pics\\tile.bmp", 300);
    EXPECT_EQ(draw.keyTopLeft, 0);
    EXPECT_EQ(draw.keyColor, 0u);  // black is the key of both pictures
    const int page = draw.pageObject, tile = draw.tileObject;
    EXPECT_NE(page, 0);
    EXPECT_NE(tile, 0);
    EXPECT_EQ(draw.objects[page].width, 32);
    EXPECT_EQ(draw.scrollLimit, 300);
    draw.pageOffset = 50.0f;
    LoadScroll("trn-pics\\page2.bmp", "trn-pics\\tile.bmp", 500);
    EXPECT_EQ(draw.pageObject, page);
    EXPECT_EQ(draw.tileObject, tile);
    EXPECT_EQ(draw.objects[page].width, 40);
    EXPECT_EQ(draw.objects[page].height, 500);
    EXPECT_EQ(draw.pageOffset, 0.0f);
    EXPECT_EQ(draw.scrollLimit, 500);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(ScrollLoadTest, LoadFadeKeysTheStripOnBlack) {
    SetColorKey(0xFFFFFF);
    LoadFade("trn-pics\\tile.bmp");
    ASSERT_NE(draw.fadeStrip, 0);
    EXPECT_EQ(draw.objects[draw.fadeStrip].key, 0u);
    uint32_t low = 1, high = 1;
    ASSERT_EQ(os::GetColorKey(draw.objects[draw.fadeStrip].surface, os::DDCKEY_SRCBLT, &low, &high),
              os::DD_OK);
    EXPECT_EQ(low, 0u);
}

// A program whose scene 1 starts a fade-out to scene 2 on its third frame.
std::vector<std::string> gLog;
void FadingInit() {
    Screen(800, 600, 1);
    elSystem::SetFrameRate(60);
    elSystem::scene = 1;
}
void FadingFrame() {
    gLog.push_back("scene 1 changed " + std::to_string(elSystem::systemState.sceneChanged));
    Refresh();
    if (gLog.size() == 3) {
        elSystem::systemState.nextScene = 2;
        draw.wipeState = 3;
        draw.savedClipRect = os::Rect{0, 0, 800, 600};
        SetClip(100, 100, 200, 200);
        FadeOut();
    }
}
void OtherScenes(int scene) {
    gLog.push_back("scene " + std::to_string(scene) + " changed " +
                   std::to_string(elSystem::systemState.sceneChanged) + " fade " +
                   std::to_string(draw.fadeLevel));
    Refresh();
}

TEST_F(EngineTest, AFadeOutRunsOnlyRefreshThenTheNextSceneStarts) {
    gLog.clear();
    std::vector<int> levels;
    headless::SetPresentHook([&] {
        levels.push_back(draw.fadeLevel);
        if (headless::PresentCount() == 16) os::PostMessage(os::WM_CLOSE, 0, 0);
    });
    static const std::string title = Sjis("フェード");
    WinMain({title.c_str(), FadingInit, FadingFrame, OtherScenes}, nullptr, nullptr, nullptr,
            os::SW_SHOWNORMAL);
    const std::vector<std::string> want{"scene 1 changed 1",        "scene 1 changed 0",
                                        "scene 1 changed 0",        "scene 2 changed 1 fade 0",
                                        "scene 2 changed 0 fade 0", "scene 2 changed 0 fade 0"};
    EXPECT_EQ(gLog, want);
    // Three frames of scene 1, ten steps of the fade-out (the level after each), then scene 2.
    const std::vector<int> wantLevels{0, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0};
    EXPECT_EQ(levels, wantLevels);
    EXPECT_EQ(draw.wipeState, 0);  // the scene change ended the wipe
    EXPECT_EQ(draw.clipRect.left, 0);
    EXPECT_EQ(draw.clipRect.right, 800);
    // The fade's steps are paced like frames: 16 presents, 16 waits.
    EXPECT_EQ(headless::Sleeps().size(), 16u);
}

}  // namespace
