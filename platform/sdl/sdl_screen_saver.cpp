// The desktop's screen saver. On an X server it is held off through the screen saver
// extension's suspend, taken once and let go once: the server counts each client's suspends, and
// SDL's own hold (the desktop's inhibit service, else that suspend) is not let go again when it
// fell back to the suspend, so on X SDL's is not used. Elsewhere SDL's hold does it.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/sdl/sdl_state.h"
#include "platform/shared/backend.h"

namespace os::backend {
namespace {

bool gHeld = false;

// The window's X connection when its server offers the suspend (version 1.1 on), else null.
Display* SuspendingDisplay() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl::gState.window || !SDL_GetWindowWMInfo(sdl::gState.window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    Display* display = info.info.x11.display;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XScreenSaverQueryExtension(display, &event, &error) ||
        !XScreenSaverQueryVersion(display, &major, &minor) || major < 1 ||
        (major == 1 && minor < 1))
        return nullptr;
    return display;
}

}  // namespace

void HoldOffScreenSaver(bool hold) {
    if (hold == gHeld || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    gHeld = hold;
    if (Display* display = SuspendingDisplay()) {
        XScreenSaverSuspend(display, hold ? True : False);
        // The idle time counts from now; a saver that runs already (the focus came without
        // input, from another program) ends.
        XResetScreenSaver(display);
        XFlush(display);
    } else if (hold) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace os::backend
