// The one application window, its message queue, the keyboard table and the mouse cursor.
// Messages carry the numeric ids of win_constants.h; keys are virtual-key codes.
#pragma once
#include <cstdint>

#include "platform/win_constants.h"

namespace os {

struct Message {
    uint32_t id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

using WindowProc = intptr_t (*)(uint32_t msg, uintptr_t wParam, intptr_t lParam);

struct WindowClass {
    uint32_t style = 0;
    WindowProc proc = nullptr;
    const char* name = "";  // Shift-JIS
};

// Registers the class of the application window; only one class is kept.
bool RegisterClass(const WindowClass& cls);

// Creates the window with an outer rectangle (x, y, width, height) in screen pixels; the client
// area is the outer rectangle less the frame that `style` implies (see GetSystemMetrics). Sends
// WM_MOVE with the client origin to the window procedure before returning. False on failure.
bool CreateWindow(uint32_t exStyle, const char* className, const char* titleSjis, uint32_t style,
                  int x, int y, int width, int height);
bool WindowExists();
// Sends WM_DESTROY to the window procedure and removes the window.
void DestroyWindow();
void ShowWindow(int command);  // SW_HIDE shows nothing; any other command shows and activates
void UpdateWindow();
void SetTopmost(bool topmost);  // the z-order of SetWindowPos
void CloseWindow();             // minimises
int GetSystemMetrics(int index);
// Client area origin and size in screen pixels.
void GetClientRect(Rect* screenRect);

// Message queue.
bool PeekMessage(Message* msg);  // removes the message it returns; never waits
void TranslateMessage(const Message& msg);
intptr_t DispatchMessage(const Message& msg);
void WaitMessage();  // waits until a message is available
void PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Key state as of the messages already taken from the queue: bit 0x80 down, bit 0x01 toggled.
int16_t GetKeyState(int vk);

// Cursor. ShowCursor moves the display counter (visible while it is >= 0) and returns it.
int ShowCursor(bool show);
bool GetCursorPos(int* x, int* y);
void SetCursorPos(int x, int y);
void ClipCursor(const Rect* rect);  // nullptr releases
void SetCursor(bool arrow);         // false removes the cursor until the next SetCursor(true)

// Input method windows on (true) or off (false) for the whole program.
void EnableIME(bool enable);

}  // namespace os
