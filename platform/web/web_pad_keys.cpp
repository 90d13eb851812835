// Game controllers through the page's Gamepad API acting as the game's keys
// (platform/shared/pad_keys.h): the pads in the browser's standard layout are read once a pass
// of the message queue, and each one's whole state is handed to the mapping.
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/shared/pad_input.h"
#include "platform/web/web_state.h"

namespace os::web {
namespace {

bool gPlugged[padinput::kSlots] = {};

int16_t Axis(double v) {  // -1 … 1, positive right and down
    if (!(v >= -1.0)) v = -1.0;
    return static_cast<int16_t>(std::lround(std::min(v, 1.0) * 32767));
}

// The standard layout's buttons: 0 south, 1 east, 2 west, 3 north, 4 and 5 the shoulders, 6 and
// 7 the triggers (pressed as far as `analogButton` says), 8 back, 9 start, 12 … 15 the d-pad.
padkeys::PadState Read(const EmscriptenGamepadEvent& pad) {
    static constexpr int kButtons[padkeys::kButtonCount] = {0, 1, 2, 3, 8, 9, 4, 5, 12, 13, 14, 15};
    padkeys::PadState s;
    for (int b = 0; b < padkeys::kButtonCount; ++b)
        s.buttons[b] = kButtons[b] < pad.numButtons && pad.digitalButton[kButtons[b]];
    if (pad.numAxes >= 2) {
        s.leftX = Axis(pad.axis[0]);
        s.leftY = Axis(pad.axis[1]);
    }
    const auto trigger = [&pad](int b) {
        return b < pad.numButtons ? static_cast<int16_t>(std::lround(
                                        std::clamp(pad.analogButton[b], 0.0, 1.0) * 32767))
                                  : int16_t{0};
    };
    s.leftTrigger = trigger(6);
    s.rightTrigger = trigger(7);
    return s;
}

}  // namespace

void StartPadKeys() {
    padinput::Reset(padinput::EnabledBySetting(std::getenv("MILTERRA_PAD_KEYS")));
    std::fill(std::begin(gPlugged), std::end(gPlugged), false);
}

void StopPadKeys() {
    padinput::Reset(padinput::Enabled());
    std::fill(std::begin(gPlugged), std::end(gPlugged), false);
}

void PollPadKeys() {
    if (!padinput::Enabled() || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    bool seen[padinput::kSlots] = {};
    const int count = std::min(emscripten_get_num_gamepads(), padinput::kSlots);
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
            std::string_view(pad.mapping) != "standard")
            continue;
        seen[i] = true;
        gPlugged[i] = true;
        padinput::SetPad(i, Read(pad));
    }
    for (int i = 0; i < padinput::kSlots; ++i)
        if (gPlugged[i] && !seen[i]) {
            gPlugged[i] = false;
            padinput::RemovePad(i);
        }
}

}  // namespace os::web
