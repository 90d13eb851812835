/*
 * Merges the states of the plugged controllers and the keyboard's messages into one stream of
 * posted key messages. A controller's new state is stored in its slot, the slots are joined into
 * one mask of held keys, and the mapper answers which keys changed. Keyboard messages pass through
 * the same mapper, which can withhold one or have it marked as a repeat. All calls share one
 * global state without a lock, so they must not overlap.
 */
#include "platform/shared/pad_input.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/window.h"

namespace os::padinput {
namespace {

struct Pads {
    padkeys::Mapper mapper;
    bool plugged[kSlots] = {};
    padkeys::PadState state[kSlots];
};
// A program that never resets the backend still follows the player's setting.
Pads Fresh(bool enabled) {
    Pads p;
    p.mapper.enabled = enabled;
    return p;
}
Pads gPads = Fresh(EnabledBySetting(std::getenv("MILTERRA_PAD_KEYS")));

// Bits of a key message's lParam: 30 tells that the key was down before, 31 that it is being let
// go, so a release carries both.
constexpr intptr_t kRepeated = intptr_t{1} << 30;
constexpr intptr_t kReleased = (intptr_t{1} << 30) | (intptr_t{1} << 31);
constexpr intptr_t kExtended = intptr_t{1} << 24;

// The keyboard's scan code of each key a controller gives (the arrows are extended keys).
intptr_t KeyParam(uint8_t vk, bool down) {
    intptr_t scan = 0, extended = 0;
    switch (vk) {
        case VK_UP:
            scan = 0x48, extended = kExtended;
            break;
        case VK_DOWN:
            scan = 0x50, extended = kExtended;
            break;
        case VK_LEFT:
            scan = 0x4B, extended = kExtended;
            break;
        case VK_RIGHT:
            scan = 0x4D, extended = kExtended;
            break;
        case 'C':
            scan = 0x2E;
            break;
        case 'V':
            scan = 0x2F;
            break;
        case 'B':
            scan = 0x30;
            break;
        case VK_ESCAPE:
            scan = 0x01;
            break;
        default:
            break;
    }
    // The low word is a repeat count of 1 and the scan code starts at bit 16: C gives 0x002E0001
    // going down and 0xC02E0001 coming up.
    return 1 | (scan << 16) | extended | (down ? 0 : kReleased);
}

uint32_t Held() {
    uint32_t held = 0;
    for (int i = 0; i < kSlots; ++i)
        if (gPads.plugged[i]) held |= padkeys::HeldKeys(gPads.state[i]);
    return held;
}

void Post(const padkeys::KeyChange* changes, int count) {
    for (int i = 0; i < count; ++i)
        PostMessage(changes[i].down ? WM_KEYDOWN : WM_KEYUP, changes[i].vk,
                    KeyParam(changes[i].vk, changes[i].down));
}

void Changed() {
    padkeys::KeyChange changes[padkeys::kKeyCount];
    Post(changes, padkeys::PadChanged(gPads.mapper, Held(), changes));
}

}  // namespace

bool EnabledBySetting(const char* value) {
    // An unset variable leaves the mapping on; the comparison below is exact, so OFF in capitals
    // does too.
    if (value == nullptr) return true;
    for (const char* off : {"0", "off", "no", "false"})
        if (std::strcmp(value, off) == 0) return false;
    return true;
}

void Reset(bool enabled) {
    gPads = Fresh(enabled);
}

bool Enabled() {
    return gPads.mapper.enabled;
}

void SetPad(int slot, const padkeys::PadState& state) {
    if (slot < 0 || slot >= kSlots) return;
    gPads.plugged[slot] = true;
    gPads.state[slot] = state;
    Changed();
}

void RemovePad(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    gPads.plugged[slot] = false;
    gPads.state[slot] = padkeys::PadState{};
    Changed();
}

void Focus(bool gained) {
    if (!gained) {
        // Nothing is posted here, and the slots keep their states, so Held is right when the focus
        // returns.
        padkeys::FocusLost(gPads.mapper);
        return;
    }
    padkeys::KeyChange changes[padkeys::kKeyCount];
    Post(changes, padkeys::FocusGained(gPads.mapper, Held(), changes));
}

void PostKeyboardKey(uint32_t id, uintptr_t vk, intptr_t lParam) {
    const bool down = id == WM_KEYDOWN || id == WM_SYSKEYDOWN;
    bool repeat = false;
    // Codes above 255 become -1, which the mapper lets through unrecorded.
    if (!padkeys::KeyboardKey(gPads.mapper, vk > 255 ? -1 : static_cast<int>(vk), down, &repeat))
        return;
    PostMessage(id, vk, repeat ? lParam | kRepeated : lParam);
}

}  // namespace os::padinput
