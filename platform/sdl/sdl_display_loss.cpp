// When the X server goes away under the window (stopped, or its session ended), Xlib reports the
// lost connection and would end the program through exit(), whose handlers include SDL's shutdown:
// that talks to the lost server again and waits for its answer for ever, at full speed. The
// program ends at once instead, with one line that says why.
#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/sdl/sdl_state.h"

namespace os::sdl {
namespace {

int EndOnLostDisplay(Display*) {
    static const char kLine[] = "display lost: the X server went away; the program ends\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(1);
}

}  // namespace

void EndWhenDisplayIsLost() {
    XSetIOErrorHandler(EndOnLostDisplay);
}

}  // namespace os::sdl
