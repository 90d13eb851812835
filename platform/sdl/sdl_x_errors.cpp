// How the program meets trouble on its X connection. When the X server goes away under the
// window (stopped, or its session ended), Xlib would end the program through exit(), whose
// handlers include SDL's shutdown: that talks to the lost server again and waits for its answer for
// ever, at full speed; the program ends at once instead, with one line that says why. An event sent
// to a window that has gone meanwhile (one of the program's own, closed a moment before) reaches
// no one and loses nothing, so that error does not end the program; every other error is handled
// as before (SDL's handler, then Xlib's, which ends the program).
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include "platform/sdl/sdl_state.h"

namespace os::sdl {
namespace {

XErrorHandler gPrevious = nullptr;

int EndOnLostDisplay(Display*) {
    static const char kLine[] = "display lost: the X server went away; the program ends\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(1);
}

int PassEventsToGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

}  // namespace

void WatchXConnection() {
    XSetIOErrorHandler(EndOnLostDisplay);
    const XErrorHandler before = XSetErrorHandler(PassEventsToGoneWindows);
    if (before != PassEventsToGoneWindows) gPrevious = before;
}

}  // namespace os::sdl
