// Joysticks through SDL. Slot 0 and slot 1 hold the first two joysticks found; a joystick pulled
// out leaves its slot empty (its reads fail) until another one is plugged in and takes it.
#include <SDL.h>

#include "platform/shared/backend.h"

namespace os::backend {
namespace {

SDL_Joystick* gSlots[2] = {nullptr, nullptr};

bool EnsureJoysticks() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
    // The multimedia service answers whether or not the window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

bool Held(SDL_JoystickID id) {
    for (SDL_Joystick* j : gSlots)
        if (j && SDL_JoystickInstanceID(j) == id) return true;
    return false;
}

// Empties a slot whose joystick was pulled out; fills an empty slot with a joystick no slot has.
// Slots are filled in order, so the first joystick found is joystick 0.
void Refresh(int slot) {
    SDL_Joystick*& j = gSlots[slot];
    if (j && !SDL_JoystickGetAttached(j)) {
        SDL_JoystickClose(j);
        j = nullptr;
    }
    if (j) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (Held(SDL_JoystickGetDeviceInstanceID(i))) continue;
        j = SDL_JoystickOpen(i);
        if (j) return;
    }
}

uint32_t Position(SDL_Joystick* j, int axis) {
    if (axis >= SDL_JoystickNumAxes(j)) return 32767;
    return static_cast<uint32_t>(SDL_JoystickGetAxis(j, axis) + 32768);
}

uint32_t Hat(SDL_Joystick* j) {
    if (SDL_JoystickNumHats(j) < 1) return 0xFFFF;
    switch (SDL_JoystickGetHat(j, 0)) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return 0xFFFF;
    }
}

}  // namespace

bool ReadJoystick(int joystick, JoystickReading* reading) {
    if (joystick < 0 || joystick >= 2 || !EnsureJoysticks()) return false;
    // Each read is of the device as it is now, as the service's reads are.
    SDL_JoystickUpdate();
    for (int slot = 0; slot < 2; ++slot) Refresh(slot);
    SDL_Joystick* j = gSlots[joystick];
    if (!j) return false;
    for (int a = 0; a < 6; ++a) reading->axes[a] = Position(j, a);
    reading->buttons = 0;
    const int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < 32; ++b)
        if (SDL_JoystickGetButton(j, b)) reading->buttons |= 1u << b;
    reading->pov = Hat(j);
    return true;
}

void RescanJoysticks() {
    if (!EnsureJoysticks()) return;
    SDL_JoystickUpdate();
    for (int slot = 0; slot < 2; ++slot) Refresh(slot);
}

}  // namespace os::backend
