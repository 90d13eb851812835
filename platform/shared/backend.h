// What each backend supplies to the shared services: its display, sound output and joysticks.
// The whole of what a backend supplies is platform/contract/backend_contract.h.
#pragma once
#include <cstdint>
#include <string>

#include "platform/display.h"

namespace os {
struct Surface;
}
namespace os::sound {
struct OutputFormat;
}

namespace os::backend {

// Shows srcRect of the surface in the window, at dstRect given in screen coordinates.
void Present(const Surface& source, const Rect& srcRect, const Rect& dstRect);
// Returns at the start of the display's next refresh.
void WaitVerticalBlank();
// Exclusive full-screen display of this size and depth; false when the mode is not offered.
bool EnterFullscreenMode(int width, int height, int bitsPerPixel);
void LeaveFullscreenMode();
// Keeps the desktop's screen saver from starting (true) or lets it start again (false).
void HoldOffScreenSaver(bool hold);

// The sound output in this format, not yet taking samples; `periodFrames` is how many frames it
// asks for at a time. False, with the reason in `why`, when there is no device.
bool OpenSoundOutput(const sound::OutputFormat& format, uint32_t* periodFrames, std::string* why);
void CloseSoundOutput();
// Something plays: the output takes samples from now on.
void RunSoundOutput();
// Renders whatever the output would have taken by now (the headless clock); the real device's
// own thread needs nothing.
void CatchUpSoundOutput();

}  // namespace os::backend

namespace os::backend {

// The raw state of joystick 0 or 1: six axes 0 … 65535, the button word, the point-of-view hat
// in hundredths of a degree (JOY_POVCENTERED when centred or absent). False when nothing is
// plugged in there.
struct JoystickReading {
    uint32_t axes[6] = {32767, 32767, 32767, 32767, 32767, 32767};
    uint32_t buttons = 0;
    uint32_t pov = 0xFFFF;
};
bool ReadJoystick(int joystick, JoystickReading* reading);
// Looks again for joysticks plugged in or pulled out.
void RescanJoysticks();

}  // namespace os::backend
