// Hooks that let tests drive the platform into states a real machine reaches only by accident.
#pragma once
#include <functional>

namespace os::testing {

// Called with an operation's name ("DirectDrawCreate", "SetCooperativeLevel", "SetDisplayMode",
// "CreateSurface", "CreateClipper", "SetClipperWindow", "SetClipper", "GetPixelFormat", "Lock",
// "LockBusy", "GetDC"); returning true makes that call fail. An empty hook fails nothing.
void SetFaultHook(std::function<bool(const char* operation)> hook);

// Told of the platform calls that end the program's resources, in the order they happen
// ("ClipCursor release", "Release display", "ReleaseMutex", "PostMessage WM_CLOSE",
// "DestroyWindow"). An empty observer is told nothing.
void SetCallObserver(std::function<void(const char* call)> observer);
void Observe(const char* call);

// Marks every live surface lost, as a display mode change by another program would.
void LoseAllSurfaces();

}  // namespace os::testing
