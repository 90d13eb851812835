// The window at an integer scale: its client area is the frame's size times the scale, each frame
// pixel shows as a square of window pixels, and the engine still sees its own 800 x 600 client
// area (a click is told in frame pixels). Runs on a virtual screen of kScreenWidth x
// kScreenHeight (see CMakeLists.txt), where scale 3 is the largest that fits. In full screen (under
// a window manager, which makes full-screen windows) the frame fills the screen's height with its
// aspect kept, between black bars, at a scale that is no whole number.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/game_window.h"
#include "tests/e2e/probe_picture.h"

namespace e2e {
namespace {

constexpr int kScreenWidth = 2600, kScreenHeight = 1850;

struct Case {
    const char* name;
    const char* scale;    // MILTERRA_SCALE
    const char* present;  // MILTERRA_PRESENT; empty: the path the program chooses
    const char* depth;    // MILTERRA_DEPTH; empty: 16 bits
    int expected;         // the scale the window gets
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The window `shown` (width x height) holding `frame` blown up `scale` times from (left, top),
// black around it; the first pixel that differs, or empty.
std::string CentredDifference(const std::vector<uint32_t>& shown, int width, int height,
                              const Picture& frame, int scale, int left, int top) {
    if (shown.size() != size_t(width) * height)
        return "read " + std::to_string(shown.size()) + " pixels of the window";
    size_t differing = 0;
    std::ostringstream first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int fx = x - left, fy = y - top;
            const bool inside =
                fx >= 0 && fy >= 0 && fx < frame.width * scale && fy < frame.height * scale;
            const uint32_t want =
                inside ? frame.pixels[size_t(fy / scale) * frame.width + fx / scale] : 0;
            const uint32_t got = shown[size_t(y) * width + x];
            if (got == want) continue;
            if (differing++ == 0)
                first << "; first at (" << x << ", " << y << "): window " << std::hex << got
                      << ", want " << want;
        }
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ" + first.str();
}

// The first window pixel that differs from the frame blown up `scale` times; empty when none.
std::string Difference(const std::vector<uint32_t>& shown, const Picture& frame, int scale) {
    return CentredDifference(shown, frame.width * scale, frame.height * scale, frame, scale, 0, 0);
}

std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The present probe, started with `settings`, its first back buffer read and its window found.
struct ProbeRun {
    std::string dump, mouse;  // where it writes its back buffer and the clicks it sees
    std::unique_ptr<ChildProcess> probe;
    Picture frame;
    Window window = 0;
};

void StartProbe(XSession& x, const std::string& name, Environment settings, ProbeRun* run) {
    const std::string stem = ::testing::TempDir() + name + std::to_string(::getpid());
    run->dump = stem + ".ppm";
    run->mouse = stem + ".mouse";
    std::remove(run->dump.c_str());
    std::remove(run->mouse.c_str());
    settings.push_back({"PRESENT_PROBE_DUMP", run->dump});
    settings.push_back({"PRESENT_PROBE_MOUSE", run->mouse});
    run->probe = std::make_unique<ChildProcess>(ProgramPath("PRESENT_PROBE_BINARY"), settings);
    ASSERT_TRUE(
        Eventually([&] { return !(run->frame = ReadPpm(run->dump)).pixels.empty(); }, kStartLimit))
        << "no back buffer dump at " << run->dump
        << (run->probe->Running() ? "" : Ended(*run->probe));
    std::remove(run->dump.c_str());
    run->window = x.FindWindow(run->probe->pid(), "present_probe", kTitle, kStartLimit);
    ASSERT_NE(run->window, 0u) << "the probe's window did not appear";
    // The engine drew its own 800 x 600 frame; the window shows that, scaled.
    ASSERT_EQ(run->frame.width, kClientWidth);
    ASSERT_EQ(run->frame.height, kClientHeight);
    const std::set<uint32_t> colours(run->frame.pixels.begin(), run->frame.pixels.end());
    ASSERT_GT(colours.size(), 500u) << "the probe drew too little to compare";
}

class ScaledWindowTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScaledWindowTest, ShowsEachFramePixelAsASquareAndTellsClicksInFramePixels) {
    const Case& c = GetParam();
    XSession x;
    ASSERT_TRUE(x.connected());
    ASSERT_EQ(x.screenWidth(), kScreenWidth) << "the virtual screen has the wrong size";
    ASSERT_EQ(x.screenHeight(), kScreenHeight);
    ProbeRun run;
    StartProbe(
        x, std::string("scaled_") + c.name,
        {{"MILTERRA_SCALE", c.scale}, {"MILTERRA_PRESENT", c.present}, {"MILTERRA_DEPTH", c.depth}},
        &run);
    if (HasFatalFailure()) return;
    const Window window = run.window;
    const Picture& frame = run.frame;
    const std::string& mouse = run.mouse;
    const Point size = x.ClientSize(window);
    EXPECT_EQ(size.x, kClientWidth * c.expected);
    EXPECT_EQ(size.y, kClientHeight * c.expected);
    const Point origin = x.ClientOrigin(window);
    EXPECT_GE(origin.x, 0);
    EXPECT_GE(origin.y, 0);
    EXPECT_LE(origin.x + size.x, kScreenWidth) << "the window leaves the screen";
    EXPECT_LE(origin.y + size.y, kScreenHeight) << "the window leaves the screen";

    std::string difference;
    Eventually(
        [&] {
            difference = Difference(x.Capture(window, size), frame, c.expected);
            return difference.empty();
        },
        std::chrono::milliseconds(3000));
    EXPECT_EQ(difference, "");

    // A click on the last window pixel of frame pixel (123, 45) is a click there.
    const int s = c.expected;
    x.Click({origin.x + 123 * s + s - 1, origin.y + 45 * s + s - 1});
    std::string seen;
    EXPECT_TRUE(Eventually([&] { return !(seen = ReadLine(mouse)).empty(); }, kStartLimit))
        << "the probe saw no click";
    EXPECT_EQ(seen, "123 45");
    std::remove(mouse.c_str());
    // And one on the first window pixel of frame pixel (700, 580).
    x.Click({origin.x + 700 * s, origin.y + 580 * s});
    EXPECT_TRUE(Eventually([&] { return (seen = ReadLine(mouse)) == "700 580"; }, kStartLimit))
        << "the probe saw the click at " << seen;

    x.PressKey(window, XK_Escape);
    EXPECT_EQ(run.probe->WaitExit(kExitLimit), 0);
    std::remove(mouse.c_str());
}

// The screen showing `frame` fitted: black outside the picture, and inside it each pixel the
// frame's pixel at the same place. `slack` lets a pixel show a neighbour of that frame pixel
// instead (a renderer rounds at the edges between texels its own way).
std::string FullScreenDifference(const std::vector<uint32_t>& shown, const Picture& frame,
                                 bool slack) {
    const int height = kScreenHeight, width = kScreenHeight * frame.width / frame.height;
    const int left = (kScreenWidth - width) / 2;
    if (shown.size() != size_t(kScreenWidth) * kScreenHeight)
        return "read " + std::to_string(shown.size()) + " pixels of the screen";
    const auto at = [&](int fx, int fy) {
        fx = std::clamp(fx, 0, frame.width - 1);
        fy = std::clamp(fy, 0, frame.height - 1);
        return frame.pixels[size_t(fy) * frame.width + fx];
    };
    size_t differing = 0;
    std::ostringstream first;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t got = shown[size_t(y) * kScreenWidth + x];
            bool good;
            if (x < left || x >= left + width) {
                good = got == 0;
            } else {
                const int fx = (x - left) * frame.width / width, fy = y * frame.height / height;
                good = got == at(fx, fy);
                for (int dy = -1; slack && !good && dy <= 1; ++dy)
                    for (int dx = -1; !good && dx <= 1; ++dx) good = got == at(fx + dx, fy + dy);
            }
            if (good) continue;
            if (differing++ == 0)
                first << "; first at (" << x << ", " << y << "): screen " << std::hex << got;
        }
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ" + first.str();
}

struct FullScreenCase {
    const char* present;  // MILTERRA_PRESENT
    bool slack;           // a renderer draws: its rounding between neighbours is let be
};

void PrintTo(const FullScreenCase& c, std::ostream* out) {
    *out << c.present;
}

class FullScreenTest : public ::testing::TestWithParam<FullScreenCase> {};

TEST_P(FullScreenTest, FillsTheScreenWithTheAspectKeptAndTellsClicksInFramePixels) {
    XSession x;
    ASSERT_TRUE(x.connected());
    ASSERT_EQ(x.screenWidth(), kScreenWidth) << "the virtual screen has the wrong size";
    ASSERT_EQ(x.screenHeight(), kScreenHeight);
    ChildProcess manager("/usr/bin/matchbox-window-manager");
    ASSERT_TRUE(Eventually([&] { return x.WindowManagerRuns(); }, kStartLimit))
        << "the window manager did not start" << (manager.Running() ? "" : Ended(manager));
    ProbeRun run;
    StartProbe(x, std::string("full_") + GetParam().present,
               {{"PRESENT_PROBE_FULLSCREEN", "1"}, {"MILTERRA_PRESENT", GetParam().present}}, &run);
    if (HasFatalFailure()) return;
    const Window window = run.window;
    const Picture& frame = run.frame;
    const std::string& mouse = run.mouse;
    std::string difference;
    Eventually(
        [&] {
            const Point size = x.ClientSize(window);
            if (size.x != kScreenWidth || size.y != kScreenHeight) {
                difference =
                    "the window is " + std::to_string(size.x) + " x " + std::to_string(size.y);
                return false;
            }
            difference = FullScreenDifference(x.Capture(window, size), frame, GetParam().slack);
            return difference.empty();
        },
        std::chrono::milliseconds(5000));
    EXPECT_EQ(difference, "");

    // The picture is 2466 pixels wide from x = 67, 1850 high: frame pixel (400, 300) starts at
    // window pixel (67 + 1233.3, 925), rounded up.
    const Point origin = x.ClientOrigin(window);
    x.Click({origin.x + 67 + 1234, origin.y + 925});
    std::string seen;
    EXPECT_TRUE(Eventually([&] { return !(seen = ReadLine(mouse)).empty(); }, kStartLimit))
        << "the probe saw no click";
    EXPECT_EQ(seen, "400 300");

    x.PressKey(window, XK_Escape);
    EXPECT_EQ(run.probe->WaitExit(kExitLimit), 0);
    std::remove(mouse.c_str());
}

class MaximisedWindowTest : public ::testing::TestWithParam<FullScreenCase> {};

// A window manager that gives every window the whole screen: the picture takes the largest whole
// scale that fits the window, centred, black around it, and clicks are still told in frame pixels.
TEST_P(MaximisedWindowTest, CentresThePictureAtTheLargestWholeScale) {
    XSession x;
    ASSERT_TRUE(x.connected());
    ChildProcess manager("/usr/bin/matchbox-window-manager");
    ASSERT_TRUE(Eventually([&] { return x.WindowManagerRuns(); }, kStartLimit))
        << "the window manager did not start" << (manager.Running() ? "" : Ended(manager));
    ProbeRun run;
    StartProbe(x, std::string("maximised_") + GetParam().present,
               {{"MILTERRA_PRESENT", GetParam().present}}, &run);
    if (HasFatalFailure()) return;
    Point size{};
    ASSERT_TRUE(Eventually(
        [&] {
            size = x.ClientSize(run.window);
            return size.x > 2 * kClientWidth && size.y > 2 * kClientHeight;
        },
        kStartLimit))
        << "the window manager left the window at " << size.x << " x " << size.y;
    const int scale = std::min(size.x / kClientWidth, size.y / kClientHeight);
    const int left = (size.x - kClientWidth * scale) / 2,
              top = (size.y - kClientHeight * scale) / 2;
    std::string difference;
    Eventually(
        [&] {
            difference = CentredDifference(x.Capture(run.window, size), size.x, size.y, run.frame,
                                           scale, left, top);
            return difference.empty();
        },
        std::chrono::milliseconds(5000));
    EXPECT_EQ(difference, "") << "scale " << scale << " at (" << left << ", " << top << ")";

    const Point origin = x.ClientOrigin(run.window);
    x.Click({origin.x + left + 123 * scale + scale - 1, origin.y + top + 45 * scale});
    std::string seen;
    EXPECT_TRUE(Eventually([&] { return !(seen = ReadLine(run.mouse)).empty(); }, kStartLimit))
        << "the probe saw no click";
    EXPECT_EQ(seen, "123 45");

    x.PressKey(run.window, XK_Escape);
    EXPECT_EQ(run.probe->WaitExit(kExitLimit), 0);
    std::remove(run.mouse.c_str());
}

INSTANTIATE_TEST_SUITE_P(Paths, MaximisedWindowTest,
                         ::testing::Values(FullScreenCase{"surface", false},
                                           FullScreenCase{"texture", false}),
                         [](const auto& info) { return std::string(info.param.present); });

INSTANTIATE_TEST_SUITE_P(Paths, FullScreenTest,
                         ::testing::Values(FullScreenCase{"surface", false},
                                           FullScreenCase{"texture", true}),
                         [](const auto& info) { return std::string(info.param.present); });

INSTANTIATE_TEST_SUITE_P(
    Settings, ScaledWindowTest,
    ::testing::Values(Case{"Twice_WindowSurface", "2", "surface", "", 2},
                      Case{"Twice_Texture", "2", "texture", "", 2},
                      Case{"Twice_WindowSurface32Bit", "2", "surface", "32", 2},
                      Case{"Auto_ChosenPath", "auto", "", "", 3},
                      Case{"TooLargeCutToFit_WindowSurface", "9", "surface", "", 3},
                      Case{"Unreadable_ChosenPath", "x2", "", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
