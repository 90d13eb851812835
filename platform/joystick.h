// Joysticks: the system's first and second joystick (0 and 1), read as axis positions 0 … 65535
// (resting near 32767) and a word of buttons (bit n is button n + 1), in the manner of the
// multimedia joystick service: one record filled per read, the fields asked for by its flags.
#pragma once
#include <cstdint>

namespace os {

constexpr uint32_t JOY_RETURNX = 0x1;
constexpr uint32_t JOY_RETURNY = 0x2;
constexpr uint32_t JOY_RETURNZ = 0x4;
constexpr uint32_t JOY_RETURNR = 0x8;
constexpr uint32_t JOY_RETURNU = 0x10;
constexpr uint32_t JOY_RETURNV = 0x20;
constexpr uint32_t JOY_RETURNPOV = 0x40;
constexpr uint32_t JOY_RETURNBUTTONS = 0x80;
constexpr uint32_t JOY_RETURNALL = 0xFF;
constexpr uint32_t JOY_USEDEADZONE = 0x800;
constexpr uint32_t JOY_POVCENTERED = 0xFFFF;

constexpr uint32_t JOYERR_NOERROR = 0;
constexpr uint32_t JOYERR_PARMS = 165;
constexpr uint32_t JOYERR_UNPLUGGED = 167;

constexpr int kJoystickCount = 2;
constexpr uint32_t kJoystickCentre = 32767;

// 52 bytes, thirteen 32-bit fields.
struct JoyInfo {
    uint32_t size = sizeof(JoyInfo);
    uint32_t flags = 0;
    uint32_t x = 0, y = 0, z = 0, r = 0, u = 0, v = 0;
    uint32_t buttons = 0;
    uint32_t buttonNumber = 0;  // how many buttons are down
    uint32_t pov = 0;
    uint32_t reserved1 = 0, reserved2 = 0;
};
static_assert(sizeof(JoyInfo) == 52);

// Reads joystick `joystick` into `info` as its flags ask. With JOY_USEDEADZONE, an axis within
// the dead zone around the centre (5% of the range either way) reads exactly 32767. Answers
// JOYERR_NOERROR, JOYERR_PARMS (no such joystick number, or a record of the wrong size) or
// JOYERR_UNPLUGGED (nothing plugged in there now); the record is left alone on an error.
uint32_t JoyGetPosEx(int joystick, JoyInfo* info);

// Tells the service that joysticks may have been plugged in or pulled out.
void JoyConfigChanged();

}  // namespace os
