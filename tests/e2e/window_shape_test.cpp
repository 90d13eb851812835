// The window as the desktop sees it: title, client size, position and fixed size.
#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

using WindowShapeTest = GameWindowTest;

TEST_F(WindowShapeTest, TitleIsTheGamesNameInUtf8) {
    EXPECT_EQ(x.Utf8Property(window, "_NET_WM_NAME"), kTitle);
}

TEST_F(WindowShapeTest, ClientAreaIs800By600CentredFromTheFrameMetrics) {
    const Point size = x.ClientSize(window);
    EXPECT_EQ(size.x, kClientWidth);
    EXPECT_EQ(size.y, kClientHeight);
    // The outer window (806 × 625 with its frame) is centred; the client area sits inside the
    // frame's left edge (3) and its caption and top edge (22).
    const Point origin = x.ClientOrigin(window);
    EXPECT_EQ(origin.x, (x.screenWidth() - 806) / 2 + 3);
    EXPECT_EQ(origin.y, (x.screenHeight() - 625) / 2 + 22);
}

TEST_F(WindowShapeTest, CannotBeResized) {
    SizeLimits limits;
    ASSERT_TRUE(x.SizeLimitsOf(window, &limits)) << "no minimum and maximum size given";
    EXPECT_EQ(limits.minimum.x, kClientWidth);
    EXPECT_EQ(limits.minimum.y, kClientHeight);
    EXPECT_EQ(limits.maximum.x, kClientWidth);
    EXPECT_EQ(limits.maximum.y, kClientHeight);
}

// A window that is replaced once drawing starts flickers, and a window manager places the new
// one anew. The hidden cursor shows that whole frames have run, presenting included.
TEST_F(WindowShapeTest, WindowShownFirstIsKeptOnceFramesRun) {
    const Point origin = x.ClientOrigin(window);
    x.WarpPointer({origin.x + kClientWidth / 2, origin.y + kClientHeight / 2});
    ASSERT_TRUE(Eventually([&] { return x.CursorInvisible(); }, kStartLimit));
    EXPECT_TRUE(x.Exists(window)) << "the window was replaced";
    EXPECT_EQ(x.FindWindow(game->pid(), kGameClass, kTitle, {}), window);
}

}  // namespace
}  // namespace e2e
