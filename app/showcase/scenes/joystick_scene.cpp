// Joysticks 0 and 1: the stick's place in its square, the resting position, direction and keypad
// number, the four buttons' states and hold counters, and the analog speeds (acceleration 200,
// hold rate 50). The scene calibrates when it starts; Enter calibrates again (the resting
// position becomes where the sticks are). A joystick that cannot be read is marked so: its
// figures are then the neutral values every reader gives.
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"
#include "platform/joystick.h"

namespace {

struct State {
    int frameBox = 0, knob = 0, lamps = 0;
} state;

void Enter(int) {
    if (!state.frameBox) state.frameBox = elDraw::LoadObject("showcase\\pad_frame.bmp", 2);
    if (!state.knob) state.knob = elDraw::LoadObject("showcase\\stick.bmp", 2);
    if (!state.lamps) state.lamps = elDraw::LoadObject("showcase\\lamps.bmp", 2);
    for (int joy = 0; joy < 2; ++joy) elSystem::SetJoystickRates(joy, 200.0f, 50.0f);
    // A joystick plugged in after start-up has no resting position yet.
    elSystem::CalibrateJoystick();
}

void Panel(int joy, int left) {
    const int top = 100;
    int cx = 0, cy = 0, x = 0, y = 0, dx = 0, dy = 0, sx = 0, sy = 0;
    int down[4], states[4], holds[4];
    elSystem::GetJoystickCentre(joy, &cx, &cy);
    elSystem::GetJoyPosition(joy, &x, &y);
    elSystem::GetJoyDirection(joy, &dx, &dy);
    const int pad = elSystem::GetJoyPad(joy);
    elSystem::GetJoyAnalog(joy, &sx, &sy);
    elSystem::GetJoyButtons(joy, &down[0], &down[1], &down[2], &down[3]);
    elSystem::GetJoyButtonHolds(joy, &holds[0], &holds[1], &holds[2], &holds[3]);
    if (joy == 0) {
        for (int i = 0; i < 4; ++i) states[i] = showcase.padStates[i];  // read once a frame
    } else {
        elSystem::GetJoyButtonStates(joy, &states[0], &states[1], &states[2], &states[3]);
    }

    // The engine's readers cannot tell a failed read from a real one; the service can.
    os::JoyInfo info;
    info.flags = os::JOY_RETURNBUTTONS;
    const bool plugged = os::JoyGetPosEx(joy, &info) == os::JOYERR_NOERROR;

    elDraw::DrawObject(left, top, state.frameBox, 0, 0, 128, 128);
    if (plugged)
        elDraw::DrawObject(left + 4 + x * 104 / 65535, top + 4 + y * 104 / 65535, state.knob, 0, 0,
                           16, 16);
    elDraw::Print(left, top - 22, plugged ? "JOY%d" : "JOY%d: none (every read fails)", joy);
    elDraw::Print(left + 144, top, "centre %d, %d", cx, cy);
    elDraw::Print(left + 144, top + 18, "place  %d, %d", x, y);
    elDraw::Print(left + 144, top + 36, "dir %+d, %+d  pad %d", dx, dy, pad);
    elDraw::Print(left + 144, top + 54, "speed %d, %d", sx, sy);
    for (int i = 0; i < 4; ++i) {
        const int bx = left + 16 + i * 80, by = top + 160;
        elDraw::DrawObject(bx, by, state.lamps, down[i] ? 16 : 0, 0, down[i] ? 32 : 16, 16);
        elDraw::Print(bx - 8, by + 22, "B%d s%d", i + 1, states[i]);
        elDraw::Print(bx - 8, by + 40, "hold %d", holds[i]);
    }
    if (joy == 0) {
        const int32_t values[8] = {pad, x, y, sx, sy, holds[0], states[0], 0};
        for (int i = 0; i < 7; ++i) showcase.readout[i] = values[i];
    } else {
        showcase.readout[7] = pad;
    }
}

void Frame(int) {
    Panel(0, 40);
    Panel(1, 440);
}

void Run(int) {
    elSystem::CalibrateJoystick();
}

void Status(int, char* line) {
    std::snprintf(line, 120, "Enter: calibrate (rest = where the sticks are now)");
}

}  // namespace

extern const ShowcaseScene joystickScene{
    "joystick",
    "ジョイスティック",
    "Joysticks: place, direction, buttons, holds, speeds",
    1,
    Enter,
    Frame,
    Run,
    Status,
    [] { state = {}; },
};
