#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elSystem;

class WindowProcTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenWindow();
        Pump();
    }
};

intptr_t Point(int x, int y) {
    return (x & 0xFFFF) | ((y & 0xFFFF) << 16);
}

struct MouseCase {
    uint32_t message;
    int32_t left, right, leftPress, rightPress, leftDouble, rightDouble, button, lastButton;
};

TEST_F(WindowProcTest, MouseMessagesSetTheMouseState) {
    // Each row is the state after that message, following the previous rows.
    const MouseCase cases[] = {
        {os::WM_LBUTTONDOWN, 1, 0, 1, 0, 0, 0, 1, 1},
        {os::WM_RBUTTONDOWN, 1, 1, 1, 1, 0, 0, 2, 2},
        {os::WM_LBUTTONUP, 0, 1, 1, 1, 0, 0, 2, 2},  // another button went down last
        {os::WM_RBUTTONUP, 0, 0, 1, 1, 0, 0, 0, 2},
        {os::WM_LBUTTONDBLCLK, 0, 0, 1, 1, 1, 0, 0, 2},
        {os::WM_RBUTTONDBLCLK, 0, 0, 1, 1, 1, 1, 0, 2},
    };
    for (const auto& c : cases) {
        WndProc(c.message, 0, Point(5, 6));
        SCOPED_TRACE(c.message);
        EXPECT_EQ(systemState.mouseLeft, c.left);
        EXPECT_EQ(systemState.mouseRight, c.right);
        EXPECT_EQ(systemState.mouseLeftPress, c.leftPress);
        EXPECT_EQ(systemState.mouseRightPress, c.rightPress);
        EXPECT_EQ(systemState.mouseLeftDouble, c.leftDouble);
        EXPECT_EQ(systemState.mouseRightDouble, c.rightDouble);
        EXPECT_EQ(systemState.mouseButton, c.button);
        EXPECT_EQ(systemState.mouseLastButton, c.lastButton);
    }
}

TEST_F(WindowProcTest, MouseMoveTakesBothHalvesUnsigned) {
    WndProc(os::WM_MOUSEMOVE, 0, Point(-3, 70000));
    EXPECT_EQ(systemState.mouseX, 65533);
    EXPECT_EQ(systemState.mouseY, 70000 & 0xFFFF);
}

TEST_F(WindowProcTest, MoveKeepsTheClientOriginSignedAndMovesThePresentRectangle) {
    elDraw::draw.screenWidth = 800;
    elDraw::draw.screenHeight = 600;
    const struct {
        int lowWord, highWord, x, y;
    } cases[] = {{100, 200, 100, 200}, {65526, 65535, -10, -1}, {32768, 32769, 32768, -32767}};
    for (const auto& c : cases) {
        WndProc(os::WM_MOVE, 0, Point(c.lowWord, c.highWord));
        EXPECT_EQ(systemState.clientX, c.x);
        EXPECT_EQ(systemState.clientY, c.y);
        EXPECT_EQ(elDraw::draw.presentDest.left, c.x);
        EXPECT_EQ(elDraw::draw.presentDest.top, c.y);
        EXPECT_EQ(elDraw::draw.presentDest.right, c.x + 800);
        EXPECT_EQ(elDraw::draw.presentDest.bottom, c.y + 600);
    }
}

TEST_F(WindowProcTest, SystemKeysAreSwallowedOrPassedOnByMode) {
    const struct {
        int mode;
        uintptr_t key;
        int32_t lastKeyAfter;
    } cases[] = {{0, os::VK_MENU, 0}, {0, os::VK_F10, 0},          {0, os::VK_F4, 0},
                 {2, os::VK_MENU, 0}, {2, os::VK_F10, os::VK_F10}, {1, os::VK_MENU, os::VK_MENU}};
    for (const auto& c : cases) {
        systemState.lastKey = 0;
        systemState.sysKeyMode = c.mode;
        WndProc(os::WM_SYSKEYDOWN, c.key, 1 << 29);
        EXPECT_EQ(systemState.lastKey, c.lastKeyAfter) << "mode " << c.mode << " key " << c.key;
        EXPECT_TRUE(os::WindowExists());
    }
}

TEST_F(WindowProcTest, AltF4DoesNotCloseTheWindowInModeZero) {
    systemState.sysKeyMode = 0;
    WndProc(os::WM_SYSKEYDOWN, os::VK_F4, 1 << 29);
    Pump();
    EXPECT_TRUE(os::WindowExists());
    EXPECT_EQ(systemState.closeState, 0);
}

TEST_F(WindowProcTest, KeyUpClearsLastKeyOnlyForThatKey) {
    WndProc(os::WM_KEYDOWN, 'C', 0);
    WndProc(os::WM_KEYUP, 'V', 0);
    EXPECT_EQ(systemState.lastKey, 'C');
    WndProc(os::WM_KEYUP, 'C', 0);
    EXPECT_EQ(systemState.lastKey, 0);
    EXPECT_EQ(systemState.keyLatch, 'C');
}

TEST_F(WindowProcTest, HotKeysRecordPrintScreenAndTheCodeAboveTheRange) {
    WndProc(os::WM_HOTKEY, 48897, 0);
    EXPECT_EQ(systemState.lastKey, 44);
    WndProc(os::WM_HOTKEY, 48898, 0);
    EXPECT_EQ(systemState.lastKey, 257);
}

TEST_F(WindowProcTest, ScreenSaverIsRefused) {
    std::vector<std::string> calls;
    os::testing::SetCallObserver([&](const char* call) { calls.push_back(call); });
    // Left to the default procedure, the request would let the screen saver start.
    os::DefWindowProc(os::WM_SYSCOMMAND, os::SC_SCREENSAVE, 0);
    ASSERT_EQ(calls, std::vector<std::string>{"DefWindowProc SC_SCREENSAVE"});
    calls.clear();
    EXPECT_EQ(WndProc(os::WM_SYSCOMMAND, os::SC_SCREENSAVE | 3, 0), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(WindowProcTest, DeactivationShowsTheCursorAndReactivationRestartsTheFrameTime) {
    os::ShowCursor(false);
    systemState.cursorShown = 0;
    WndProc(os::WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(systemState.appActive, 0);
    EXPECT_EQ(systemState.cursorShown, 1);
    EXPECT_EQ(headless::CursorDisplayCounter(), 0);
    frameTime = 0.5f;
    headless::Advance(250000);
    WndProc(os::WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(systemState.appActive, 1);
    EXPECT_EQ(frameTime, 0.0f);
    UpdateFrameTime();
    EXPECT_LT(frameTime, 0.002f);
}

TEST_F(WindowProcTest, FullScreenRemovesTheCursorUnlessAMessageBoxIsOpen) {
    systemState.fullScreen = 1;
    EXPECT_EQ(WndProc(os::WM_SETCURSOR, 0, 1), 1);
    EXPECT_TRUE(headless::CursorRemoved());
    systemState.cursorKept = 1;
    WndProc(os::WM_SETCURSOR, 0, 1);
    EXPECT_FALSE(headless::CursorRemoved());
}

TEST_F(WindowProcTest, DivertedInputGoesToTheDiversionVariables) {
    DivertInput();
    WndProc(os::WM_KEYDOWN, 'A', 0);
    WndProc(os::WM_LBUTTONDOWN, 1, 0);
    WndProc(os::WM_RBUTTONDOWN, 2, 0);
    WndProc(os::WM_LBUTTONDBLCLK, 1, 0);
    EXPECT_EQ(systemState.divertedKey, 'A');
    EXPECT_EQ(systemState.divertedLeftButton, 1);
    EXPECT_EQ(systemState.lastKey, 0);
    EXPECT_EQ(systemState.mouseLeft, 0);
    EXPECT_EQ(systemState.mouseRight, 0);
    EXPECT_EQ(systemState.mouseLeftDouble, 0);
    WndProc(os::WM_KEYUP, 'A', 0);
    WndProc(os::WM_LBUTTONUP, 1, 0);
    EXPECT_EQ(systemState.divertedKey, 0);
    EXPECT_EQ(systemState.divertedLeftButton, 0);
}

TEST_F(WindowProcTest, DestroyPostsQuit) {
    WndProc(os::WM_DESTROY, 0, 0);
    os::Message msg;
    ASSERT_TRUE(os::PeekMessage(&msg));
    EXPECT_EQ(msg.id, os::WM_QUIT);
}

}  // namespace
