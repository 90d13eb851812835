// Hooks that let tests drive the platform into states a real machine reaches only by accident.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace os::testing {

// Called with an operation's name ("DirectDrawCreate", "SetCooperativeLevel", "SetDisplayMode",
// "CreateSurface", "CreateClipper", "SetClipperWindow", "SetClipper", "GetPixelFormat", "Lock",
// "LockBusy", "GetDC", "Blt" for copies between surfaces; for sound "DirectSoundCreate",
// "SoundPriorityLevel", "CreatePrimarySoundBuffer", "CreateSoundBuffer", "SetSoundFormat");
// returning true makes that call fail. An empty hook fails nothing.
void SetFaultHook(std::function<bool(const char* operation)> hook);

// Told of the platform calls that end the program's resources, in the order they happen
// ("ClipCursor release", "Release sound", "Release display", "ReleaseMutex", "PostMessage
// WM_CLOSE", "DestroyWindow"), and of a screen saver request left to the default window procedure
// ("DefWindowProc SC_SCREENSAVE"). An empty observer is told nothing.
void SetCallObserver(std::function<void(const char* call)> observer);
void Observe(const char* call);

// Binds a resource of this name and type into the program (FindResource), or forgets them all.
void AddResource(const char* name, const char* type, std::vector<uint8_t> bytes);
void ClearResources();

// Marks every live surface lost, as a display mode change by another program would.
void LoseAllSurfaces();

// Makes the desktop report this many bits per pixel (16 or 32) from now on, as MILTERRA_DEPTH
// does at start; 0 goes back to what the environment says. Surfaces made afterwards take it.
void SetDesktopBitsPerPixel(int bitsPerPixel);

}  // namespace os::testing
