// Process services: the millisecond clock, sleeping, the single-instance lock, the program's own
// location, message boxes and the beep; the calendar, memory and system figures.
#pragma once
#include <cstdint>
#include <string>

namespace os {

uint32_t TimeGetTime();   // milliseconds, wraps after 49.7 days
void Sleep(uint32_t ms);  // 0 gives up the rest of the time slice
// Watches the clock until `span` ms have passed since `since` (unsigned difference, so the wrap
// does not matter) and returns the first reading at which they have: what reading TimeGetTime in
// a loop would return, without keeping the processor busy meanwhile.
uint32_t WaitForClock(uint32_t since, uint32_t span);
// Sleep(ms), then WaitForClock(since, span), with the same effects and the same result; a backend
// may take both in one wake, since nothing can run between them.
uint32_t SleepThenWaitForClock(uint32_t ms, uint32_t since, uint32_t span);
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

// The local date and time. The headless backend's is the calendar clock read in UTC, so runs
// repeat exactly whatever the machine's time zone.
struct LocalTime {
    int year = 0, month = 0, dayOfWeek = 0, day = 0;  // dayOfWeek 0 Sunday … 6 Saturday
    int hour = 0, minute = 0, second = 0, milliseconds = 0;
};
void GetLocalTime(LocalTime* time);

// The folder that stands for the system's own folder (the Windows folder of the engine's
// services): the user's configuration folder, $XDG_CONFIG_HOME or else ~/.config, in the engine's
// form (Shift-JIS, backslashes) and without a closing backslash.
std::string SystemFolder();
// The user's home folder as a Unix path: $HOME when it is absolute, else the password file's
// entry, else "/".
std::string HomeFolder();

// Physical memory available to programs, in bytes; 0 when it cannot be told.
uint64_t AvailableMemory();

// The system version the engine's version service reports: platform 0 Win32s, 1 the Windows 95
// family, 2 the NT family, with its major and minor version.
struct SystemVersion {
    int platform = 2;
    int major = 0, minor = 0;
};
SystemVersion GetSystemVersion();

// The program's arguments after its name as one command line in Shift-JIS, separated by spaces,
// an argument that holds a space or is empty in double quotes.
std::string CommandLineOf(int argc, char** argv);

}  // namespace os
