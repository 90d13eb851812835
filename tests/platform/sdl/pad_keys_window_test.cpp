// A game controller in the real window: SDL's virtual controller, plugged in while the window
// runs, gives the game's keys through the window's own message pump, while the engine's joystick
// service reads the same controller on its own. Runs against a virtual X server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/joystick.h"
#include "platform/window.h"

namespace {

intptr_t Proc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    return os::DefWindowProc(msg, wParam, lParam);
}

// Pumps the window's messages until `wanted` key messages ("down 67", "up 67") came, or a limit.
std::vector<std::string> KeysUntil(size_t wanted) {
    std::vector<std::string> keys;
    for (int pass = 0; pass < 400 && keys.size() < wanted; ++pass) {
        os::Message m;
        while (os::PeekMessage(&m)) {
            if (m.id == os::WM_KEYDOWN || m.id == os::WM_KEYUP)
                keys.push_back(std::string(m.id == os::WM_KEYDOWN ? "down " : "up ") +
                               std::to_string(m.wParam));
            os::DispatchMessage(m);
        }
        SDL_Delay(5);
    }
    return keys;
}

TEST(PadKeysWindowTest, VirtualControllerGivesKeysAndTheJoystickServiceReadsItToo) {
    os::WindowClass cls;
    cls.proc = Proc;
    cls.name = "pad_keys";
    ASSERT_TRUE(os::RegisterClass(cls));
    ASSERT_TRUE(os::CreateWindow(0, "pad_keys", "pad keys", os::WS_POPUP, 0, 0, 160, 120));
    os::ShowWindow(os::SW_SHOWNORMAL);
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << "controllers were not started";

    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "no controller mapping for the virtual pad";
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    EXPECT_EQ(KeysUntil(1), std::vector<std::string>{}) << "keys before any control moved";

    // South (C), then the stick far left (the left arrow), then both let go.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(KeysUntil(1), std::vector<std::string>{"down 67"});
    EXPECT_TRUE(os::GetKeyState('C') & 0x80);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32000);
    EXPECT_EQ(KeysUntil(1), std::vector<std::string>{"down 37"});

    // The joystick service reads the raw device meanwhile: its first button is down.
    os::JoyInfo info;
    info.flags = os::JOY_RETURNALL;
    EXPECT_EQ(os::JoyGetPosEx(0, &info), os::JOYERR_NOERROR);
    EXPECT_EQ(info.buttons & 1u, 1u);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    std::vector<std::string> released = KeysUntil(2);
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::string>{"up 37", "up 67"}));

    // Pulled out while Start and Back (Esc) are held: Esc goes down, then up.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(KeysUntil(1), std::vector<std::string>{"down 27"});
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    EXPECT_EQ(KeysUntil(1), std::vector<std::string>{"up 27"});
    os::DestroyWindow();
}

}  // namespace
