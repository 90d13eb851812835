// How the program meets trouble on its X connections. When the X server goes away under the
// window (stopped, or its session ended), Xlib would end the program through exit(), whose
// handlers include SDL's shutdown: that talks to the lost server again and waits for its answer for
// ever, at full speed; the program ends at once instead, with one line that says why (after a
// session's recording, if one runs, has written its ending). An event sent to a window that has
// gone meanwhile (SDL wakes its event wait by sending one to a window of the program, which may be
// a message box closed a moment before) reaches no one and loses nothing, so that error does not
// end the program; every other error is handled as before (SDL's handler, then Xlib's, which ends
// the program). The same rule stands beneath SDL's handler, because SDL puts back the handler it
// found before it closes its connections, where such an error may still wait.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include "platform/sdl/sdl_state.h"
#include "platform/shared/window_core.h"

namespace os::sdl {
namespace {

// The handlers our two layers pass errors on to.
struct HandlerChain {
    XErrorHandler underSdl = nullptr;    // what the layer beneath SDL's handler passes on to
    XErrorHandler underAbove = nullptr;  // what the layer above SDL's handler passes on to
};
HandlerChain gChain;

int EndOnLostDisplay(Display*) {
    core::TellSuddenEnd();
    static const char kLine[] = "display lost: the X server went away; the program ends\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(1);
}

bool SentToAGoneWindow(const XErrorEvent* error) {
    return error->error_code == BadWindow && error->request_code == X_SendEvent;
}

int BeneathSdl(Display* display, XErrorEvent* error) {
    if (SentToAGoneWindow(error)) return 0;
    return gChain.underSdl ? gChain.underSdl(display, error) : 0;
}

int AboveSdl(Display* display, XErrorEvent* error) {
    if (SentToAGoneWindow(error)) return 0;
    return gChain.underAbove ? gChain.underAbove(display, error) : 0;
}

}  // namespace

void WatchXConnectionsBeforeVideo() {
    XSetIOErrorHandler(EndOnLostDisplay);
    const XErrorHandler before = XSetErrorHandler(BeneathSdl);
    if (before != BeneathSdl && before != AboveSdl) gChain.underSdl = before;
}

void WatchXConnectionsAboveSdl() {
    const XErrorHandler sdl = XSetErrorHandler(AboveSdl);
    if (sdl != AboveSdl) gChain.underAbove = sdl == BeneathSdl ? gChain.underSdl : sdl;
}

}  // namespace os::sdl
