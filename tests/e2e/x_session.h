// The test's own connection to the X server of $DISPLAY: finding a program's window, reading its
// properties and pixels, and acting on it as a user would (keys, the close button, the pointer).
#pragma once
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

// Xlib's own names stay out of the tests: its macros (None, Bool, …) clash with GoogleTest.
using Window = unsigned long;
using KeySym = unsigned long;

struct Point {
    int x = 0, y = 0;
};

struct SizeLimits {
    Point minimum, maximum;
};

class XSession {
  public:
    // The server at `display` (e.g. ":5"), or at $DISPLAY when null; the test fails when no
    // server answers.
    explicit XSession(const char* display = nullptr);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool connected() const { return display_ != nullptr; }
    int screenWidth() const;
    int screenHeight() const;

    // The viewable top-level window of process `pid` with WM_CLASS `wmClass` or _NET_WM_NAME
    // `title`; 0 when none appears within `limit`.
    Window FindWindow(pid_t pid, const std::string& wmClass, const std::string& title,
                      std::chrono::milliseconds limit);

    bool Exists(Window window);
    // True while a window manager that announced itself on the root window runs.
    bool WindowManagerRuns();
    std::string Utf8Property(Window window, const char* name);
    Point ClientOrigin(Window window);  // the top-left pixel of the client area on the screen
    Point ClientSize(Window window);
    // From WM_NORMAL_HINTS; false when the window sets no minimum and maximum size.
    bool SizeLimitsOf(Window window, SizeLimits* limits);

    // Gives `window` the keyboard focus, then presses and releases `key` through XTest.
    void PressKey(Window window, KeySym key);
    // The same with the key held down for `hold` (programs that poll keys once a frame miss a
    // key pressed and released between two frames).
    void HoldKey(Window window, KeySym key, std::chrono::milliseconds hold);
    // What the title bar's close button sends: a WM_DELETE_WINDOW client message.
    void RequestClose(Window window);

    void WarpPointer(Point at);
    // Moves the pointer to `at` (screen coordinates) and clicks the left button there (XTest).
    void Click(Point at);
    // True when the cursor image at the pointer has no visible pixel.
    bool CursorInvisible();

    // The window's pixels from (0, 0) to `size`, as 0xRRGGBB through the window's colour map.
    std::vector<uint32_t> Capture(Window window, Point size);

    // An empty window of ours over the given screen rectangle, mapped on top.
    Window CreateCover(Point at, Point size);
    // True when `upper` is above `lower` among the top-level windows.
    bool StackedAbove(Window upper, Window lower);

    // Gives `window` the keyboard focus (a mapped window).
    void Focus(Window window);
    // The server's screen saver starts after `seconds` without input; -1 restores its default.
    void SetScreenSaverTimeout(int seconds);
    // True while the server's screen saver is on.
    bool ScreenSaverRunning();

  private:
    _XDisplay* display_ = nullptr;
};

// Repeats `condition` until it holds or `limit` passes; returns its last answer.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        timespec pause{0, 5'000'000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace e2e
