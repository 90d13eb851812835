// A game controller acting as the game's keys: its d-pad and left stick as the arrow keys, the
// south button as C, east or west as V, a shoulder or trigger as B, and Back with Start together
// as Esc. The backends feed it the controllers' state and post the key messages it answers, the
// same messages a keyboard gives, so every rule the engine keeps for keys holds for the pad too.
// A key that the keyboard and a pad hold at once is let go of only when both have let go of it.
#pragma once
#include <cstdint>

namespace os::padkeys {

enum Button : uint8_t {
    kSouth,
    kEast,
    kWest,
    kNorth,
    kBack,
    kStart,
    kLeftShoulder,
    kRightShoulder,
    kDpadUp,
    kDpadDown,
    kDpadLeft,
    kDpadRight,
    kButtonCount
};

// One controller as it is now: its buttons, its left stick (-32768 … 32767, positive right and
// down) and its triggers (0 … 32767).
struct PadState {
    bool buttons[kButtonCount] = {};
    int16_t leftX = 0, leftY = 0;
    int16_t leftTrigger = 0, rightTrigger = 0;
};

// The stick must leave the centre by this much, and a trigger be pressed this far, to count.
constexpr int kStickDeadZone = 12000;
constexpr int kTriggerPress = 12000;

// The keys a controller holds, one bit per entry of kKeys.
constexpr int kKeyCount = 8;
extern const uint8_t kKeys[kKeyCount];  // virtual-key codes: arrows, C, V, B, Esc
uint32_t HeldKeys(const PadState& pad);

// A key message to post: a key goes down or up.
struct KeyChange {
    uint8_t vk = 0;
    bool down = false;
};

struct Mapper {
    bool enabled = true;      // the player's setting
    bool focused = true;      // keys reach the window only while it has the focus
    uint32_t padHeld = 0;     // the keys the pads hold, as posted
    bool keyboard[256] = {};  // the keys the keyboard holds
};

// The pads together now hold `held` (HeldKeys of each, joined): writes the key messages that
// follow into `out` (room for kKeyCount) and returns how many.
int PadChanged(Mapper& m, uint32_t held, KeyChange* out);
// A key message of the keyboard: false when it is not to be posted (the keyboard lets go of a key
// that a pad still holds). `repeat` is set when the key is down already (a pad holds it), so the
// message is posted as a repeat.
bool KeyboardKey(Mapper& m, int vk, bool down, bool* repeat);
// The window lost the focus: the backend lets go of every key itself; the pads' keys stay up
// until the focus comes back.
void FocusLost(Mapper& m);
// The focus came back: the keys the pads hold go down again.
int FocusGained(Mapper& m, uint32_t held, KeyChange* out);

}  // namespace os::padkeys
