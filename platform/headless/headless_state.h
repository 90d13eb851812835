// State of the headless backend shared by its modules.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace headless::detail {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

struct State {
    std::vector<uint32_t> sleeps;
    std::function<void()> idleHook;
    std::function<void()> presentHook;
    std::vector<MessageBoxRecord> boxes;
    int boxAnswer = 6;  // IDYES
    int beeps = 0;
    WindowState window;
    bool active = false;
    int cursorCounter = 0;
    bool cursorRemoved = false;
    bool cursorClipped = false;
    os::Rect cursorClip;
    int cursorX = 0, cursorY = 0;
    bool imeEnabled = true;
    std::vector<std::string> heldMutexes;
    std::string otherMutex, otherClass, otherTitle;
    int raiseRequests = 0;
    std::vector<uint8_t> presented;  // the last frame's rows as the surface holds them
    int presentedWidth = 0, presentedHeight = 0, presentedBytesPerPixel = 2;
    Frame frame;  // converted from `presented` when asked for
    bool frameStale = false;
    uint64_t presents = 0;
    int vblankWaits = 0;
    JoystickState joysticks[2];
    int joystickRescans = 0;
};

extern State gState;

// The clocks are plain values, usable before any constructor has run.
inline constexpr uint64_t kStartMicroseconds = 1000000;
extern uint64_t gClockUs;
extern uint32_t gCalendarTime;

}  // namespace headless::detail
