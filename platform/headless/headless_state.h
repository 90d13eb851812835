// State of the headless backend shared by its modules.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace headless::detail {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// A long run keeps only the latest sleeps and boxes (and counts them all), so its memory stays
// flat however many frames it runs.
constexpr size_t kSleepsKept = 4096;
constexpr size_t kBoxesKept = 1024;
struct SoundState {
    bool available = true;
    bool open = false;
    uint64_t startUs = 0;   // the clock when the output opened
    uint64_t rendered = 0;  // frames rendered since then
    bool capturing = false;
    SoundCapture capture;
};

struct State {
    uint32_t recentSleeps[kSleepsKept] = {};  // a ring: sleep n is at n % kSleepsKept
    uint64_t sleepCount = 0;
    std::function<void()> idleHook;
    std::function<void()> presentHook;
    std::vector<MessageBoxRecord> boxes;  // the latest, up to 2 * kBoxesKept
    std::map<std::string, uint64_t> boxesByCaption;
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
    bool screenSaverHeld = false;
    JoystickState joysticks[2];
    int joystickRescans = 0;
    SoundState sound;
};

extern State gState;

// The clocks are plain values, usable before any constructor has run.
inline constexpr uint64_t kStartMicroseconds = 1000000;
extern uint64_t gClockUs;
extern uint32_t gCalendarTime;

}  // namespace headless::detail
