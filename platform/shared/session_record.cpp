// The platform's side of a session's recording: the start of the running copy and key messages
// told to observers as they happen, the count of presents, the calendar time the program first
// read, and the program's sudden end.
#include "platform/session_record.h"

#include "platform/shared/service_resets.h"
#include "platform/shared/window_core.h"
#include "platform/win_constants.h"

namespace os {
namespace {

struct SessionRecord {
    std::function<void()> runningCopyObserver;
    std::function<void(const KeyMessageRecord&)> keyObserver;
    std::function<void()> suddenEndObserver;
    uint64_t presents = 0;
    bool calendarRead = false;
    uint32_t firstCalendarTime = 0;
};
SessionRecord gSession;

}  // namespace

void ResetSessionRecord() {
    gSession = SessionRecord{};
}

namespace core {

void TellRunningCopy() {
    if (gSession.runningCopyObserver) gSession.runningCopyObserver();
}

void TellSuddenEnd() {
    if (gSession.suddenEndObserver) gSession.suddenEndObserver();
}

void TellKeyMessage(const Message& msg) {
    if (!gSession.keyObserver || msg.wParam < 1 || msg.wParam > 255) return;
    const bool down = msg.id == WM_KEYDOWN || msg.id == WM_SYSKEYDOWN;
    if (!down && msg.id != WM_KEYUP && msg.id != WM_SYSKEYUP) return;
    constexpr intptr_t kAltHeld = intptr_t{1} << 29;
    gSession.keyObserver(KeyMessageRecord{gSession.presents + 1, static_cast<int>(msg.wParam), down,
                                          (msg.lParam & kAltHeld) != 0});
}

void CountPresent() {
    ++gSession.presents;
}

uint32_t NoteCalendarTime(uint32_t seconds) {
    if (!gSession.calendarRead) {
        gSession.calendarRead = true;
        gSession.firstCalendarTime = seconds;
    }
    return seconds;
}

}  // namespace core

void SetRunningCopyObserver(std::function<void()> observer) {
    gSession.runningCopyObserver = std::move(observer);
}

void SetSuddenEndObserver(std::function<void()> observer) {
    gSession.suddenEndObserver = std::move(observer);
}

void SetKeyMessageObserver(std::function<void(const KeyMessageRecord&)> observer) {
    gSession.keyObserver = std::move(observer);
}

uint64_t PresentCount() {
    return gSession.presents;
}

bool FirstCalendarTime(uint32_t* seconds) {
    if (gSession.calendarRead) *seconds = gSession.firstCalendarTime;
    return gSession.calendarRead;
}

}  // namespace os
