// The engine's showcase in a real window: Right wipes the first scene away through the engine's
// fade-out, and when it ends the next scene starts and shows exactly what the headless runner
// draws for it.
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

// The 24-bit bottom-up BMP the runner writes, as 0xRRGGBB rows top-down; empty when unreadable.
std::vector<uint32_t> ReadBmp24(const std::string& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(in), {}};
    const size_t row = (size_t(width) * 3 + 3) & ~size_t{3};
    if (b.size() < 54 + row * height) return {};
    std::vector<uint32_t> out;
    for (int y = 0; y < height; ++y) {
        const size_t at = 54 + row * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const auto c = [&](int i) { return uint32_t(uint8_t(b[at + 3 * x + i])); };
            out.push_back(c(2) << 16 | c(1) << 8 | c(0));
        }
    }
    return out;
}

// The second scene as the runner draws it once its fade-in is over (Right pressed at frame 20).
std::vector<uint32_t> SecondSceneHeadless() {
    const std::string dir = ::testing::TempDir() + "showcase_" + std::to_string(::getpid());
    const std::string script = dir + "/input.txt", shot = dir + "/scene2.bmp";
    std::system(("mkdir -p '" + dir + "'").c_str());
    std::ofstream(script) << "20 RIGHT down\n21 RIGHT up\n";
    const std::string command =
        "cd '" + dir + "' && '" + ProgramPath("MILTERRA_REPLAY") +
        "' --program showcase --frames 60 --input input.txt --shot 60:" + shot + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto pixels = ReadBmp24(shot, kClientWidth, kClientHeight);
    std::system(("rm -rf '" + dir + "'").c_str());
    return pixels;
}

TEST(ShowcaseWindowTest, TheFadeOutEndsAndTheNextSceneStarts) {
    const std::vector<uint32_t> expected = SecondSceneHeadless();
    ASSERT_EQ(expected.size(), size_t(kClientWidth) * kClientHeight);

    XSession x;
    ASSERT_TRUE(x.connected());
    ChildProcess showcase(ProgramPath("SHOWCASE_BINARY"));
    const Window window =
        x.FindWindow(showcase.pid(), "milterra-showcase", kShowcaseTitle, kStartLimit);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear"
                          << (showcase.Running() ? "" : Ended(showcase));
    const Point size{kClientWidth, kClientHeight};
    const auto at = [](const std::vector<uint32_t>& p, int px, int py) {
        return p.empty() ? 0xFFFFFFFFu : p[size_t(py) * kClientWidth + px];
    };
    // The first scene has been uncovered when its right edge shows (the black goes right).
    ASSERT_TRUE(Eventually([&] { return at(x.Capture(window, size), 799, 300) != 0; }, kStartLimit))
        << "the first scene did not appear";
    ASSERT_NE(x.Capture(window, size), expected) << "the first scene already looks like the second";

    x.HoldKey(window, XK_Right, std::chrono::milliseconds(60));
    // The fade-out covers the scene with black from the left; the next scene then comes out of
    // the black and stays.
    bool wipeSeen = false;
    std::vector<uint32_t> shown;
    const bool arrived = Eventually(
        [&] {
            shown = x.Capture(window, size);
            if (at(shown, 0, 300) == 0 && at(shown, 799, 300) != 0 && shown != expected)
                wipeSeen = true;
            return shown == expected;
        },
        std::chrono::milliseconds(5000));
    EXPECT_TRUE(wipeSeen) << "no frame of the wipe was seen";
    EXPECT_TRUE(arrived) << "the second scene did not appear as the runner draws it";
    EXPECT_TRUE(showcase.Running());

    x.PressKey(window, XK_Escape);
    EXPECT_EQ(showcase.WaitExit(kExitLimit), 0);
}

}  // namespace
}  // namespace e2e
