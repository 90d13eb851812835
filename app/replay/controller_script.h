// The runner's scripted game controllers, which act as the game's keys as a real controller does
// in the window. Beside its key and joystick lines, the input script may hold controller lines:
//   FRAME PADn plug|unplug            controller n (0 … 7) is plugged in or pulled out
//   FRAME PADn CONTROL down|up        a button: south, east, west, north, back, start,
//                                     leftshoulder, rightshoulder, or the d-pad's up, down,
//                                     left, right
//   FRAME PADn AXIS VALUE             leftx or lefty (-32768 … 32767, negative left and up),
//                                     lefttrigger or righttrigger (0 … 32767)
// A controller starts unplugged, centred, with nothing down; what changes while it is pulled out
// counts from when it is plugged in. '#' starts a comment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared/pad_keys.h"

struct ControllerEvent {
    enum Kind { kPlug, kUnplug, kButtonDown, kButtonUp, kAxis };
    enum Axis { kLeftX, kLeftY, kLeftTrigger, kRightTrigger };
    uint64_t frame;  // game frames count from 1
    int controller;
    Kind kind;
    int control;    // the button (os::padkeys::Button) or the axis
    int32_t value;  // the axis position
};

// Takes the controller lines out of `script` (each leaves an empty line, so that the other lines
// keep their numbers) and parses them in frame order; on a bad line, false with `error` naming it.
bool TakeControllerLines(std::string* script, std::vector<ControllerEvent>* events,
                         std::string* error);

// The state of the runner's controllers, changed one event at a time.
struct ScriptedControllers {
    bool plugged[8] = {};
    os::padkeys::PadState state[8];
};
// Applies `e`; true when the controller's state reaches the window (it is plugged in), with the
// state in `pad` — false also when it was pulled out (`unplugged` then set).
bool ApplyControllerEvent(ScriptedControllers* c, const ControllerEvent& e,
                          os::padkeys::PadState* pad, bool* unplugged);
