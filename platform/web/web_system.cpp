// Process services in the page: the clock of performance.now(), sleeps that give the browser its
// turn, the calendar, message boxes as a modal overlay, the beep, and the one-copy lock (one
// copy per tab: a tab has nothing to share a lock with).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/common/encoding.h"
#include "platform/common/machine_calendar.h"
#include "platform/common/window_core.h"
#include "platform/system.h"
#include "platform/web/web.h"
#include "platform/web/web_state.h"

namespace os {
namespace web {
namespace {

// A turn of the browser's event loop without a timer's minimum delay (timers that run from
// timers wait at least 4 ms).
// clang-format off
EM_ASYNC_JS(void, PostedTurn, (), {
    await new Promise(function(resolve) {
        const channel = new MessageChannel();
        channel.port1.onmessage = function() { resolve(); };
        channel.port2.postMessage(0);
    });
});

EM_ASYNC_JS(int, ShowBox, (const char* text, const char* caption, int yesNo), {
    return await Module.milterraPage.messageBox(UTF8ToString(text), UTF8ToString(caption),
                                                yesNo != 0);
});
// clang-format on

EM_JS(void, Beep, (), { Module.milterraPage.beep(); });

// The browser's timers end late by up to this much, so the last part of a wait watches the clock.
constexpr uint32_t kTimerSlackMs = 4;

}  // namespace

void YieldToBrowser() {
    PostedTurn();
}

}  // namespace web

using web::gState;

uint32_t TimeGetTime() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

void Sleep(uint32_t ms) {
    if (ms == 0) {
        web::YieldToBrowser();
        return;
    }
    emscripten_sleep(ms);
}

uint32_t WaitForClock(uint32_t since, uint32_t span) {
    for (;;) {
        const uint32_t now = TimeGetTime();
        const uint32_t elapsed = now - since;
        if (elapsed >= span) return now;
        const uint32_t left = span - elapsed;
        if (left > web::kTimerSlackMs)
            emscripten_sleep(left - web::kTimerSlackMs);
        else
            web::YieldToBrowser();
    }
}

uint32_t CalendarTime() {
    return gState.calendarFixed ? gState.calendarTime : static_cast<uint32_t>(std::time(nullptr));
}
void TimeBeginPeriod(uint32_t) {}
void TimeEndPeriod(uint32_t) {}
uint32_t SleepThenWaitForClock(uint32_t ms, uint32_t since, uint32_t span) {
    Sleep(ms);
    return WaitForClock(since, span);
}

uintptr_t CreateMutex(const char*, bool* alreadyExists) {
    *alreadyExists = false;
    return 1;
}
void ReleaseMutex(uintptr_t) {}
uintptr_t FindWindow(const char*, const char*) {
    return 0;
}
void SetForegroundWindow(uintptr_t) {}

int MessageBox(const char* textSjis, const char* captionSjis, uint32_t type) {
    const std::string text = SjisToUtf8(textSjis ? textSjis : "");
    const std::string caption = SjisToUtf8(captionSjis ? captionSjis : "");
    ++gState.boxesByCaption[caption];
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());  // as the window's boxes
    const bool yesNo = (type & 0xF) == MB_YESNO;
    const int yes = web::ShowBox(text.c_str(), caption.c_str(), yesNo ? 1 : 0);
    if (yesNo) return yes ? IDYES : IDNO;
    return IDOK;
}

void MessageBeep(uint32_t) {
    web::Beep();
}

// A played session's calendar stands at its seed and reads in UTC, as in the runner.
void GetLocalTime(LocalTime* out) {
    if (gState.calendarFixed)
        ReadCalendarTimeInUtc(gState.calendarTime, out);
    else
        ReadMachineLocalTime(out);
}

}  // namespace os

namespace web {

using os::web::gState;

void SetCalendarTime(uint32_t seconds) {
    gState.calendarFixed = true;
    gState.calendarTime = seconds;
}
void SetIdleHook(std::function<void()> hook) {
    gState.idleHook = std::move(hook);
}
void SetPresentHook(std::function<void()> hook) {
    gState.presentHook = std::move(hook);
}
uint64_t PresentCount() {
    return gState.presents;
}
uint64_t MessageBoxCount(const std::string& captionUtf8) {
    const auto it = gState.boxesByCaption.find(captionUtf8);
    return it == gState.boxesByCaption.end() ? 0 : it->second;
}
double LastPresentMilliseconds() {
    return gState.presentMs;
}
double LastFrameMilliseconds() {
    return gState.frameMs;
}

namespace {
intptr_t KeyParam(bool up) {
    intptr_t l = 1;
    if (up) l |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
    return l;
}
bool IsSystemKey(int vk) {
    return vk == os::VK_MENU || vk == os::VK_F10;
}
}  // namespace

void PressKey(int vk) {
    os::PostMessage(IsSystemKey(vk) ? os::WM_SYSKEYDOWN : os::WM_KEYDOWN,
                    static_cast<uintptr_t>(vk), KeyParam(false));
}

void ReleaseKey(int vk) {
    os::PostMessage(IsSystemKey(vk) ? os::WM_SYSKEYUP : os::WM_KEYUP, static_cast<uintptr_t>(vk),
                    KeyParam(true));
}

}  // namespace web
