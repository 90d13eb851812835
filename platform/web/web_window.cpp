// The window as one canvas of the page: creation, the page's keyboard, mouse and focus events
// turned into window messages, the cursor. The events are taken by the browser while the program
// yields to it (every sleep), and posted at once.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <string>

#include "platform/shared/backend.h"
#include "platform/shared/encoding.h"
#include "platform/shared/pad_input.h"
#include "platform/shared/window_core.h"
#include "platform/system.h"
#include "platform/web/web_state.h"

namespace os {
namespace web {

State gState;

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr intptr_t kAltHeld = intptr_t{1} << 29;

intptr_t PointParam(int x, int y) {
    return static_cast<intptr_t>((x & 0xFFFF) | ((y & 0xFFFF) << 16));
}

EM_JS(void, ShowCanvas, (int width, int height, const char* title),
      { Module.milterraPage.showCanvas(width, height, UTF8ToString(title)); });

EM_JS(void, SetCanvasCursor, (int visible), { Module.milterraPage.setCursor(visible != 0); });

EM_JS(void, HideCanvas, (), { Module.milterraPage.hideCanvas(); });

EM_JS(int, PageHasFocus, (), { return document.hasFocus() ? 1 : 0; });

bool IsSystemKey(int vk) {
    return vk == VK_MENU || vk == VK_F10;
}

// Keys the browser would act on itself (scrolling, leaving the page, its own find) go to the
// program only; everything else keeps the browser's meaning too.
bool KeepFromBrowser(int vk) {
    return vk == VK_SPACE || vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT ||
           vk == VK_BACK || vk == VK_TAB || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME ||
           vk == VK_END || vk == VK_F10 || vk == VK_MENU || vk == VK_ESCAPE || vk == VK_RETURN ||
           (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const int vk = VirtualKeyOfCode(e->code);
    if (vk == 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const bool alt = e->altKey || vk == VK_MENU;
    intptr_t l = 1;
    if (alt) l |= kAltHeld;
    if (!down) l |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
    if (down && e->repeat) l |= intptr_t{1} << 30;
    const bool system = alt || IsSystemKey(vk);
    const uint32_t id =
        system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    padinput::PostKeyboardKey(id, static_cast<uintptr_t>(vk), l);
    return KeepFromBrowser(vk) && !e->ctrlKey ? EM_TRUE : EM_FALSE;
}

// The canvas is drawn scaled by the page; its own pixels are the client coordinates.
void ClientPoint(const EmscriptenMouseEvent& e, int* x, int* y) {
    double shownW = 0, shownH = 0;
    emscripten_get_element_css_size(kCanvas, &shownW, &shownH);
    const int w = gState.client.right - gState.client.left;
    const int h = gState.client.bottom - gState.client.top;
    *x = shownW > 0 ? static_cast<int>(e.targetX * w / shownW) : static_cast<int>(e.targetX);
    *y = shownH > 0 ? static_cast<int>(e.targetY * h / shownH) : static_cast<int>(e.targetY);
}

// Presses of one button close in time and place count as clicks of a series, as the desktop
// counts them: the second, fourth, … are double clicks.
constexpr double kDoubleClickMs = 500;
constexpr int kDoubleClickReach = 2;  // pixels either way
struct ClickSeries {
    int button = -1, count = 0, x = 0, y = 0;
    double at = 0;
};
ClickSeries gClicks;

bool SecondOfTwo(int button, int x, int y) {
    const double now = emscripten_get_now();
    ClickSeries& c = gClicks;
    const bool follows = c.button == button && now - c.at <= kDoubleClickMs &&
                         std::abs(x - c.x) <= kDoubleClickReach &&
                         std::abs(y - c.y) <= kDoubleClickReach;
    c = ClickSeries{button, follows ? c.count + 1 : 1, x, y, now};
    return c.count % 2 == 0;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    int x = 0, y = 0;
    ClientPoint(*e, &x, &y);
    gState.mouseX = x;
    gState.mouseY = y;
    const intptr_t at = PointParam(x, y);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            PostMessage(WM_SETCURSOR, 0, 1);  // HTCLIENT
            PostMessage(WM_MOUSEMOVE, 0, at);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP: {
            const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
            if (e->button != 0 && e->button != 2) return EM_FALSE;
            const bool twice = down && SecondOfTwo(e->button, x, y);
            if (e->button == 0)
                PostMessage(down ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP,
                            down ? 1 : 0, at);
            else
                PostMessage(down ? (twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP,
                            down ? 2 : 0, at);
            return EM_TRUE;
        }
        default:
            return EM_FALSE;
    }
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    if (!gState.window) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_BLUR) {
        // Keys let go of while the page has no focus would otherwise stay down.
        for (int vk = 1; vk < 256; ++vk)
            if (GetKeyState(vk) & 0x80)
                PostMessage(IsSystemKey(vk) ? WM_SYSKEYUP : WM_KEYUP, static_cast<uintptr_t>(vk),
                            (intptr_t{1} << 30) | (intptr_t{1} << 31) | 1);
        padinput::Focus(false);
        gState.active = false;
        core::FocusChanged(false);
        PostMessage(WM_ACTIVATEAPP, 0, 0);
    } else if (!gState.active) {
        gState.active = true;
        core::FocusChanged(true);
        PostMessage(WM_ACTIVATEAPP, 1, 0);
        padinput::Focus(true);
    }
    return EM_FALSE;
}

}  // namespace

void ListenToPage() {
    static bool listening = false;
    if (listening) return;
    listening = true;
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, OnKey);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, OnFocus);
}

void ApplyCursor() {
    SetCanvasCursor(gState.cursorCounter >= 0 && !gState.cursorRemoved ? 1 : 0);
}

}  // namespace web

using web::gState;

bool CreateWindow(uint32_t, const char*, const char* titleSjis, uint32_t style, int x, int y,
                  int width, int height) {
    if (gState.window) return false;
    const Rect inset = core::FrameInsets(style);
    const int cw = width - inset.left - inset.right, ch = height - inset.top - inset.bottom;
    if (cw <= 0 || ch <= 0) return false;
    gState.window = true;
    gState.visible = false;
    gState.style = style;
    gState.outer = Rect{x, y, x + width, y + height};
    gState.client = Rect{x + inset.left, y + inset.top, x + inset.left + cw, y + inset.top + ch};
    const std::string title = SjisToUtf8(titleSjis ? titleSjis : "");
    web::ShowCanvas(cw, ch, title.c_str());
    web::ListenToPage();
    web::StartPadKeys();
    core::Send(WM_MOVE, 0,
               static_cast<intptr_t>((gState.client.left & 0xFFFF) |
                                     ((gState.client.top & 0xFFFF) << 16)));
    return true;
}

bool WindowExists() {
    return gState.window;
}

void DestroyWindow() {
    if (!gState.window) return;
    core::Send(WM_DESTROY, 0, 0);
    web::StopPadKeys();
    gState.window = false;
    gState.visible = false;
    backend::HoldOffScreenSaver(false);  // the tab outlives the program
    web::HideCanvas();
}

void ShowWindow(int command) {
    if (!gState.window) return;
    if (command == SW_HIDE) {
        gState.visible = false;
        return;
    }
    const bool wasVisible = gState.visible;
    gState.visible = true;
    // A window shown for the first time gets the focus, as on the desktop; a page that has none
    // (a tab in the background) is told when it gets it.
    if (!wasVisible && !gState.active && web::PageHasFocus() != 0) {
        gState.active = true;
        core::FocusChanged(true);
        core::Send(WM_ACTIVATEAPP, 1, 0);
    }
}

void UpdateWindow() {}
void SetTopmost(bool) {}  // the page is the only window there is
void CloseWindow() {}     // a page cannot minimise itself

// The page's screen is the canvas's: the window is centred on a screen of the browser's size.
int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN || index == SM_CYSCREEN) {
        int w = 0, h = 0;
        emscripten_get_screen_size(&w, &h);
        return index == SM_CXSCREEN ? w : h;
    }
    return core::FrameMetric(index);
}

void GetClientRect(Rect* screenRect) {
    *screenRect = gState.client;
}

bool PeekMessage(Message* msg) {
    if (!core::HasQueued() && gState.window) web::PollPadKeys();
    if (!core::HasQueued()) {
        gState.frameStartMs = emscripten_get_now();  // an idle pass, and so a frame, comes next
        if (gState.idleHook) gState.idleHook();
    }
    return core::Dequeue(msg);
}

void WaitMessage() {
    if (!core::HasQueued() && gState.idleHook) gState.idleHook();
    while (!core::HasQueued()) Sleep(10);
}

int ShowCursor(bool show) {
    gState.cursorCounter += show ? 1 : -1;
    web::ApplyCursor();
    return gState.cursorCounter;
}

bool GetCursorPos(int* x, int* y) {
    *x = gState.client.left + gState.mouseX;
    *y = gState.client.top + gState.mouseY;
    return true;
}

// A page may not move the pointer: the program's idea of it moves, the pointer stays.
void SetCursorPos(int x, int y) {
    gState.mouseX = x - gState.client.left;
    gState.mouseY = y - gState.client.top;
}

void ClipCursor(const Rect*) {}  // a page cannot hold the pointer inside the canvas

void SetCursor(bool arrow) {
    gState.cursorRemoved = !arrow;
    web::ApplyCursor();
}

void EnableIME(bool) {}  // the canvas takes keys only, never composed text

}  // namespace os
