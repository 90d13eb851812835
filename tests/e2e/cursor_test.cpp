// The mouse cursor is hidden while it is over the client area.
#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

using CursorTest = GameWindowTest;

// The main loop looks at the pointer once per frame (13 ms); this allows for a loaded machine.
constexpr std::chrono::milliseconds kCursorLimit{2000};

TEST_F(CursorTest, HiddenOverTheClientAreaShownOutsideHiddenAgainOnReturn) {
    const Point origin = x.ClientOrigin(window);
    const Point inside{origin.x + kClientWidth / 2, origin.y + kClientHeight / 2};
    const Point corner{origin.x + kClientWidth - 1, origin.y + kClientHeight - 1};
    const Point outside{origin.x - 20, origin.y - 20};

    x.WarpPointer(inside);
    EXPECT_TRUE(Eventually([&] { return x.CursorInvisible(); }, kCursorLimit));
    // Outside the window the desktop's own cursor shows: this proves the test can see a cursor.
    x.WarpPointer(outside);
    EXPECT_TRUE(Eventually([&] { return !x.CursorInvisible(); }, kCursorLimit));
    x.WarpPointer(corner);
    EXPECT_TRUE(Eventually([&] { return x.CursorInvisible(); }, kCursorLimit));
}

}  // namespace
}  // namespace e2e
