// Control of the headless backend: a virtual clock that only sleeping and clock reads advance,
// scripted input, message boxes recorded instead of shown, and the presented frame kept in memory.
// Used by the replay runner and the tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/shared/pad_keys.h"
#include "platform/window.h"

namespace headless {

// Back to the state of a fresh process: no window, empty queue, clock at 1000 ms, nothing recorded,
// and every shared service's record reset (platform/shared/service_resets.h, which says what stays).
void Reset();

uint64_t NowMicroseconds();
void SetClockMilliseconds(uint32_t ms);
void Advance(uint64_t microseconds);     // stands for work that takes time
void SetCalendarTime(uint32_t seconds);  // what the calendar clock answers (default 1)
// The Sleep(ms) calls asked for, in order: the latest 4096 of them (all of a short run), and how
// many there were in all.
std::vector<uint32_t> Sleeps();
uint64_t SleepCount();

// Posts the key messages the real backend would produce; `alt`: as with Alt held, the system key
// messages (Alt and F10 are system keys in any case).
void PressKey(int vk, bool alt = false);
void ReleaseKey(int vk, bool alt = false);
// Scripted game controllers (slots 0 … 7) acting as the game's keys, as the real backend's
// do; the mapping is on unless MILTERRA_PAD_KEYS turned it off when Reset ran.
void SetController(int slot, const os::padkeys::PadState& state);
void UnplugController(int slot);

// Runs when PeekMessage finds the queue empty, before it answers (the runner posts the input of
// the coming frame there).
void SetIdleHook(std::function<void()> hook);
// Runs after every present, with the presented frame already stored.
void SetPresentHook(std::function<void()> hook);

struct MessageBoxRecord {
    std::string textUtf8;
    std::string captionUtf8;
    uint32_t type = 0;
};
// The boxes shown, in order: at least the latest 1024 of them (all of a short run); and how many
// boxes with this caption were shown in all.
const std::vector<MessageBoxRecord>& MessageBoxes();
void ForgetMessageBoxes();  // long runs (a fuzzer) would otherwise keep every box
uint64_t MessageBoxCount(const std::string& captionUtf8);
void SetMessageBoxAnswer(int answer);  // IDYES or IDNO for yes/no boxes (default IDYES)
int BeepCount();

struct WindowState {
    bool exists = false;
    bool visible = false;
    bool topmost = false;
    bool minimised = false;
    uint32_t style = 0;
    std::string titleUtf8;
    std::string className;
    os::Rect outer;   // screen coordinates
    os::Rect client;  // screen coordinates
};
WindowState Window();
void MoveWindow(int clientX, int clientY);  // as the user would, with its WM_MOVE

int CursorDisplayCounter();
bool CursorRemoved();
bool CursorClipped(os::Rect* rect);
bool ImeEnabled();

// Another copy of the program that holds `mutexName` and has a window of this class and title.
void SimulateOtherInstance(const std::string& mutexName, const std::string& className,
                           const std::string& titleSjis);
int RaiseRequests();  // SetForegroundWindow calls that reached the other copy

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, rows top-down
};
const Frame& LastPresentedFrame();
uint64_t PresentCount();
// Whether the platform holds the screen saver off (the window has the focus and its procedure
// refused the saver's start).
bool ScreenSaverHeld();
int VerticalBlankWaits();

// The scripted joysticks 0 and 1, both unplugged at start. Axes are 0 … 65535, bit n of the
// button word is button n + 1.
struct JoystickState {
    bool plugged = false;
    uint32_t x = 32767, y = 32767;
    uint32_t buttons = 0;
};
void SetJoystick(int joystick, const JoystickState& state);
JoystickState Joystick(int joystick);
int JoystickRescans();  // how often the program asked the service to look for joysticks again
// Sound: the output renders into memory as the clock advances, so samples and cursors are exact.
// Without an output (SetSoundOutputAvailable(false)) opening it fails, as on a machine that has
// no audio device.
void SetSoundOutputAvailable(bool available);
bool SoundOutputOpen();
struct SoundCapture {
    uint32_t rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<uint8_t> bytes;  // the output's samples as the device would have taken them
};
// Starts keeping the rendered samples (from now; a format change starts afresh), or stops.
void CaptureSound(bool on);
// The samples kept so far, rendered up to the clock first.
const SoundCapture& CapturedSound();

}  // namespace headless
