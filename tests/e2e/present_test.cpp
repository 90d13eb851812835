// What the window shows is exactly the back buffer that was presented, in both pixel formats.
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/e2e/game_window.h"
#include "tests/e2e/probe_picture.h"

namespace e2e {
namespace {

std::string Difference(const std::vector<uint32_t>& shown, const Picture& expected) {
    if (shown.size() != expected.pixels.size())
        return "read " + std::to_string(shown.size()) + " pixels of the window";
    size_t differing = 0, first = 0;
    for (size_t i = shown.size(); i-- > 0;)
        if (shown[i] != expected.pixels[i]) ++differing, first = i;
    if (differing == 0) return "";
    std::ostringstream s;
    s << differing << " pixels differ; first at (" << first % expected.width << ", "
      << first / expected.width << "): window " << std::hex << shown[first] << ", back buffer "
      << expected.pixels[first];
    return s.str();
}

// True when every pixel is a 5-6-5 colour widened by bit repetition, as a 16-bit buffer gives.
bool AllFrom16Bit(const Picture& p) {
    const auto widened = [](uint32_t level, int bits) {
        const uint32_t v = level >> (8 - bits);
        return ((v << (8 - bits)) | (v >> (2 * bits - 8))) == level;
    };
    for (uint32_t c : p.pixels)
        if (!widened(c >> 16, 5) || !widened((c >> 8) & 255, 6) || !widened(c & 255, 5))
            return false;
    return true;
}

struct Depth {
    const char* name;
    const char* variable;  // MILTERRA_DEPTH; empty: not set, the 16-bit default
    bool sixteenBit;
};

struct Path {
    const char* name;
    const char* variable;  // MILTERRA_PRESENT; empty: not set, the path the program chooses
};

using Case = std::tuple<Depth, Path>;

void PrintTo(const Case& c, std::ostream* out) {
    *out << std::get<0>(c).name << " " << std::get<1>(c).name;
}

class PresentTest : public ::testing::TestWithParam<Case> {
  protected:
    const Depth& depth() const { return std::get<0>(GetParam()); }
    const Path& path() const { return std::get<1>(GetParam()); }
    void ExpectWindowShowsTheBackBuffer(bool moving);
};

// What the window shows after the probe's frames: the same frame again and again, or (moving)
// frames that each change part of the last and then come to rest.
void PresentTest::ExpectWindowShowsTheBackBuffer(bool moving) {
    XSession x;
    ASSERT_TRUE(x.connected());
    const std::string dump = ::testing::TempDir() + "present_" + depth().name + path().name +
                             (moving ? "moving" : "") + std::to_string(::getpid()) + ".ppm";
    std::remove(dump.c_str());
    ChildProcess probe(ProgramPath("PRESENT_PROBE_BINARY"),
                       {{"PRESENT_PROBE_DUMP", dump},
                        {"PRESENT_PROBE_MOTION", moving ? "1" : ""},
                        {"MILTERRA_DEPTH", depth().variable},
                        {"MILTERRA_PRESENT", path().variable}});
    Picture expected;
    ASSERT_TRUE(Eventually([&] { return !(expected = ReadPpm(dump)).pixels.empty(); }, kStartLimit))
        << "no back buffer dump at " << dump << (probe.Running() ? "" : Ended(probe));
    std::remove(dump.c_str());
    // Looked up after the first present, so that this test is about pixels alone.
    const Window window = x.FindWindow(probe.pid(), "present_probe", kTitle, kStartLimit);
    ASSERT_NE(window, 0u) << "the probe's window did not appear";
    ASSERT_EQ(expected.width, kClientWidth);
    ASSERT_EQ(expected.height, kClientHeight);
    // A blank or failed drawing would make the comparison say nothing.
    const std::set<uint32_t> colours(expected.pixels.begin(), expected.pixels.end());
    ASSERT_GT(colours.size(), 500u) << "the probe drew too little to compare";
    EXPECT_EQ(AllFrom16Bit(expected), depth().sixteenBit) << "the surfaces have the wrong depth";

    // Every frame presents the same picture; the first ones may still be on their way.
    std::string difference;
    Eventually(
        [&] {
            difference = Difference(x.Capture(window, {kClientWidth, kClientHeight}), expected);
            return difference.empty();
        },
        std::chrono::milliseconds(3000));
    EXPECT_EQ(difference, "");

    x.PressKey(window, XK_Escape);
    EXPECT_EQ(probe.WaitExit(kExitLimit), 0);
}

TEST_P(PresentTest, WindowShowsTheBackBufferPixelForPixel) {
    ExpectWindowShowsTheBackBuffer(false);
}

TEST_P(PresentTest, WindowShowsTheLastOfChangingFramesPixelForPixel) {
    ExpectWindowShowsTheBackBuffer(true);
}

// Each depth on each way of presenting: the one the program picks, and each forced.
INSTANTIATE_TEST_SUITE_P(DepthsAndPaths, PresentTest,
                         ::testing::Combine(::testing::Values(Depth{"Default16Bit", "", true},
                                                              Depth{"Asked32Bit", "32", false}),
                                            ::testing::Values(Path{"ChosenPath", ""},
                                                              Path{"WindowSurface", "surface"},
                                                              Path{"Texture", "texture"})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace e2e
