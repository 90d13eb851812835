// Hooks that let tests drive the platform into states a real machine reaches only by accident.
#pragma once
#include <functional>

namespace os::testing {

// Called with an operation's name ("DirectDrawCreate", "SetCooperativeLevel", "SetDisplayMode",
// "CreateSurface", "CreateClipper", "SetClipperWindow", "SetClipper", "GetPixelFormat", "Lock",
// "LockBusy", "GetDC"); returning true makes that call fail. An empty hook fails nothing.
void SetFaultHook(std::function<bool(const char* operation)> hook);

// Marks every live surface lost, as a display mode change by another program would.
void LoseAllSurfaces();

}  // namespace os::testing
