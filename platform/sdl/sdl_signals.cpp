// Hang-up and quit signals end the program as a termination signal does: SDL turns that one into
// a request to close the window, so the program ends through its orderly shutdown (and a session's
// recording gets its ending lines) instead of on the spot. A signal that was ignored when the
// program started (as under nohup) stays ignored.
#include <signal.h>

#include "platform/sdl/sdl_state.h"

namespace os::sdl {
namespace {

void AsTermination(int) {
    ::raise(SIGTERM);
}

}  // namespace

void EndOnHangUpAndQuit() {
    for (const int signal : {SIGHUP, SIGQUIT}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) continue;
        struct sigaction handling {};
        handling.sa_handler = AsTermination;
        sigemptyset(&handling.sa_mask);
        handling.sa_flags = SA_RESTART;
        ::sigaction(signal, &handling, nullptr);
    }
}

}  // namespace os::sdl
