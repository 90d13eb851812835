// The joystick record read: the backend's raw state, the fields the flags ask for, the dead zone.
#include "platform/joystick.h"

#include <bit>

#include "platform/shared/backend.h"

namespace os {
namespace {

// Integer division gives 3276; a reading exactly that far from the centre still snaps to it.
constexpr uint32_t kDeadZone = 65535 / 20;

uint32_t WithDeadZone(uint32_t v, bool deadZone) {
    // The smaller is taken from the larger because an unsigned difference below zero would wrap to
    // a huge distance.
    const uint32_t distance = v > kJoystickCentre ? v - kJoystickCentre : kJoystickCentre - v;
    return deadZone && distance <= kDeadZone ? kJoystickCentre : v;
}

}  // namespace

uint32_t JoyGetPosEx(int joystick, JoyInfo* info) {
    if (!info || info->size != sizeof(JoyInfo) || joystick < 0 || joystick >= kJoystickCount)
        return JOYERR_PARMS;
    backend::JoystickReading raw;
    if (!backend::ReadJoystick(joystick, &raw)) return JOYERR_UNPLUGGED;
    // Fields whose flag is clear keep what the caller had in them.
    const uint32_t flags = info->flags;
    const bool deadZone = flags & JOY_USEDEADZONE;
    // The order must match raw.axes and the flag bits upward from JOY_RETURNX: i = 2 pairs z with
    // JOY_RETURNX << 2.
    uint32_t* axes[6] = {&info->x, &info->y, &info->z, &info->r, &info->u, &info->v};
    for (int i = 0; i < 6; ++i)
        if (flags & (JOY_RETURNX << i)) *axes[i] = WithDeadZone(raw.axes[i] & 0xFFFF, deadZone);
    if (flags & JOY_RETURNBUTTONS) {
        info->buttons = raw.buttons;
        info->buttonNumber = static_cast<uint32_t>(std::popcount(raw.buttons));
    }
    if (flags & JOY_RETURNPOV) info->pov = raw.pov;
    return JOYERR_NOERROR;
}

void JoyConfigChanged() {
    backend::RescanJoysticks();
}

}  // namespace os
