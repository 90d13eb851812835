// Joysticks through the page's Gamepad API: the first two pads the browser lists are joysticks 0
// and 1, their axes read as positions 0 … 65535, their buttons as the button word, and the
// standard layout's cross as the point-of-view hat.
#include <emscripten/html5.h>

#include <cmath>

#include "platform/shared/backend.h"

namespace os::backend {
namespace {

// -1 … 1 onto 0 … 65535, the middle at 32767 as an idle joystick reads.
uint32_t Position(double v) {
    if (!(v >= -1.0)) v = -1.0;  // NaN too
    if (v > 1.0) v = 1.0;
    return static_cast<uint32_t>(std::floor(v * 32767.5 + 32767.5));
}

// The standard layout's cross: buttons 12 up, 13 down, 14 left, 15 right.
uint32_t Hat(const EmscriptenGamepadEvent& pad) {
    if (pad.numButtons < 16) return 0xFFFF;
    const bool up = pad.digitalButton[12], down = pad.digitalButton[13];
    const bool left = pad.digitalButton[14], right = pad.digitalButton[15];
    if (up && right) return 4500;
    if (down && right) return 13500;
    if (down && left) return 22500;
    if (up && left) return 31500;
    if (up) return 0;
    if (right) return 9000;
    if (down) return 18000;
    if (left) return 27000;
    return 0xFFFF;
}

bool Sampled() {
    static bool available = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
    return available && emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

bool ReadJoystick(int joystick, JoystickReading* reading) {
    if (joystick < 0 || joystick >= 2 || !Sampled()) return false;
    const int count = emscripten_get_num_gamepads();
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected)
            continue;
        if (seen++ != joystick) continue;
        for (int a = 0; a < 6; ++a)
            reading->axes[a] = a < pad.numAxes ? Position(pad.axis[a]) : 32767;
        reading->buttons = 0;
        for (int b = 0; b < pad.numButtons && b < 32; ++b)
            if (pad.digitalButton[b]) reading->buttons |= 1u << b;
        reading->pov = Hat(pad);
        return true;
    }
    return false;
}

void RescanJoysticks() {
    emscripten_sample_gamepad_data();
}

}  // namespace os::backend
