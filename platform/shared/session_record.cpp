// The platform's side of a session's recording: the start of the running copy and key messages
// told to observers as they happen, the count of presents, the calendar time the program first
// read, and the program's sudden end.
#include "platform/session_record.h"

#include "platform/shared/window_core.h"
#include "platform/win_constants.h"

namespace os {
namespace {

std::function<void()> gRunningCopyObserver;
std::function<void(const KeyMessageRecord&)> gObserver;
std::function<void()> gSuddenEndObserver;
uint64_t gPresents = 0;
bool gCalendarRead = false;
uint32_t gFirstCalendarTime = 0;

}  // namespace

namespace core {

void TellRunningCopy() {
    if (gRunningCopyObserver) gRunningCopyObserver();
}

void TellSuddenEnd() {
    if (gSuddenEndObserver) gSuddenEndObserver();
}

void TellKeyMessage(const Message& msg) {
    if (!gObserver || msg.wParam < 1 || msg.wParam > 255) return;
    const bool down = msg.id == WM_KEYDOWN || msg.id == WM_SYSKEYDOWN;
    if (!down && msg.id != WM_KEYUP && msg.id != WM_SYSKEYUP) return;
    constexpr intptr_t kAltHeld = intptr_t{1} << 29;
    gObserver(KeyMessageRecord{gPresents + 1, static_cast<int>(msg.wParam), down,
                               (msg.lParam & kAltHeld) != 0});
}

void CountPresent() {
    ++gPresents;
}

uint32_t NoteCalendarTime(uint32_t seconds) {
    if (!gCalendarRead) {
        gCalendarRead = true;
        gFirstCalendarTime = seconds;
    }
    return seconds;
}

}  // namespace core

void SetRunningCopyObserver(std::function<void()> observer) {
    gRunningCopyObserver = std::move(observer);
}

void SetSuddenEndObserver(std::function<void()> observer) {
    gSuddenEndObserver = std::move(observer);
}

void SetKeyMessageObserver(std::function<void(const KeyMessageRecord&)> observer) {
    gObserver = std::move(observer);
}

uint64_t PresentCount() {
    return gPresents;
}

bool FirstCalendarTime(uint32_t* seconds) {
    if (gCalendarRead) *seconds = gFirstCalendarTime;
    return gCalendarRead;
}

}  // namespace os
