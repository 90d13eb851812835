// The headless window: state only, no pixels on any screen. Messages come from the tests and the
// replay runner through the idle hook and the key helpers.
#include <string>

#include "platform/headless/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/shared/encoding.h"
#include "platform/shared/window_core.h"
#include "platform/testing.h"

namespace os {

using headless::detail::gState;

bool CreateWindow(uint32_t, const char* className, const char* titleSjis, uint32_t style, int x,
                  int y, int width, int height) {
    auto& w = gState.window;
    if (w.exists) return false;
    const Rect inset = core::FrameInsets(style);
    w = headless::WindowState{};
    w.exists = true;
    w.style = style;
    w.className = className ? className : "";
    w.titleUtf8 = os::SjisToUtf8(titleSjis ? titleSjis : "");
    w.outer = Rect{x, y, x + width, y + height};
    w.client =
        Rect{x + inset.left, y + inset.top, x + width - inset.right, y + height - inset.bottom};
    core::Send(WM_MOVE, 0,
               static_cast<intptr_t>((w.client.left & 0xFFFF) | ((w.client.top & 0xFFFF) << 16)));
    return true;
}

bool WindowExists() {
    return gState.window.exists;
}

void DestroyWindow() {
    if (!gState.window.exists) return;
    testing::Observe("DestroyWindow");
    core::Send(WM_DESTROY, 0, 0);
    gState.window.exists = false;
    gState.window.visible = false;
}

void ShowWindow(int command) {
    auto& w = gState.window;
    if (!w.exists) return;
    if (command == SW_HIDE) {
        w.visible = false;
        return;
    }
    const bool wasVisible = w.visible;
    w.visible = true;
    if (!wasVisible && !gState.active) {
        gState.active = true;
        core::Send(WM_ACTIVATEAPP, 1, 0);
    }
}

void UpdateWindow() {}
void SetTopmost(bool topmost) {
    gState.window.topmost = topmost;
}
void CloseWindow() {
    gState.window.minimised = true;
}

int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return headless::detail::kScreenWidth;
    if (index == SM_CYSCREEN) return headless::detail::kScreenHeight;
    return core::FrameMetric(index);
}

void GetClientRect(Rect* screenRect) {
    *screenRect = gState.window.client;
}

bool PeekMessage(Message* msg) {
    if (!core::HasQueued() && gState.idleHook) gState.idleHook();
    return core::Dequeue(msg);
}

void WaitMessage() {
    if (!core::HasQueued() && gState.idleHook) gState.idleHook();
    if (!core::HasQueued()) headless::Advance(1000);
}

int ShowCursor(bool show) {
    return show ? ++gState.cursorCounter : --gState.cursorCounter;
}

bool GetCursorPos(int* x, int* y) {
    *x = gState.cursorX;
    *y = gState.cursorY;
    return true;
}

void SetCursorPos(int x, int y) {
    gState.cursorX = x;
    gState.cursorY = y;
}

void ClipCursor(const Rect* rect) {
    testing::Observe(rect ? "ClipCursor" : "ClipCursor release");
    gState.cursorClipped = rect != nullptr;
    if (rect) gState.cursorClip = *rect;
}

void SetCursor(bool arrow) {
    gState.cursorRemoved = !arrow;
}
void EnableIME(bool enable) {
    gState.imeEnabled = enable;
}

}  // namespace os
