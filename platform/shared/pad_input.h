// The game controllers' part of the key messages, shared by every backend: the controllers
// plugged in now, the mapping onto keys (pad_keys.h), and the keyboard's messages passed through
// it so that a key held by both is let go of only once both have let go. Off with the player's
// setting MILTERRA_PAD_KEYS=off (or 0, no, false).
#pragma once
#include <cstdint>

#include "platform/shared/pad_keys.h"

namespace os::padinput {

constexpr int kSlots = 8;  // controllers at once; more are left out

// False for the settings that turn the mapping off.
bool EnabledBySetting(const char* value);
// Forgets every controller and key; the mapping on or off (backend start, tests).
void Reset(bool enabled);
bool Enabled();

// Controller `slot` is plugged in and now in `state` / was pulled out: posts the key messages
// that follow.
void SetPad(int slot, const padkeys::PadState& state);
void RemovePad(int slot);
// The window gained or lost the focus.
void Focus(bool gained);
// Posts a key message of the keyboard (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP),
// unless a controller still holds the key it lets go of.
void PostKeyboardKey(uint32_t id, uintptr_t vk, intptr_t lParam);

}  // namespace os::padinput
