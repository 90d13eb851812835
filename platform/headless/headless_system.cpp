// Headless process services: the virtual clock, in-process single-instance lock, recorded
// message boxes, presenting into memory, and the controls of headless.h.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless/headless_state.h"
#include "platform/shared/backend.h"
#include "platform/shared/encoding.h"
#include "platform/shared/pad_input.h"
#include "platform/shared/service_resets.h"
#include "platform/shared/surface.h"
#include "platform/shared/window_core.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace headless {
namespace detail {
State gState;
uint64_t gClockUs = kStartMicroseconds;
uint32_t gCalendarTime = 1;
}  // namespace detail

using detail::gCalendarTime;
using detail::gClockUs;
using detail::gState;

void Reset() {
    gState = detail::State{};
    gClockUs = detail::kStartMicroseconds;
    gCalendarTime = 1;
    os::ResetSharedServices();
}

uint64_t NowMicroseconds() {
    return gClockUs;
}
void SetClockMilliseconds(uint32_t ms) {
    gClockUs = uint64_t{ms} * 1000;
}
void SetCalendarTime(uint32_t seconds) {
    gCalendarTime = seconds;
}
void Advance(uint64_t microseconds) {
    gClockUs += microseconds;
}
std::vector<uint32_t> Sleeps() {
    const uint64_t n = gState.sleepCount;
    const uint64_t first = n > detail::kSleepsKept ? n - detail::kSleepsKept : 0;
    std::vector<uint32_t> sleeps;
    sleeps.reserve(static_cast<size_t>(n - first));
    for (uint64_t i = first; i < n; ++i)
        sleeps.push_back(gState.recentSleeps[i % detail::kSleepsKept]);
    return sleeps;
}
uint64_t SleepCount() {
    return gState.sleepCount;
}

namespace {
intptr_t KeyParam(int vk, bool up, bool alt) {
    intptr_t l = 1 | (static_cast<intptr_t>(vk & 0xFF) << 16);
    if (up) l |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
    if (alt) l |= intptr_t{1} << 29;
    return l;
}
bool IsSystemKey(int vk) {
    return vk == os::VK_MENU || vk == os::VK_F10;
}
}  // namespace

void PressKey(int vk, bool alt) {
    os::padinput::PostKeyboardKey(alt || IsSystemKey(vk) ? os::WM_SYSKEYDOWN : os::WM_KEYDOWN,
                                  static_cast<uintptr_t>(vk), KeyParam(vk, false, alt));
}

void ReleaseKey(int vk, bool alt) {
    os::padinput::PostKeyboardKey(alt || IsSystemKey(vk) ? os::WM_SYSKEYUP : os::WM_KEYUP,
                                  static_cast<uintptr_t>(vk), KeyParam(vk, true, alt));
}

void SetController(int slot, const os::padkeys::PadState& state) {
    os::padinput::SetPad(slot, state);
}

void UnplugController(int slot) {
    os::padinput::RemovePad(slot);
}

void SetIdleHook(std::function<void()> hook) {
    gState.idleHook = std::move(hook);
}
void SetPresentHook(std::function<void()> hook) {
    gState.presentHook = std::move(hook);
}
const std::vector<MessageBoxRecord>& MessageBoxes() {
    return gState.boxes;
}
void ForgetMessageBoxes() {
    gState.boxes.clear();
    gState.boxes.shrink_to_fit();
}
uint64_t MessageBoxCount(const std::string& captionUtf8) {
    const auto it = gState.boxesByCaption.find(captionUtf8);
    return it == gState.boxesByCaption.end() ? 0 : it->second;
}
void SetMessageBoxAnswer(int answer) {
    gState.boxAnswer = answer;
}
int BeepCount() {
    return gState.beeps;
}
WindowState Window() {
    return gState.window;
}

void MoveWindow(int clientX, int clientY) {
    auto& w = gState.window;
    const int dx = clientX - w.client.left, dy = clientY - w.client.top;
    w.client =
        os::Rect{w.client.left + dx, w.client.top + dy, w.client.right + dx, w.client.bottom + dy};
    w.outer =
        os::Rect{w.outer.left + dx, w.outer.top + dy, w.outer.right + dx, w.outer.bottom + dy};
    os::PostMessage(os::WM_MOVE, 0,
                    static_cast<intptr_t>((clientX & 0xFFFF) | ((clientY & 0xFFFF) << 16)));
}

int CursorDisplayCounter() {
    return gState.cursorCounter;
}
bool CursorRemoved() {
    return gState.cursorRemoved;
}
bool CursorClipped(os::Rect* rect) {
    if (rect) *rect = gState.cursorClip;
    return gState.cursorClipped;
}
bool ImeEnabled() {
    return gState.imeEnabled;
}

void SimulateOtherInstance(const std::string& mutexName, const std::string& className,
                           const std::string& titleSjis) {
    gState.otherMutex = mutexName;
    gState.otherClass = className;
    gState.otherTitle = titleSjis;
}

int RaiseRequests() {
    return gState.raiseRequests;
}
const Frame& LastPresentedFrame() {
    auto& f = gState.frame;
    if (gState.frameStale) {
        f.width = gState.presentedWidth;
        f.height = gState.presentedHeight;
        f.rgb.resize(static_cast<size_t>(f.width) * f.height);
        const int bpp = gState.presentedBytesPerPixel;
        for (size_t i = 0; i < f.rgb.size(); ++i) {
            const uint8_t* p = gState.presented.data() + i * bpp;
            const uint32_t v = bpp == 2
                                   ? uint32_t{p[0]} | uint32_t{p[1]} << 8
                                   : uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
            const uint32_t c = os::PixelToColor(v, bpp);
            f.rgb[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
        gState.frameStale = false;
    }
    return f;
}
uint64_t PresentCount() {
    return gState.presents;
}
bool ScreenSaverHeld() {
    return gState.screenSaverHeld;
}
int VerticalBlankWaits() {
    return gState.vblankWaits;
}

}  // namespace headless

namespace os {

using headless::detail::gCalendarTime;
using headless::detail::gClockUs;
using headless::detail::gState;

uint32_t TimeGetTime() {
    gClockUs += 1;  // reading the clock takes time, so a spin on it ends
    return static_cast<uint32_t>(gClockUs / 1000);
}

void Sleep(uint32_t ms) {
    gState.recentSleeps[gState.sleepCount++ % headless::detail::kSleepsKept] = ms;
    gClockUs += ms == 0 ? 1 : uint64_t{ms} * 1000;
}

// Jumps to where a loop of clock readings would stop: each reading advances the clock by 1 us,
// so after the first one the loop ends on the first microsecond of the millisecond at which
// `span` has passed.
uint32_t WaitForClock(uint32_t since, uint32_t span) {
    const uint32_t now = TimeGetTime();
    const uint32_t elapsed = now - since;
    if (elapsed >= span) return now;
    gClockUs = (gClockUs / 1000 + (span - elapsed)) * 1000;
    return static_cast<uint32_t>(gClockUs / 1000);
}

uint32_t SleepThenWaitForClock(uint32_t ms, uint32_t since, uint32_t span) {
    Sleep(ms);
    return WaitForClock(since, span);
}

uint32_t CalendarTime() {
    return core::NoteCalendarTime(gCalendarTime);
}
void TimeBeginPeriod(uint32_t) {}
void TimeEndPeriod(uint32_t) {}

uintptr_t CreateMutex(const char* nameSjis, bool* alreadyExists) {
    const std::string name = nameSjis ? nameSjis : "";
    auto& held = gState.heldMutexes;
    *alreadyExists =
        name == gState.otherMutex || std::find(held.begin(), held.end(), name) != held.end();
    if (*alreadyExists) return 1;  // a handle that owns nothing
    held.push_back(name);
    return held.size() + 1;
}

void ReleaseMutex(uintptr_t mutex) {
    testing::Observe("ReleaseMutex");
    auto& held = gState.heldMutexes;
    if (mutex >= 2 && mutex - 2 < held.size()) held[mutex - 2].clear();
}

uintptr_t FindWindow(const char* className, const char* titleSjis) {
    const bool match = !gState.otherMutex.empty() && gState.otherClass == className &&
                       gState.otherTitle == titleSjis;
    return match ? 1 : 0;
}

void SetForegroundWindow(uintptr_t window) {
    if (window == 1) ++gState.raiseRequests;
}

int MessageBox(const char* textSjis, const char* captionSjis, uint32_t type) {
    headless::MessageBoxRecord r{os::SjisToUtf8(textSjis ? textSjis : ""),
                                 os::SjisToUtf8(captionSjis ? captionSjis : ""), type};
    std::fprintf(stderr, "%s: %s\n", r.captionUtf8.c_str(), r.textUtf8.c_str());
    ++gState.boxesByCaption[r.captionUtf8];
    auto& boxes = gState.boxes;
    if (boxes.size() >= 2 * headless::detail::kBoxesKept)
        boxes.erase(boxes.begin(), boxes.begin() + headless::detail::kBoxesKept);
    boxes.push_back(std::move(r));
    if ((type & 0xF) == MB_YESNO) return gState.boxAnswer;
    return IDOK;
}

void MessageBeep(uint32_t) {
    ++gState.beeps;
}

namespace backend {

void Present(const Surface& source, const Rect& srcRect, const Rect&) {
    const int w = srcRect.right - srcRect.left, h = srcRect.bottom - srcRect.top;
    const int rowBytes = w * source.bytesPerPixel;
    gState.presented.resize(static_cast<size_t>(rowBytes) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(gState.presented.data() + static_cast<size_t>(y) * rowBytes,
                    source.Row(srcRect.top + y) + srcRect.left * source.bytesPerPixel, rowBytes);
    gState.presentedWidth = w;
    gState.presentedHeight = h;
    gState.presentedBytesPerPixel = source.bytesPerPixel;
    gState.frameStale = true;
    ++gState.presents;
    if (gState.presentHook) gState.presentHook();
}

void WaitVerticalBlank() {
    ++gState.vblankWaits;
    const uint64_t period = 16667;  // a 60 Hz display
    gClockUs += period - gClockUs % period;
}

bool EnterFullscreenMode(int, int, int) {
    return true;
}
void LeaveFullscreenMode() {}

void HoldOffScreenSaver(bool hold) {
    gState.screenSaverHeld = hold;
}

}  // namespace backend
}  // namespace os
