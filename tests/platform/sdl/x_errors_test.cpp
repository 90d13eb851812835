// Trouble on the X connection, from inside the program: an event sent to one of its windows that
// has gone meanwhile ends nothing; any other error ends the program as before. (A server that goes
// away is in the window tests.)
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "platform/sdl/sdl_state.h"

// Last: its macros (None, Bool, …) clash with GoogleTest's own names.
#include <X11/Xlib.h>

namespace {

enum class Ask { sendAnEvent, sendAnEventReadAfterSdlEnds, askItsSize };

// Makes a window, destroys it, then asks something of it and waits for the server's answer.
void AskAGoneWindow(Ask ask) {
    if (!os::sdl::EnsureVideo()) std::exit(3);
    Display* display = XOpenDisplay(nullptr);
    if (!display) std::exit(4);
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    if (ask != Ask::askItsSize) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = gone;
        event.xclient.format = 32;
        XSendEvent(display, gone, False, NoEventMask, &event);
    } else {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(display, gone, &root, &x, &y, &width, &height, &border, &depth);
    }
    if (ask == Ask::sendAnEventReadAfterSdlEnds) {
        // SDL puts back the error handler it found when it ends; the error is read after that.
        XFlush(display);
        SDL_Quit();
    }
    XSync(display, False);
    XCloseDisplay(display);
    std::exit(0);
}

TEST(XErrorsDeathTest, AnEventSentToAWindowThatHasGoneEndsNothing) {
    EXPECT_EXIT(AskAGoneWindow(Ask::sendAnEvent), ::testing::ExitedWithCode(0), "");
}

TEST(XErrorsDeathTest, NorDoesOneReadAfterSdlHasEnded) {
    EXPECT_EXIT(AskAGoneWindow(Ask::sendAnEventReadAfterSdlEnds), ::testing::ExitedWithCode(0), "");
}

TEST(XErrorsDeathTest, AnyOtherErrorStillEndsTheProgram) {
    EXPECT_EXIT(AskAGoneWindow(Ask::askItsSize), ::testing::ExitedWithCode(1), "BadDrawable");
}

}  // namespace
