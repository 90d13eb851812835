// F12 in the real window: the presented frame is saved as a PNG in the user's pictures folder
// and its path is told on standard error.
#include <X11/keysym.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Picture ReadPpm(const std::string& path) {
    Picture p;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return p;
    int max = 0;
    if (std::fscanf(f, "P6 %d %d %d", &p.width, &p.height, &max) == 3 && max == 255 &&
        std::fgetc(f) == '\n' && p.width > 0 && p.height > 0 && p.width <= 4096 &&
        p.height <= 4096) {
        p.rgb.resize(size_t(p.width) * p.height * 3);
        if (std::fread(p.rgb.data(), 1, p.rgb.size(), f) != p.rgb.size()) p.rgb.clear();
    }
    std::fclose(f);
    return p;
}

Picture ReadPng(const std::string& path) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        p.width = static_cast<int>(image.width);
        p.height = static_cast<int>(image.height);
        p.rgb = std::move(rgb);
    }
    png_image_free(&image);
    return p;
}

std::string Text(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenshotTest, F12SavesThePresentedFrameInThePicturesFolder) {
    XSession x;
    ASSERT_TRUE(x.connected());
    // A home of the test's own whose folder list names a pictures folder in it.
    const std::string home = ::testing::TempDir() + "screenshot_home_" + std::to_string(::getpid());
    const std::string pictures = home + "/Bilder";
    ASSERT_EQ(
        std::system(("rm -rf '" + home + "' && mkdir -p '" + pictures + "' '" + home + "/.config'")
                        .c_str()),
        0);
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "# folders\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const std::string dump = home + "/frame.ppm", errors = home + "/errors.txt";
    ChildProcess probe(ProgramPath("PRESENT_PROBE_BINARY"),
                       {{"PRESENT_PROBE_DUMP", dump},
                        {"MILTERRA_DEPTH", GetParam()},
                        {"HOME", home},
                        {"XDG_CONFIG_HOME", ""}},
                       std::nullopt, errors);
    Picture expected;
    ASSERT_TRUE(Eventually([&] { return !(expected = ReadPpm(dump)).rgb.empty(); }, kStartLimit))
        << "no back buffer dump" << (probe.Running() ? "" : Ended(probe));
    const Window window = x.FindWindow(probe.pid(), "present_probe", kTitle, kStartLimit);
    ASSERT_NE(window, 0u);

    x.PressKey(window, XK_F12);
    const std::regex said("screenshot saved: (" + pictures +
                          "/milterra-[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.png)\n");
    std::smatch found;
    std::string told;
    ASSERT_TRUE(Eventually(
        [&] {
            told = Text(errors);
            return std::regex_search(told, found, said);
        },
        kStartLimit))
        << "standard error: " << told;
    const Picture shot = ReadPng(found[1].str());
    EXPECT_EQ(shot.width, kClientWidth);
    EXPECT_EQ(shot.height, kClientHeight);
    EXPECT_TRUE(shot.rgb == expected.rgb) << "the screenshot differs from the presented frame";

    // Pictures taken within the same second take the next free names (F12 pressed twice
    // between two frames saves the one frame once).
    std::set<std::string> paths;
    for (size_t more = 2; more <= 3; ++more) {
        x.PressKey(window, XK_F12);
        EXPECT_TRUE(Eventually(
            [&] {
                paths.clear();
                const std::string t = Text(errors);
                for (auto it = std::sregex_iterator(t.begin(), t.end(), said);
                     it != std::sregex_iterator(); ++it)
                    if (ReadPng((*it)[1].str()).rgb == expected.rgb) paths.insert((*it)[1].str());
                return paths.size() == more;
            },
            kStartLimit))
            << Text(errors);
    }

    x.PressKey(window, XK_Escape);
    EXPECT_EQ(probe.WaitExit(kExitLimit), 0);
    std::system(("rm -rf '" + home + "'").c_str());
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenshotTest, ::testing::Values("16", "32"),
                         [](const auto& info) { return std::string("Depth") + info.param; });

}  // namespace
}  // namespace e2e
