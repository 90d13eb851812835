// Frame pacing (sleep to 3 ms before the budget, then watch the clock to the millisecond the
// budget ends), the frame-time measurement and the timer slots.
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/system.h"

namespace elSystem {

namespace {

// The frame timer: before WinMain runs it raises the timer resolution for the whole run and sets
// the start-up frame rate; at the process's normal exit it lowers the resolution again. Being
// functions rather than a static object, it adds no variable beside the engine's record.
[[gnu::constructor]] void StartFrameTimer() {
    os::TimeBeginPeriod(1);
    SetFrameRate(60);
    UseTimerWait(true);
}
[[gnu::destructor]] void EndFrameTimer() {
    os::TimeEndPeriod(1);
}

bool ValidSlot(int n) {
    return n >= 1 && n <= 10;
}

}  // namespace

bool SetFrameRate(uint32_t rate) {
    systemState.frameRate = rate;
    // A rate of 0 would divide by zero: no pacing.
    systemState.frameBudget = rate == 0 ? 0 : 1000 / rate;
    systemState.waitStart = os::TimeGetTime();
    return true;
}

void UseTimerWait(bool on) {
    systemState.timerWait = on;
    elDraw::SetVBlankWait(!on);
}

bool WaitFrame() {
    if (!systemState.timerWait) return true;
    uint32_t now = os::TimeGetTime();
    const uint32_t elapsed = now - systemState.waitStart;
    const auto remaining = static_cast<int32_t>(systemState.frameBudget - elapsed - 3);
    const uint32_t sleep = remaining > 0 ? static_cast<uint32_t>(remaining) : 0;
    // The reading taken before the sleep is tested first: a frame already over its budget ends
    // at that reading. Otherwise the frame ends at the first reading past the budget.
    if (elapsed < systemState.frameBudget)
        now = os::SleepThenWaitForClock(sleep, systemState.waitStart, systemState.frameBudget);
    else
        os::Sleep(sleep);
    systemState.waitStart = now;
    return true;
}

void ResetFrameTime() {
    frameTime = 0.0f;
    systemState.frameTimeClock = os::TimeGetTime();
}

void UpdateFrameTime() {
    const uint32_t now = os::TimeGetTime();
    frameTime = static_cast<float>((now - systemState.frameTimeClock) / 1000.0);
    systemState.frameTimeClock = os::TimeGetTime();
}

int SetWait(int n, uint32_t ms) {
    if (!ValidSlot(n)) return Error("elSystem::SetWait", "ウェイトNoが範囲外です", 0);
    systemState.timerSlots[n] = os::TimeGetTime() + ms;
    return 1;
}

int InitWait(int n) {
    if (!ValidSlot(n)) return Error("elSystem::InitWait", "ウェイトNoが範囲外です", 0);
    systemState.timerSlots[n] = 999999999;
    return 1;
}

int IsWaitOver(int n) {
    if (!ValidSlot(n)) return 0;  // no slot to read: never over
    return os::TimeGetTime() >= systemState.timerSlots[n] ? 1 : 0;
}

void Delay(uint32_t ms) {
    systemState.timerSlots[11] = os::TimeGetTime() + ms;
    while (os::TimeGetTime() <= systemState.timerSlots[11]) {
    }
    ResetFrameTime();
}

}  // namespace elSystem
