// What each backend (the real window, the headless runner) provides to the shared display code.
#pragma once
#include "platform/display.h"

namespace os {
struct Surface;
}

namespace os::backend {

// Shows srcRect of the surface in the window, at dstRect given in screen coordinates.
void Present(const Surface& source, const Rect& srcRect, const Rect& dstRect);
// Returns at the start of the display's next refresh.
void WaitVerticalBlank();
// Exclusive full-screen display of this size and depth; false when the mode is not offered.
bool EnterFullscreenMode(int width, int height, int bitsPerPixel);
void LeaveFullscreenMode();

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
