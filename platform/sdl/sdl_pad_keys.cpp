// Game controllers through SDL's game-controller database acting as the game's keys
// (platform/shared/pad_keys.h): controllers are opened as they are plugged in, and each change of
// a button, the left stick or a trigger hands the controller's whole state to the mapping.
#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/sdl_state.h"
#include "platform/shared/pad_input.h"

namespace os::sdl {
namespace {

SDL_GameController* gControllers[padinput::kSlots] = {};

int SlotOf(SDL_JoystickID id) {
    for (int i = 0; i < padinput::kSlots; ++i)
        if (gControllers[i] &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gControllers[i])) == id)
            return i;
    return -1;
}

padkeys::PadState Read(SDL_GameController* c) {
    static constexpr SDL_GameControllerButton kButtons[padkeys::kButtonCount] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    padkeys::PadState s;
    for (int b = 0; b < padkeys::kButtonCount; ++b)
        s.buttons[b] = SDL_GameControllerGetButton(c, kButtons[b]) != 0;
    s.leftX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    s.leftY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    s.leftTrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.rightTrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return s;
}

void Open(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (SlotOf(id) >= 0) return;
    for (int i = 0; i < padinput::kSlots; ++i) {
        if (gControllers[i]) continue;
        gControllers[i] = SDL_GameControllerOpen(deviceIndex);
        if (gControllers[i]) padinput::SetPad(i, Read(gControllers[i]));
        return;
    }
}

void Close(int slot) {
    SDL_GameControllerClose(gControllers[slot]);
    gControllers[slot] = nullptr;
    padinput::RemovePad(slot);
}

}  // namespace

void StartPadKeys() {
    padinput::Reset(padinput::EnabledBySetting(std::getenv("MILTERRA_PAD_KEYS")));
    if (!padinput::Enabled() || SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // The engine's joystick service reads its joysticks whether or not the window has the focus;
    // the keys a controller gives reach the window only while it has it (pad_keys.h).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Controllers plugged in already arrive as SDL_CONTROLLERDEVICEADDED events.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void StopPadKeys() {
    // The window is going: its keys need no messages any more.
    for (SDL_GameController*& c : gControllers) {
        if (c) SDL_GameControllerClose(c);
        c = nullptr;
    }
    padinput::Reset(padinput::Enabled());
}

void PadEvent(const SDL_Event& e) {
    if (!padinput::Enabled()) return;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int slot = SlotOf(e.cdevice.which);
            if (slot >= 0) Close(slot);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: {
            const int slot =
                SlotOf(e.type == SDL_CONTROLLERAXISMOTION ? e.caxis.which : e.cbutton.which);
            if (slot >= 0) padinput::SetPad(slot, Read(gControllers[slot]));
            break;
        }
        default:
            break;
    }
}

}  // namespace os::sdl
