// Joysticks 0 and 1: positions, directions by the axis test against the resting position, keypad
// numbers, four-valued button states, hold counters and analog-style speeds. Every reader reads
// the joystick itself; a joystick that cannot be read gives the neutral values and no report.
#include "platform/joystick.h"
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"

namespace elSystem {

namespace {

constexpr uint32_t kSetUpFlags = os::JOY_RETURNALL | os::JOY_USEDEADZONE;
constexpr uint32_t kButtonFlags = os::JOY_RETURNBUTTONS;
constexpr uint32_t kPositionFlags = os::JOY_RETURNX | os::JOY_RETURNY | os::JOY_USEDEADZONE;

bool Valid(int joy) {
    return joy == 0 || joy == 1;
}

bool Read(int joy, uint32_t flags) {
    systemState.joystickQuery.size = sizeof systemState.joystickQuery;
    systemState.joystickQuery.flags = flags;
    return Valid(joy) && os::JoyGetPosEx(joy, &systemState.joystickQuery) == os::JOYERR_NOERROR;
}

// -1 at or below half the resting value, +1 at or above one and a half times it, else 0.
int AxisTest(int32_t centre, uint32_t value) {
    const int64_t v = value;
    const int64_t half = centre / 2;
    if (v <= half) return -1;
    if (v >= half + centre) return 1;
    return 0;
}

bool Down(int button) {
    return (systemState.joystickQuery.buttons >> (button - 1)) & 1u;
}

// The keyboard's rule, and no button reads down while the keys read up.
int32_t StepState(int32_t state, bool down) {
    if (down)
        state = state == 0 ? 1 : 3;
    else
        state = (state == 1 || state == 3) ? 2 : 0;
    if (elDraw::TransitionRunning() || systemState.inputDiverted) state = 0;
    return state;
}

float StepHold(float counter, float rate, bool down) {
    if (!down) return 0.0f;
    counter = counter + rate * frameTime;
    return counter >= 100.0f ? 100.0f : counter;
}

float StepSpeed(float speed, float acceleration, int direction) {
    if (direction != 0) {
        speed = speed + frameTime * (acceleration * static_cast<float>(direction));
        if (speed >= 100.0f) speed = 100.0f;
        if (speed <= -100.0f) speed = -100.0f;
        return speed;
    }
    if (speed > 0.0f) {
        speed = speed - acceleration * frameTime;
        if (speed < 0.0f) speed = 0.0f;
    }
    if (speed < 0.0f) {
        speed = speed + acceleration * frameTime;
        if (speed > 0.0f) speed = 0.0f;
    }
    return speed;
}

void Put(int* out, int value) {
    if (out) *out = value;
}

}  // namespace

void InitJoystick() {
    os::JoyConfigChanged();
    CalibrateJoystick();
    for (JoystickBlock& b : systemState.joysticks) b = JoystickBlock{};
}

void CalibrateJoystick() {
    for (int joy = 0; joy < 2; ++joy) {
        const bool ok = Read(joy, kSetUpFlags);
        systemState.joystickCentre[joy][0] =
            ok ? static_cast<int32_t>(systemState.joystickQuery.x) : 0;
        systemState.joystickCentre[joy][1] =
            ok ? static_cast<int32_t>(systemState.joystickQuery.y) : 0;
    }
}

void ResetJoystick() {
    for (JoystickBlock& b : systemState.joysticks) {
        b.speedX = b.speedY = 0.0f;
        for (float& h : b.holdCounter) h = 0.0f;
    }
}

void SetJoystickRates(int joy, float acceleration, float holdRate) {
    if (!Valid(joy)) return;
    systemState.joysticks[joy].acceleration = acceleration;
    systemState.joysticks[joy].holdRate = holdRate;
}

void GetJoystickCentre(int joy, int* x, int* y) {
    Put(x, Valid(joy) ? systemState.joystickCentre[joy][0] : 0);
    Put(y, Valid(joy) ? systemState.joystickCentre[joy][1] : 0);
}

void GetJoyPosition(int joy, int* x, int* y) {
    const bool ok = Read(joy, kPositionFlags);
    Put(x, ok ? static_cast<int>(systemState.joystickQuery.x) : 0);
    Put(y, ok ? static_cast<int>(systemState.joystickQuery.y) : 0);
}

int GetJoyButton(int joy, int button) {
    if (button < 1 || button > 32 || !Read(joy, kButtonFlags)) return 0;
    return Down(button) ? 1 : 0;
}

void GetJoyButtons(int joy, int* b1, int* b2, int* b3, int* b4) {
    const bool ok = Read(joy, kButtonFlags);
    int* outs[4] = {b1, b2, b3, b4};
    for (int i = 0; i < 4; ++i) Put(outs[i], ok && Down(i + 1) ? 1 : 0);
}

int GetJoyButtonState(int joy, int button) {
    if (button < 1 || button > 4 || !Read(joy, kButtonFlags)) return 0;
    int32_t& state = systemState.joysticks[joy].buttonState[button - 1];
    state = StepState(state, Down(button));
    return state;
}

void GetJoyButtonStates(int joy, int* s1, int* s2, int* s3, int* s4) {
    int* outs[4] = {s1, s2, s3, s4};
    if (!Read(joy, kButtonFlags)) {
        for (int* out : outs) Put(out, 0);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        int32_t& state = systemState.joysticks[joy].buttonState[i];
        state = StepState(state, Down(i + 1));
        Put(outs[i], state);
    }
}

int GetJoyButtonHold(int joy, int button) {
    if (!Valid(joy) || button < 1 || button > 4) return 0;
    JoystickBlock& b = systemState.joysticks[joy];
    float& counter = b.holdCounter[button - 1];
    counter = StepHold(counter, b.holdRate, GetJoyButton(joy, button) != 0);
    return static_cast<int>(counter);
}

void GetJoyButtonHolds(int joy, int* h1, int* h2, int* h3, int* h4) {
    int* outs[4] = {h1, h2, h3, h4};
    if (!Read(joy, kButtonFlags)) {
        for (int* out : outs) Put(out, 0);
        return;
    }
    JoystickBlock& b = systemState.joysticks[joy];
    for (int i = 0; i < 4; ++i) {
        b.holdCounter[i] = StepHold(b.holdCounter[i], b.holdRate, Down(i + 1));
        Put(outs[i], static_cast<int>(b.holdCounter[i]));
    }
}

void GetJoyDirection(int joy, int* dx, int* dy) {
    const bool ok = Read(joy, kPositionFlags);
    Put(dx, ok ? AxisTest(systemState.joystickCentre[joy][0], systemState.joystickQuery.x) : 0);
    Put(dy, ok ? AxisTest(systemState.joystickCentre[joy][1], systemState.joystickQuery.y) : 0);
}

int GetJoyPad(int joy) {
    if (!Read(joy, kPositionFlags)) return 5;
    static const int kPad[3][3] = {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}};  // [x + 1][y + 1]
    const int x = AxisTest(systemState.joystickCentre[joy][0], systemState.joystickQuery.x);
    const int y = AxisTest(systemState.joystickCentre[joy][1], systemState.joystickQuery.y);
    return kPad[x + 1][y + 1];
}

void GetJoyAnalog(int joy, int* x, int* y) {
    if (!Read(joy, kPositionFlags)) {
        Put(x, 0);
        Put(y, 0);
        return;
    }
    JoystickBlock& b = systemState.joysticks[joy];
    b.speedX = StepSpeed(b.speedX, b.acceleration,
                         AxisTest(systemState.joystickCentre[joy][0], systemState.joystickQuery.x));
    b.speedY = StepSpeed(b.speedY, b.acceleration,
                         AxisTest(systemState.joystickCentre[joy][1], systemState.joystickQuery.y));
    Put(x, static_cast<int>(b.speedX));
    Put(y, static_cast<int>(b.speedY));
}

}  // namespace elSystem
