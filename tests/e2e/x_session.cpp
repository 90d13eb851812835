#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>
// After GoogleTest, whose names Xlib's macros would replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <cstdlib>

namespace e2e {
namespace {

// A window may vanish between listing and asking about it; such errors are not the test's.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

bool Cardinal(Display* d, Window w, const char* name, unsigned long* value) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_CARDINAL,
                                       &type, &format, &count, &after, &data) == Success &&
                    data && format == 32 && count == 1;
    if (ok) *value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return ok;
}

std::string ClassOf(Display* d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return "";
    std::string name = hint.res_class ? hint.res_class : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
}

std::vector<Window> TopLevels(Display* d) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        out.assign(children, children + count);  // bottom to top
        XFree(children);
    }
    return out;
}

// The top-level windows and, one level down, the windows a window manager put into its frames.
std::vector<Window> ClientCandidates(Display* d) {
    std::vector<Window> out = TopLevels(d);
    const size_t tops = out.size();
    for (size_t i = 0; i < tops; ++i) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, out[i], &root, &parent, &children, &count)) {
            out.insert(out.end(), children, children + count);
            XFree(children);
        }
    }
    return out;
}

}  // namespace

XSession::XSession(const char* display) {
    XSetErrorHandler(IgnoreError);
    display_ = XOpenDisplay(display);
    const char* name = display ? display : std::getenv("DISPLAY");
    EXPECT_NE(display_, nullptr) << "no X server at DISPLAY=" << (name ? name : "");
}

XSession::~XSession() {
    if (display_) XCloseDisplay(display_);
}

int XSession::screenWidth() const {
    return DisplayWidth(display_, DefaultScreen(display_));
}
int XSession::screenHeight() const {
    return DisplayHeight(display_, DefaultScreen(display_));
}

Window XSession::FindWindow(pid_t pid, const std::string& wmClass, const std::string& title,
                            std::chrono::milliseconds limit) {
    Window found = 0;
    Eventually(
        [&] {
            for (Window w : ClientCandidates(display_)) {
                XWindowAttributes a;
                unsigned long owner = 0;
                if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) continue;
                if (!Cardinal(display_, w, "_NET_WM_PID", &owner) || owner != unsigned(pid))
                    continue;
                if (ClassOf(display_, w) == wmClass || Utf8Property(w, "_NET_WM_NAME") == title) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

bool XSession::Exists(Window window) {
    XWindowAttributes a;
    return XGetWindowAttributes(display_, window, &a) != 0;
}

bool XSession::WindowManagerRuns() {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Window check = 0;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_),
                           XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        check = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    // A manager that ended leaves its announcement behind, but not the window it names.
    return check != 0 && Exists(check);
}

std::string XSession::Utf8Property(Window window, const char* name) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False,
                           XInternAtom(display_, "UTF8_STRING", False), &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 8)
        out.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return out;
}

Point XSession::ClientOrigin(Window window) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

Point XSession::ClientSize(Window window) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, window, &a);
    return {a.width, a.height};
}

bool XSession::SizeLimitsOf(Window window, SizeLimits* limits) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return false;
    if (!(hints.flags & PMinSize) || !(hints.flags & PMaxSize)) return false;
    *limits = {{hints.min_width, hints.min_height}, {hints.max_width, hints.max_height}};
    return true;
}

void XSession::PressKey(Window window, KeySym key) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

void XSession::HoldKey(Window window, KeySym key, std::chrono::milliseconds hold) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XSync(display_, False);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(hold).count();
    timespec pause{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    nanosleep(&pause, nullptr);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

void XSession::RequestClose(Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &e);
    XSync(display_, False);
}

void XSession::WarpPointer(Point at) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, at.x, at.y);
    XSync(display_, False);
}

void XSession::Click(Point at) {
    WarpPointer(at);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

bool XSession::CursorInvisible() {
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    EXPECT_NE(image, nullptr) << "XFixes cursor image unavailable";
    if (!image) return false;
    const unsigned long* p = image->pixels;
    const bool invisible = std::all_of(p, p + image->width * image->height,
                                       [](unsigned long argb) { return (argb >> 24) == 0; });
    XFree(image);
    return invisible;
}

std::vector<uint32_t> XSession::Capture(Window window, Point size) {
    std::vector<uint32_t> out;
    XWindowAttributes a{};
    XGetWindowAttributes(display_, window, &a);
    XImage* image = XGetImage(display_, window, 0, 0, size.x, size.y, AllPlanes, ZPixmap);
    if (!image) return out;
    // Each channel of a pixel goes through the colour map: exact for direct visuals too.
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    int shifts[3];
    XColor ramp[256];
    for (int c = 0; c < 3; ++c) shifts[c] = __builtin_ctzl(masks[c]);
    for (int i = 0; i < 256; ++i) {
        ramp[i].pixel = 0;
        for (int c = 0; c < 3; ++c)
            ramp[i].pixel |= (static_cast<unsigned long>(i) << shifts[c]) & masks[c];
    }
    XQueryColors(display_, a.colormap, ramp, 256);
    out.reserve(size_t(size.x) * size.y);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const auto level = [&](int c) { return (p & masks[c]) >> shifts[c]; };
            out.push_back(uint32_t(ramp[level(0)].red >> 8) << 16 |
                          uint32_t(ramp[level(1)].green >> 8) << 8 | (ramp[level(2)].blue >> 8));
        }
    XDestroyImage(image);
    return out;
}

Window XSession::CreateCover(Point at, Point size) {
    const int screen = DefaultScreen(display_);
    const Window w =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), at.x, at.y, size.x, size.y, 0,
                            BlackPixel(display_, screen), WhitePixel(display_, screen));
    XMapRaised(display_, w);
    XSync(display_, False);
    return w;
}

void XSession::Focus(Window window) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XSession::SetScreenSaverTimeout(int seconds) {
    XSetScreenSaver(display_, seconds, 0, DontPreferBlanking, AllowExposures);
    XSync(display_, False);
}

bool XSession::ScreenSaverRunning() {
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(display_, &event, &error)) return false;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return false;
    const bool on = XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info) &&
                    info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

bool XSession::StackedAbove(Window upper, Window lower) {
    const std::vector<Window> order = TopLevels(display_);
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

}  // namespace e2e
