// The headless joysticks: whatever the test or the runner's input script set.
#include "platform/headless/headless_state.h"
#include "platform/shared/backend.h"

namespace headless {

using detail::gState;

void SetJoystick(int joystick, const JoystickState& state) {
    if (joystick >= 0 && joystick < 2) gState.joysticks[joystick] = state;
}

JoystickState Joystick(int joystick) {
    return joystick >= 0 && joystick < 2 ? gState.joysticks[joystick] : JoystickState{};
}

int JoystickRescans() {
    return gState.joystickRescans;
}

}  // namespace headless

namespace os::backend {

bool ReadJoystick(int joystick, JoystickReading* reading) {
    if (joystick < 0 || joystick >= 2) return false;
    const headless::JoystickState& pad = headless::detail::gState.joysticks[joystick];
    if (!pad.plugged) return false;
    *reading = JoystickReading{};
    reading->axes[0] = pad.x;
    reading->axes[1] = pad.y;
    reading->buttons = pad.buttons;
    return true;
}

void RescanJoysticks() {
    ++headless::detail::gState.joystickRescans;
}

}  // namespace os::backend
