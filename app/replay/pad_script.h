// The runner's scripted joysticks. Beside its key lines, the input script may hold joystick lines:
//   FRAME JOYn plug|unplug       joystick n (0 or 1) is plugged in or pulled out
//   FRAME JOYn X|Y VALUE         an axis moves to VALUE (0 … 65535; 32767 is the centre)
//   FRAME JOYn Bk down|up        button k (1 … 32) goes down or up
// A joystick starts unplugged, centred, with no button down; '#' starts a comment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PadEvent {
    enum Kind { kPlug, kUnplug, kX, kY, kButtonDown, kButtonUp };
    uint64_t frame;  // game frames count from 1
    int joystick;
    Kind kind;
    uint32_t value;  // the axis position, or the button number
};

// Takes the joystick lines out of `script` (each leaves an empty line, so that the key lines keep
// their numbers) and parses them in frame order; on a bad line, false with `error` naming it.
bool TakePadLines(std::string* script, std::vector<PadEvent>* events, std::string* error);
