// Process services: the millisecond clock, sleeping, the single-instance lock, the program's own
// location, message boxes and the beep.
#pragma once
#include <cstdint>
#include <string>

namespace os {

uint32_t TimeGetTime();   // milliseconds, wraps after 49.7 days
void Sleep(uint32_t ms);  // 0 gives up the rest of the time slice
void TimeBeginPeriod(uint32_t ms);
// Seconds of the calendar clock (the headless backend's is fixed, so runs repeat exactly).
uint32_t CalendarTime();
void TimeEndPeriod(uint32_t ms);

// A per-user named lock. `alreadyExists` is true when another holder had it; the returned handle
// is non-zero in both cases (the other holder keeps the lock).
uintptr_t CreateMutex(const char* nameSjis, bool* alreadyExists);
void ReleaseMutex(uintptr_t mutex);

// The window of another running copy with this class and title, or 0.
uintptr_t FindWindow(const char* className, const char* titleSjis);
// Brings that window to the front (0 means none: nothing happens).
void SetForegroundWindow(uintptr_t window);

// The executable's full path in the engine's form: backslashes between components.
std::string GetModuleFileName();

// Modal box; returns IDOK, IDYES or IDNO.
int MessageBox(const char* textSjis, const char* captionSjis, uint32_t type);
void MessageBeep(uint32_t type);

}  // namespace os
