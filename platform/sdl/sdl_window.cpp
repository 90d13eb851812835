// The real window through SDL: creation, the event pump that turns SDL events into window
// messages, the cursor and the input method switch.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_state.h"
#include "platform/shared/encoding.h"
#include "platform/shared/pad_input.h"
#include "platform/shared/window_core.h"

namespace os {
namespace sdl {

State gState;

namespace {

// Without a display SDL falls back to a driver that draws nowhere, and the game would run unseen.
// Unless such a driver was asked for by name, the program says so and ends.
[[noreturn]] void NoDisplay(const char* detail) {
    std::fprintf(stderr, "no display: start it from a desktop session or set DISPLAY%s%s\n",
                 detail ? " " : "", detail ? detail : "");
    std::exit(1);
}

}  // namespace

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The screen saver is held off only while the window has the focus (core::FocusChanged), not
    // by SDL for the whole run.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window surface is always SDL's plain one in shared memory: asked for it, SDL would
    // otherwise open a GL context of its own to find out whether a texture would do better.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL opens an X input method, for which Xlib reads the locale's whole table of compose
    // sequences (thousands of lines, most of the video start-up). The window takes keys only,
    // never composed text, so it goes without the table unless the user names one.
    ::setenv("XCOMPOSEFILE", "/dev/null", 0);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool named = asked && *asked;
    WatchXConnectionsBeforeVideo();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!named) NoDisplay(("(" + std::string(SDL_GetError()) + ")").c_str());
        return false;
    }
    EndOnHangUpAndQuit();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!named && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        NoDisplay(nullptr);
    }
    if (driver && std::strcmp(driver, "x11") == 0) WatchXConnectionsAboveSdl();
    std::atexit(SDL_Quit);
    return true;
}

void ApplyCursor() {
    const bool visible = gState.cursorCounter >= 0 && !gState.cursorRemoved;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

namespace {

constexpr intptr_t kAltHeld = intptr_t{1} << 29;

intptr_t PointParam(int x, int y) {
    return static_cast<intptr_t>((x & 0xFFFF) | ((y & 0xFFFF) << 16));
}

// A mouse position in the window as the engine sees it, in its client area's pixels.
intptr_t ClientPointParam(int x, int y) {
    WindowToClient(&x, &y);
    return PointParam(x, y);
}

void PostKey(const SDL_KeyboardEvent& e) {
    const int vk = VirtualKeyOf(e.keysym);
    if (vk == 0) return;
    const bool down = e.type == SDL_KEYDOWN;
    if (vk == VK_F12 && down && !e.repeat) AskForScreenshot();  // and the key goes on as ever
    const bool alt = (SDL_GetModState() & KMOD_ALT) != 0 || vk == VK_MENU;
    intptr_t l = 1 | (static_cast<intptr_t>(e.keysym.scancode & 0xFF) << 16);
    if (alt) l |= kAltHeld;
    if (!down) l |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
    if (down && e.repeat) l |= intptr_t{1} << 30;
    const bool system = alt || vk == VK_F10;
    const uint32_t id =
        system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    padinput::PostKeyboardKey(id, static_cast<uintptr_t>(vk), l);
}

void PostButton(const SDL_MouseButtonEvent& e) {
    const intptr_t at = ClientPointParam(e.x, e.y);
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const bool twice = down && e.clicks >= 2 && e.clicks % 2 == 0;
    if (e.button == SDL_BUTTON_LEFT)
        PostMessage(down ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP, down ? 1 : 0,
                    at);
    else if (e.button == SDL_BUTTON_RIGHT)
        PostMessage(down ? (twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP, down ? 2 : 0,
                    at);
}

void PostWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MOVED: {
            const int w = gState.client.right - gState.client.left;
            const int h = gState.client.bottom - gState.client.top;
            gState.client = Rect{e.data1, e.data2, e.data1 + w, e.data2 + h};
            PostMessage(WM_MOVE, 0, PointParam(e.data1, e.data2));
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            core::FocusChanged(true);
            PostMessage(WM_ACTIVATEAPP, 1, 0);
            padinput::Focus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go of while another program has the focus would otherwise stay down.
            for (int vk = 1; vk < 256; ++vk)
                if (GetKeyState(vk) & 0x80)
                    PostMessage(vk == VK_MENU || vk == VK_F10 ? WM_SYSKEYUP : WM_KEYUP,
                                static_cast<uintptr_t>(vk),
                                (intptr_t{1} << 30) | (intptr_t{1} << 31) | 1);
            padinput::Focus(false);
            core::FocusChanged(false);
            PostMessage(WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            PostMessage(WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            gState.surfaceStale = true;
            UpdatePlacement();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window surface still holds the last frame: show it again at once.
            if (gState.presentPath == PresentPath::Surface && gState.shownSurface &&
                !gState.surfaceStale)
                SDL_UpdateWindowSurface(gState.window);
            break;
        default:
            break;
    }
}

void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                PostKey(e.key);
                break;
            case SDL_MOUSEMOTION:
                PostMessage(WM_SETCURSOR, 0, 1);  // HTCLIENT
                PostMessage(WM_MOUSEMOVE, 0, ClientPointParam(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                PostButton(e.button);
                break;
            case SDL_WINDOWEVENT:
                PostWindowEvent(e.window);
                break;
            case SDL_QUIT:
                PostMessage(WM_CLOSE, 0, 0);
                break;  // e.g. a termination signal
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                PadEvent(e);
                break;
            default:
                break;
        }
    }
    ServeRaiseRequests();
}

// The window scale of the player's setting MILTERRA_SCALE, for a client area of cw x ch on the
// display that holds (x, y); the window is moved, when it must, so that it lies on the usable
// part of that display.
int ChooseWindowScale(int cw, int ch, int* x, int* y) {
    const char* setting = std::getenv("MILTERRA_SCALE");
    if (setting == nullptr || *setting == 0) return 1;
    const SDL_Point at{*x, *y};
    int display = SDL_GetPointDisplayIndex(&at);
    if (display < 0) display = 0;
    SDL_Rect usable{0, 0, cw, ch};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    std::string note;
    const int scale = place::ChooseScale(setting, cw, ch, usable.w, usable.h, &note);
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
    if (scale > 1) {
        *x = std::clamp(*x, usable.x, std::max(usable.x, usable.x + usable.w - cw * scale));
        *y = std::clamp(*y, usable.y, std::max(usable.y, usable.y + usable.h - ch * scale));
    }
    return scale;
}

}  // namespace
}  // namespace sdl

using sdl::gState;

bool CreateWindow(uint32_t, const char* className, const char* titleSjis, uint32_t style, int x,
                  int y, int width, int height) {
    if (gState.window || !sdl::EnsureVideo()) return false;
    const Rect inset = core::FrameInsets(style);
    const int cw = width - inset.left - inset.right, ch = height - inset.top - inset.bottom;
    if (cw <= 0 || ch <= 0) return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    const std::string title = os::SjisToUtf8(titleSjis ? titleSjis : "");
    int wx = x + inset.left, wy = y + inset.top;
    gState.scale = sdl::ChooseWindowScale(cw, ch, &wx, &wy);
    gState.window =
        SDL_CreateWindow(title.c_str(), wx, wy, cw * gState.scale, ch * gState.scale, flags);
    if (!gState.window) return false;
    gState.placement = place::Scaled(cw, ch, gState.scale);
    sdl::ChoosePresentPath();
    gState.style = style;
    SDL_GetWindowPosition(gState.window, &wx, &wy);
    gState.client = Rect{wx, wy, wx + cw, wy + ch};
    sdl::ListenForRaiseRequests(className, titleSjis);
    sdl::StartPadKeys();
    core::Send(WM_MOVE, 0, static_cast<intptr_t>((wx & 0xFFFF) | ((wy & 0xFFFF) << 16)));
    return true;
}

bool WindowExists() {
    return gState.window != nullptr;
}

void DestroyWindow() {
    if (!gState.window) return;
    core::Send(WM_DESTROY, 0, 0);
    sdl::StopListening();
    sdl::StopPadKeys();
    if (gState.texture) SDL_DestroyTexture(gState.texture);
    if (gState.renderer) SDL_DestroyRenderer(gState.renderer);
    SDL_DestroyWindow(gState.window);
    gState.texture = nullptr;
    gState.renderer = nullptr;
    gState.window = nullptr;
    gState.shownSurface = nullptr;
    gState.surfaceStale = false;
    gState.shownFrame.Forget();
    gState.scale = 1;
    gState.placement = place::Placement{};
}

void ShowWindow(int command) {
    if (!gState.window) return;
    if (command == SW_HIDE) {
        SDL_HideWindow(gState.window);
        return;
    }
    SDL_ShowWindow(gState.window);
    SDL_RaiseWindow(gState.window);
}

void UpdateWindow() {}

void SetTopmost(bool topmost) {
    if (gState.window) SDL_SetWindowAlwaysOnTop(gState.window, topmost ? SDL_TRUE : SDL_FALSE);
}

void CloseWindow() {
    if (gState.window) SDL_MinimizeWindow(gState.window);
}

int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN || index == SM_CYSCREEN) {
        SDL_DisplayMode mode;
        if (!sdl::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
        return index == SM_CXSCREEN ? mode.w : mode.h;
    }
    return core::FrameMetric(index);
}

void GetClientRect(Rect* screenRect) {
    *screenRect = gState.client;
}

bool PeekMessage(Message* msg) {
    if (!core::HasQueued() && SDL_WasInit(SDL_INIT_VIDEO)) sdl::Pump();
    return core::Dequeue(msg);
}

void WaitMessage() {
    while (!core::HasQueued()) {
        if (SDL_WaitEventTimeout(nullptr, 100))
            sdl::Pump();
        else
            sdl::ServeRaiseRequests();
    }
}

int ShowCursor(bool show) {
    gState.cursorCounter += show ? 1 : -1;
    sdl::ApplyCursor();
    return gState.cursorCounter;
}

// With the window scaled, positions on the screen are told in the engine's measure around its
// client area: the client's origin stays where the window is, and its pixels are frame pixels.
bool GetCursorPos(int* x, int* y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_GetGlobalMouseState(x, y);
    if (gState.window && !place::Identity(gState.placement)) {
        int wx = *x - gState.client.left, wy = *y - gState.client.top;
        sdl::WindowToClient(&wx, &wy);
        *x = gState.client.left + wx;
        *y = gState.client.top + wy;
    }
    return true;
}

void SetCursorPos(int x, int y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (gState.window && !place::Identity(gState.placement)) {
        int wx = x - gState.client.left, wy = y - gState.client.top;
        sdl::ClientToWindow(&wx, &wy);
        x = gState.client.left + wx;
        y = gState.client.top + wy;
    }
    SDL_WarpMouseGlobal(x, y);
}

void ClipCursor(const Rect* rect) {
    if (!gState.window) return;
    if (!rect) {
        SDL_SetWindowMouseRect(gState.window, nullptr);
        return;
    }
    int left = rect->left - gState.client.left, top = rect->top - gState.client.top;
    int right = rect->right - gState.client.left, bottom = rect->bottom - gState.client.top;
    sdl::ClientToWindow(&left, &top);
    sdl::ClientToWindow(&right, &bottom);
    const SDL_Rect r{left, top, right - left, bottom - top};
    SDL_SetWindowMouseRect(gState.window, &r);
}

void SetCursor(bool arrow) {
    gState.cursorRemoved = !arrow;
    sdl::ApplyCursor();
}

void EnableIME(bool enable) {
    if (!sdl::EnsureVideo()) return;
    if (enable)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace os
