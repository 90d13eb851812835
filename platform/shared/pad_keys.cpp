/*
 * Works out which key messages must follow when the controllers or the keyboard change or the
 * focus returns. The mapper remembers apart what the pads and the keyboard hold, and lets a
 * release through only when the other side does not hold the key. Posting is left to the caller.
 */
#include "platform/shared/pad_keys.h"

#include "platform/win_constants.h"

namespace os::padkeys {
namespace {

// Bit i stands for kKeys[i], so both lists must keep the same order.
enum KeyBit : uint32_t {
    kUpBit = 1u << 0,
    kDownBit = 1u << 1,
    kLeftBit = 1u << 2,
    kRightBit = 1u << 3,
    kSwingBit = 1u << 4,
    kCallBit = 1u << 5,
    kRunBit = 1u << 6,
    kEscapeBit = 1u << 7,
};

bool PadHolds(const Mapper& m, int vk) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeys[i] == vk) return (m.padHeld & (1u << i)) != 0;
    return false;
}

}  // namespace

const uint8_t kKeys[kKeyCount] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, 'C', 'V', 'B', VK_ESCAPE};

uint32_t HeldKeys(const PadState& pad) {
    const bool* b = pad.buttons;
    uint32_t held = 0;
    if (b[kDpadUp] || pad.leftY <= -kStickDeadZone) held |= kUpBit;
    if (b[kDpadDown] || pad.leftY >= kStickDeadZone) held |= kDownBit;
    if (b[kDpadLeft] || pad.leftX <= -kStickDeadZone) held |= kLeftBit;
    if (b[kDpadRight] || pad.leftX >= kStickDeadZone) held |= kRightBit;
    if (b[kSouth]) held |= kSwingBit;
    if (b[kEast] || b[kWest]) held |= kCallBit;
    if (b[kLeftShoulder] || b[kRightShoulder] || pad.leftTrigger >= kTriggerPress ||
        pad.rightTrigger >= kTriggerPress)
        held |= kRunBit;
    if (b[kBack] && b[kStart]) held |= kEscapeBit;
    return held;
}

int PadChanged(Mapper& m, uint32_t held, KeyChange* out) {
    if (!m.enabled || !m.focused) held = 0;
    int count = 0;
    for (int i = 0; i < kKeyCount; ++i) {
        const uint32_t bit = 1u << i;
        if ((held & bit) == (m.padHeld & bit)) continue;
        // A key the keyboard holds is down already and stays down while the keyboard holds it.
        if (!m.keyboard[kKeys[i]]) out[count++] = KeyChange{kKeys[i], (held & bit) != 0};
    }
    // Recorded even for changes held back above, so that a later keyboard release finds the pad
    // still holding the key.
    m.padHeld = held;
    return count;
}

bool KeyboardKey(Mapper& m, int vk, bool down, bool* repeat) {
    *repeat = false;
    if (vk < 0 || vk > 255) return true;
    // Recorded before a release can be withheld; otherwise PadChanged would later take the key as
    // still held and give no key-up.
    m.keyboard[vk] = down;
    if (!PadHolds(m, vk)) return true;
    *repeat = down;
    return down;
}

void FocusLost(Mapper& m) {
    m.focused = false;
    m.padHeld = 0;
    for (bool& k : m.keyboard) k = false;
}

int FocusGained(Mapper& m, uint32_t held, KeyChange* out) {
    // Set first, or PadChanged would treat the pads as holding nothing.
    m.focused = true;
    return PadChanged(m, held, out);
}

}  // namespace os::padkeys
