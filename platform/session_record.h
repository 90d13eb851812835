// What a recording of a session needs from the platform: when this copy has become the program's
// running copy, every key message taken from the queue for the window procedure with the frame
// before which it arrives, the first calendar time the program read (the seed of its random
// numbers), and a last word before the program ends at once, without its orderly shutdown.
#pragma once
#include <cstdint>
#include <functional>

namespace os {

struct KeyMessageRecord {
    uint64_t frame;  // frames count from 1: the presents so far, plus one
    int virtualKey;
    bool down;
    bool alt;  // sent with Alt held (a system key)
};

// Told once, by the window's backend, when this copy has taken the single-instance lock (or runs
// without one, none being had): before its window is made. A copy that finds another one running
// is never told.
void SetRunningCopyObserver(std::function<void()> observer);

// Told of every WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN and WM_SYSKEYUP as it is taken from the queue.
// An empty observer is told nothing.
void SetKeyMessageObserver(std::function<void(const KeyMessageRecord&)> observer);

// Told when the program is about to end at once (its display was lost), where no shutdown and
// no exit handler runs any more.
void SetSuddenEndObserver(std::function<void()> observer);

// Frames presented so far (each present of the back buffer into the window counts).
uint64_t PresentCount();

// The first answer of CalendarTime; false while it has not been read.
bool FirstCalendarTime(uint32_t* seconds);

}  // namespace os
