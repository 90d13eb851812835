// The real window at scale 2, seen from inside the program: the engine's client area stays
// 800 x 600, and the pointer's positions on the screen, the mouse messages and the cursor's
// confinement are all told in its measure. Runs against a virtual X server of 1700 x 1300.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/window.h"

namespace {

intptr_t Proc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    return os::DefWindowProc(msg, wParam, lParam);
}

// The position of the last WM_MOUSEMOVE among the window's messages, pumped for a while.
bool LastMouseMove(int* x, int* y) {
    bool seen = false;
    for (int pass = 0; pass < 100; ++pass) {
        os::Message m;
        while (os::PeekMessage(&m)) {
            if (m.id == os::WM_MOUSEMOVE) {
                *x = static_cast<int16_t>(m.lParam & 0xFFFF);
                *y = static_cast<int16_t>((m.lParam >> 16) & 0xFFFF);
                seen = true;
            }
            os::DispatchMessage(m);
        }
        if (seen) return true;
        SDL_Delay(5);
    }
    return false;
}

class WindowScaleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("MILTERRA_SCALE", "2", 1);
        os::WindowClass cls;
        cls.proc = Proc;
        cls.name = "window_scale";
        ASSERT_TRUE(os::RegisterClass(cls));
        ASSERT_TRUE(
            os::CreateWindow(0, "window_scale", "window scale", os::WS_POPUP, 40, 30, 800, 600));
        os::ShowWindow(os::SW_SHOWNORMAL);
        os::GetClientRect(&client);
        // The program's one window; each test makes it anew, under a new number.
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        SDL_GetWindowSize(window, &width, &height);
        sdlWindow = window;
    }
    void TearDown() override {
        os::DestroyWindow();
        ::unsetenv("MILTERRA_SCALE");
    }
    os::Rect client;
    int width = 0, height = 0;
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(WindowScaleTest, ClientStays800By600WhileTheWindowIsTwiceAsLarge) {
    EXPECT_EQ(width, 1600);
    EXPECT_EQ(height, 1200);
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
}

TEST_F(WindowScaleTest, PointerPositionsAndMouseMessagesAreInClientPixels) {
    struct Case {
        int windowX, windowY;  // where the pointer goes, in window pixels
        int clientX, clientY;  // where the engine sees it
    } cases[] = {
        {0, 0, 0, 0}, {1, 1, 0, 0}, {3, 5, 1, 2}, {1500, 1100, 750, 550}, {1599, 1199, 799, 599}};
    for (const Case& c : cases) {
        SDL_WarpMouseGlobal(client.left + c.windowX, client.top + c.windowY);
        int x = -1, y = -1;
        ASSERT_TRUE(LastMouseMove(&x, &y)) << "no mouse message for " << c.windowX;
        EXPECT_EQ(x, c.clientX) << c.windowX;
        EXPECT_EQ(y, c.clientY) << c.windowY;
        ASSERT_TRUE(os::GetCursorPos(&x, &y));
        EXPECT_EQ(x, client.left + c.clientX) << c.windowX;
        EXPECT_EQ(y, client.top + c.clientY) << c.windowY;
    }
    // Outside the window, the same measure continues.
    SDL_WarpMouseGlobal(client.left + 1620, client.top + 10);
    int x = 0, y = 0;
    SDL_PumpEvents();
    ASSERT_TRUE(os::GetCursorPos(&x, &y));
    EXPECT_EQ(x, client.left + 810);
    EXPECT_EQ(y, client.top + 5);
}

TEST_F(WindowScaleTest, SettingThePointerPutsItOnTheFirstWindowPixelOfThatClientPixel) {
    os::SetCursorPos(client.left + 100, client.top + 250);
    SDL_PumpEvents();
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    EXPECT_EQ(gx, client.left + 200);
    EXPECT_EQ(gy, client.top + 500);
    int x = 0, y = 0;
    ASSERT_TRUE(os::GetCursorPos(&x, &y));
    EXPECT_EQ(x, client.left + 100);
    EXPECT_EQ(y, client.top + 250);
}

}  // namespace

namespace {

TEST_F(WindowScaleTest, ConfiningTheCursorToClientPixelsConfinesItToTheirWindowPixels) {
    const os::Rect area{client.left + 10, client.top + 20, client.left + 800, client.top + 600};
    os::ClipCursor(&area);
    const SDL_Rect* r = SDL_GetWindowMouseRect(sdlWindow);
    ASSERT_NE(r, nullptr) << "the cursor was not confined";
    EXPECT_EQ(r->x, 20);
    EXPECT_EQ(r->y, 40);
    EXPECT_EQ(r->w, 1580);
    EXPECT_EQ(r->h, 1160);
    os::ClipCursor(nullptr);
    EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow), nullptr);
}

}  // namespace
