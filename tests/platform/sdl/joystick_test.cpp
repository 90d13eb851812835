// The real backend's joystick service, with SDL's virtual joysticks plugged in and pulled out
// while the program runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/joystick.h"

namespace {

struct VirtualPad {
    SDL_Joystick* handle = nullptr;  // the test's own, to move the virtual axes and buttons

    void Plug(int axes = 2, int buttons = 6) {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        handle = SDL_JoystickOpen(index);
        ASSERT_NE(handle, nullptr) << SDL_GetError();
    }
    void Set(int16_t x, int16_t y, uint32_t buttons) {
        SDL_JoystickSetVirtualAxis(handle, 0, x);
        SDL_JoystickSetVirtualAxis(handle, 1, y);
        for (int b = 0; b < SDL_JoystickNumButtons(handle); ++b)
            SDL_JoystickSetVirtualButton(handle, b, (buttons >> b) & 1);
    }
    // Device numbers move down when an earlier device goes: the pad is found by its identity.
    void Unplug() {
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
        SDL_JoystickClose(handle);
        handle = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
};

uint32_t Read(int joystick, os::JoyInfo* info, uint32_t flags) {
    *info = os::JoyInfo{};
    info->flags = flags;
    return os::JoyGetPosEx(joystick, info);
}

class SdlJoystickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::JoyConfigChanged();  // starts the service
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_JOYSTICK));
        ASSERT_EQ(SDL_NumJoysticks(), 0) << "a real joystick is plugged in here";
    }
    void TearDown() override {
        for (VirtualPad* p : {&first, &second})
            if (p->handle) p->Unplug();
        os::JoyConfigChanged();
    }
    VirtualPad first, second;
    os::JoyInfo info;
};

TEST_F(SdlJoystickTest, APadPluggedInLaterReadsFromThenOnAndReadsAsMissingWhenPulledOut) {
    EXPECT_EQ(Read(0, &info, os::JOY_RETURNALL), os::JOYERR_UNPLUGGED);
    first.Plug();
    first.Set(32767, -32768, 0b101);
    ASSERT_EQ(Read(0, &info, os::JOY_RETURNALL), os::JOYERR_NOERROR);
    EXPECT_EQ(info.x, 65535u);
    EXPECT_EQ(info.y, 0u);
    EXPECT_EQ(info.buttons, 0b101u);
    EXPECT_EQ(info.buttonNumber, 2u);
    EXPECT_EQ(info.pov, os::JOY_POVCENTERED);
    first.Unplug();
    EXPECT_EQ(Read(0, &info, os::JOY_RETURNALL), os::JOYERR_UNPLUGGED);
    first.Plug();
    first.Set(0, 0, 0);
    ASSERT_EQ(Read(0, &info, os::JOY_RETURNX | os::JOY_RETURNY), os::JOYERR_NOERROR);
    EXPECT_EQ(info.x, 32768u);  // SDL's centre, one above the service's
    ASSERT_EQ(Read(0, &info, os::JOY_RETURNX | os::JOY_USEDEADZONE), os::JOYERR_NOERROR);
    EXPECT_EQ(info.x, 32767u);
}

TEST_F(SdlJoystickTest, TheFirstPadFoundIsJoystickZeroAndEachKeepsItsSlot) {
    first.Plug();
    second.Plug();
    first.Set(-32768, 0, 1);
    second.Set(32767, 0, 2);
    ASSERT_EQ(Read(1, &info, os::JOY_RETURNX | os::JOY_RETURNBUTTONS), os::JOYERR_NOERROR);
    EXPECT_EQ(info.x, 65535u);
    EXPECT_EQ(info.buttons, 2u);
    ASSERT_EQ(Read(0, &info, os::JOY_RETURNX | os::JOY_RETURNBUTTONS), os::JOYERR_NOERROR);
    EXPECT_EQ(info.x, 0u);
    EXPECT_EQ(info.buttons, 1u);
    first.Unplug();
    EXPECT_EQ(Read(0, &info, os::JOY_RETURNALL), os::JOYERR_UNPLUGGED);
    ASSERT_EQ(Read(1, &info, os::JOY_RETURNBUTTONS), os::JOYERR_NOERROR);
    EXPECT_EQ(info.buttons, 2u);
}

TEST_F(SdlJoystickTest, OnlyTheFieldsAskedForAreFilled) {
    first.Plug();
    first.Set(100, 200, 1);
    os::JoyInfo r;
    r.flags = os::JOY_RETURNBUTTONS;
    r.x = r.y = 7;
    ASSERT_EQ(os::JoyGetPosEx(0, &r), os::JOYERR_NOERROR);
    EXPECT_EQ(r.x, 7u);
    EXPECT_EQ(r.buttons, 1u);
    EXPECT_EQ(os::JoyGetPosEx(2, &r), os::JOYERR_PARMS);
}

}  // namespace
