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
