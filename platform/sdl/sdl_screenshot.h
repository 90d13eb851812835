// The screenshot key: F12 asks, and the next frame presented is saved into the user's pictures
// folder (platform/screenshot.h), its path told on standard error.
#pragma once
#include "platform/window.h"

namespace os {
struct Surface;
}

namespace os::sdl {

void AskForScreenshot();
// Called with every frame presented; saves it when a screenshot was asked for.
void TakeAskedScreenshot(const Surface& source, const Rect& srcRect);

}  // namespace os::sdl
