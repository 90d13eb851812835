#include "platform/shared/window_core.h"

#include <deque>
#include <string>

#include "platform/shared/backend.h"
#include "platform/shared/midi_sequencer.h"
#include "platform/testing.h"

namespace os {
namespace {

// The registered class, the posted messages and the keys: what core::Reset forgets.
struct WindowRecord {
    WindowClass cls;
    std::string className;
    std::deque<Message> queue;
    bool quitPosted = false;
    bool screenSaverLetGo = false;  // DefWindowProc was given the screen saver's start
    int quitCode = 0;
    uint8_t keys[256] = {};  // bit 0x80 down, bit 0x01 toggled
};
WindowRecord gWindow;

void TrackKey(const Message& m) {
    const bool down = m.id == WM_KEYDOWN || m.id == WM_SYSKEYDOWN;
    const bool up = m.id == WM_KEYUP || m.id == WM_SYSKEYUP;
    if ((!down && !up) || m.wParam > 255) return;
    uint8_t& k = gWindow.keys[m.wParam];
    if (down) {
        if (!(k & 0x80)) k ^= 0x01;
        k |= 0x80;
    } else {
        k &= static_cast<uint8_t>(~0x80);
    }
}

}  // namespace

namespace core {

void Enqueue(const Message& msg) {
    gWindow.queue.push_back(msg);
}
bool HasQueued() {
    midi::PostNotices();  // the end of a piece arrives as a posted message
    return !gWindow.queue.empty() || gWindow.quitPosted;
}

bool Dequeue(Message* msg) {
    midi::PostNotices();
    if (!gWindow.queue.empty()) {
        *msg = gWindow.queue.front();
        gWindow.queue.pop_front();
        TrackKey(*msg);
        TellKeyMessage(*msg);
        return true;
    }
    if (gWindow.quitPosted) {
        gWindow.quitPosted = false;
        *msg = Message{WM_QUIT, static_cast<uintptr_t>(gWindow.quitCode), 0};
        return true;
    }
    return false;
}

intptr_t Send(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (gWindow.cls.proc && WindowExists()) return gWindow.cls.proc(msg, wParam, lParam);
    return DefWindowProc(msg, wParam, lParam);
}

void Reset() {
    gWindow = WindowRecord{};
}

void ReleaseAllKeys() {
    for (uint8_t& k : gWindow.keys) k &= static_cast<uint8_t>(~0x80);
}

void FocusChanged(bool focused) {
    if (!focused) {
        backend::HoldOffScreenSaver(false);
        return;
    }
    gWindow.screenSaverLetGo = false;
    Send(WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    backend::HoldOffScreenSaver(!gWindow.screenSaverLetGo);
}

}  // namespace core

bool RegisterClass(const WindowClass& cls) {
    gWindow.className = cls.name ? cls.name : "";
    gWindow.cls = cls;
    gWindow.cls.name = gWindow.className.c_str();
    return cls.proc != nullptr;
}

void PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam) {
    if (id == WM_CLOSE) testing::Observe("PostMessage WM_CLOSE");
    core::Enqueue(Message{id, wParam, lParam});
}

void PostQuitMessage(int exitCode) {
    gWindow.quitPosted = true;
    gWindow.quitCode = exitCode;
}

void TranslateMessage(const Message&) {}  // character messages are not used

intptr_t DispatchMessage(const Message& msg) {
    return core::Send(msg.id, msg.wParam, msg.lParam);
}

intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    constexpr intptr_t kAltHeld = intptr_t{1} << 29;
    switch (msg) {
        case WM_CLOSE:
            DestroyWindow();
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & kAltHeld)) core::Send(WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) core::Send(WM_CLOSE, 0, 0);
            // The default lets the screen saver start: the desktop's own saver starts when its
            // time comes, which is not ours to decide.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
                gWindow.screenSaverLetGo = true;
                testing::Observe("DefWindowProc SC_SCREENSAVE");
            }
            return 0;
        case WM_SETCURSOR:
            SetCursor(true);
            return 1;
        default:
            return 0;
    }
}

int16_t GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    const uint8_t k = gWindow.keys[vk];
    return static_cast<int16_t>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

}  // namespace os

namespace os::core {

int FrameMetric(int index) {
    switch (index) {
        case SM_CYCAPTION:
            return 19;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        default:
            return 0;
    }
}

Rect FrameInsets(uint32_t style) {
    if (!(style & WS_CAPTION)) return Rect{};
    const int side = FrameMetric(SM_CXDLGFRAME);
    const int bottom = FrameMetric(SM_CYDLGFRAME);
    return Rect{side, FrameMetric(SM_CYCAPTION) + bottom, side, bottom};
}

}  // namespace os::core
