// The frame's place in a larger window: integer scales, the fitted full screen with its bars, the
// mapping of window pixels back to frame pixels, and the player's scale setting.
#include "platform/sdl/frame_placement.h"

#include <gtest/gtest.h>

namespace os::place {
namespace {

TEST(FramePlacementTest, ScaleOneMapsEveryPixelToItself) {
    const Placement p = Scaled(800, 600, 1);
    EXPECT_TRUE(Identity(p));
    for (int v : {-5, 0, 1, 399, 799, 800}) {
        EXPECT_EQ(FrameX(p, v), v);
        EXPECT_EQ(FrameY(p, v), v);
        EXPECT_EQ(WindowX(p, v), v);
    }
}

TEST(FramePlacementTest, IntegerScaleShowsEachFramePixelAsASquare) {
    const Placement p = Scaled(800, 600, 3);
    EXPECT_FALSE(Identity(p));
    EXPECT_EQ(p.width, 2400);
    EXPECT_EQ(p.height, 1800);
    struct Case {
        int window, frame;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {2399, 799}, {-1, -1}, {-3, -1}, {-4, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(FrameX(p, c.window), c.frame) << c.window;
        EXPECT_EQ(FrameY(p, c.window), c.frame) << c.window;
    }
    // The first window pixel of each frame pixel, and the right edge.
    EXPECT_EQ(WindowX(p, 1), 3);
    EXPECT_EQ(WindowX(p, 800), 2400);
    EXPECT_EQ(WindowY(p, -1), -3);
}

TEST(FramePlacementTest, AWindowOfAnySizeHoldsTheLargestWholeScaleCentred) {
    struct Case {
        int windowWidth, windowHeight;
        int scale, x, y;
    } cases[] = {
        {800, 600, 1, 0, 0},
        {1600, 1200, 2, 0, 0},
        {2400, 1800, 3, 0, 0},
        {1594, 1178, 1, 397, 289},
        {2600, 1850, 3, 100, 25},
        {1601, 1300, 2, 0, 50},
        {700, 500, 1, 0, 0},
        {900, 500, 1, 50, 0},
        {100000, 100000, kMaxScale, 43600, 45200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight));
        const Placement p = InWindow(800, 600, 800, 600, c.windowWidth, c.windowHeight);
        EXPECT_EQ(p.width, 800 * c.scale);
        EXPECT_EQ(p.height, 600 * c.scale);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(FrameX(p, c.x + 123 * c.scale + c.scale - 1), 123);
        EXPECT_EQ(FrameY(p, c.y + 45 * c.scale), 45);
    }
    // A part of the frame presented alone keeps the whole client area's scale and place.
    const Placement part = InWindow(400, 300, 800, 600, 1600, 1300);
    EXPECT_EQ(part.width, 800);
    EXPECT_EQ(part.y, 50);
}

TEST(FramePlacementTest, FittedKeepsTheAspectBetweenBars) {
    struct Case {
        int windowWidth, windowHeight;
        Placement expected;
    } cases[] = {
        {1920, 1080, {240, 0, 1440, 1080, 800, 600}},  // bars left and right
        {1280, 1024, {0, 32, 1280, 960, 800, 600}},    // bars above and below
        {1600, 1200, {0, 0, 1600, 1200, 800, 600}},    // no bars
        {800, 600, {0, 0, 800, 600, 800, 600}},        // the frame's own size
        {640, 480, {0, 0, 640, 480, 800, 600}},        // smaller: cut down
    };
    for (const Case& c : cases) {
        const Placement p = Fitted(800, 600, c.windowWidth, c.windowHeight);
        EXPECT_EQ(p.x, c.expected.x) << c.windowWidth;
        EXPECT_EQ(p.y, c.expected.y) << c.windowWidth;
        EXPECT_EQ(p.width, c.expected.width) << c.windowWidth;
        EXPECT_EQ(p.height, c.expected.height) << c.windowWidth;
    }
    EXPECT_TRUE(Identity(Fitted(800, 600, 800, 600)));
}

// At a scale that is no whole number, every window pixel of the picture still shows a frame pixel
// inside the frame, the columns showing each frame pixel are contiguous, and each frame pixel
// is shown at least once.
TEST(FramePlacementTest, FittedMappingCoversTheFrameWithoutGapsOrOverrun) {
    const Placement p = Fitted(800, 600, 1920, 1080);
    EXPECT_EQ(FrameX(p, p.x), 0);
    EXPECT_EQ(FrameX(p, p.x + p.width - 1), 799);
    EXPECT_EQ(FrameX(p, p.x - 1), -1);  // the bar, left of the picture
    int previous = -1;
    for (int x = p.x; x < p.x + p.width; ++x) {
        const int f = FrameX(p, x);
        ASSERT_TRUE(f == previous || f == previous + 1) << "at window column " << x;
        // WindowX gives the first column that shows f.
        if (f != previous) {
            ASSERT_EQ(WindowX(p, f), x);
        }
        previous = f;
    }
    EXPECT_EQ(previous, 799);
    EXPECT_EQ(WindowX(p, 800), p.x + p.width);
    EXPECT_EQ(WindowY(p, 600), p.y + p.height);
}

TEST(FramePlacementTest, ChooseScaleTakesCutsOrRefusesTheSetting) {
    struct Case {
        const char* setting;
        int usableWidth, usableHeight;
        int expected;
        bool noted;
    } cases[] = {
        {nullptr, 1920, 1080, 1, false},
        {"", 1920, 1080, 1, false},
        {"1", 1920, 1080, 1, false},
        {"auto", 1920, 1080, 1, false},
        {"auto", 1920, 1200, 2, false},
        {"auto", 3840, 2160, 3, false},
        {"auto", 640, 480, 1, false},
        {"2", 3840, 2160, 2, false},
        {"4", 3840, 2160, 3, true},
        {"2", 1920, 1080, 1, true},
        {"0", 3840, 2160, 1, true},
        {"-2", 3840, 2160, 1, true},
        {"2x", 3840, 2160, 1, true},
        {"17", 99999, 99999, 1, true},
        {"99999999999999999999", 3840, 2160, 1, true},
    };
    for (const Case& c : cases) {
        std::string note = "left over";
        EXPECT_EQ(ChooseScale(c.setting, 800, 600, c.usableWidth, c.usableHeight, &note),
                  c.expected)
            << (c.setting ? c.setting : "(none)") << " on " << c.usableWidth;
        EXPECT_EQ(!note.empty(), c.noted) << (c.setting ? c.setting : "(none)") << ": " << note;
    }
}

}  // namespace
}  // namespace os::place
