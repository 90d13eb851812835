// Process services in the page: the clock of performance.now(), sleeps that give the browser its
// turn, the calendar, message boxes as a modal overlay, the beep, and the one-copy lock (one
// copy per tab: a tab has nothing to share a lock with).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/shared/encoding.h"
#include "platform/shared/machine_calendar.h"
#include "platform/shared/window_core.h"
#include "platform/system.h"
#include "platform/web/web.h"
#include "platform/web/web_state.h"

namespace os {
namespace web {
namespace {

// Waits of the program: `ms` milliseconds by a timer, or with 0 just a turn of the browser's event
// loop. A timer set from a timer's task nests one deeper, and from the fifth level on waits 4 ms
// at least: a short timer that would nest that deep is set from a message of one channel instead
// (a message's task starts no nesting), kept for the whole run (a channel lives as long as its
// ports). The nesting is taken as that of the last wait's task: a task of any other kind only
// nests less.
// clang-format off
EM_ASYNC_JS(void, WaitInBrowser, (int ms), {
    let waits = Module.milterraWaits;
    if (!waits) {
        waits = Module.milterraWaits = { channel: new MessageChannel(), nesting: 0, next: null };
        waits.channel.port1.onmessage = function() {
            waits.nesting = 0;
            waits.next();
        };
    }
    await new Promise(function(resolve) {
        const start = function() {
            if (ms === 0) return resolve();
            const nesting = waits.nesting + 1;
            setTimeout(function() {
                waits.nesting = nesting;
                resolve();
            }, ms);
        };
        if (ms >= 4 || (ms > 0 && waits.nesting < 4)) return start();
        waits.next = start;
        waits.channel.port2.postMessage(0);
    });
});

EM_ASYNC_JS(int, ShowBox, (const char* text, const char* caption, int yesNo), {
    return await Module.milterraPage.messageBox(UTF8ToString(text), UTF8ToString(caption),
                                                yesNo != 0);
});
// clang-format on

EM_JS(void, Beep, (), { Module.milterraPage.beep(); });

// The browser's timers set from a message end late by a tenth of a millisecond as a rule and by
// three tenths at most (measured in headless Chromium): a wait's timer is aimed this much before
// the clock's next millisecond begins, so that it ends within that millisecond.
constexpr double kTimerLateMs = 0.3;
// Timers of the browser count to 2^31 - 1 ms; a longer wait is taken in several.
constexpr uint32_t kLongestTimerMs = 0x7FFFFFFF;

}  // namespace

void YieldToBrowser() {
    WaitInBrowser(0);
}

}  // namespace web

using web::gState;

uint32_t TimeGetTime() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

void Sleep(uint32_t ms) {
    do {
        const uint32_t part = std::min(ms, web::kLongestTimerMs);
        web::WaitInBrowser(static_cast<int>(part));
        ms -= part;
    } while (ms > 0);
}

// The reading that ends the wait is the one the clock shows from `since` + `span` on: the timer is
// aimed at the beginning of that millisecond, and a timer that ends a little before it is
// followed by turns of the event loop for the rest (a few tenths of a millisecond at most).
uint32_t WaitForClock(uint32_t since, uint32_t span) {
    for (;;) {
        const double now = emscripten_get_now();
        const uint32_t reading = static_cast<uint32_t>(static_cast<uint64_t>(now));
        const uint32_t elapsed = reading - since;
        if (elapsed >= span) return reading;
        const double untilDue = (span - elapsed) - (now - std::floor(now));
        const double timer = std::ceil(untilDue - web::kTimerLateMs);
        web::WaitInBrowser(static_cast<int>(std::clamp(timer, 0.0, 1.0 * web::kLongestTimerMs)));
    }
}

// A sleep that ends before the span does (the frame wait's sleeps to 3 ms short of its budget)
// is served by the wait's own timer: one timer a frame.
uint32_t SleepThenWaitForClock(uint32_t ms, uint32_t since, uint32_t span) {
    const uint32_t elapsed = TimeGetTime() - since;
    if (ms == 0 || elapsed >= span || ms >= span - elapsed) Sleep(ms);
    return WaitForClock(since, span);
}

uint32_t CalendarTime() {
    return gState.calendarFixed ? gState.calendarTime : static_cast<uint32_t>(std::time(nullptr));
}
void TimeBeginPeriod(uint32_t) {}
void TimeEndPeriod(uint32_t) {}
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
