// The part of the window and its queue that every backend shares: the registered class, the
// posted-message queue with its quit flag, and the key table that GetKeyState reads.
#pragma once
#include "platform/window.h"

namespace os::core {

void Enqueue(const Message& msg);
bool HasQueued();
// The next posted message (WM_QUIT once the queue is empty after PostQuitMessage); updates the
// key table for keyboard messages as they are taken.
bool Dequeue(Message* msg);
// Calls the window procedure directly, as a sent message; DefWindowProc without a window.
intptr_t Send(uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Forgets the class, the queue, the quit flag, the key table and the screen saver's answer (a
// fresh start of the headless backend).
void Reset();
// Records a key's state without a message (focus loss releases every key).
void ReleaseAllKeys();

// For a session's recording (session_record.cpp): this copy became the running one, a key message
// taken from the queue, a present, a calendar reading (returned unchanged), the sudden end.
void TellRunningCopy();
void TellKeyMessage(const Message& msg);
void CountPresent();
uint32_t NoteCalendarTime(uint32_t seconds);
void TellSuddenEnd();

// The window gained or lost the keyboard focus. While it has the focus, the screen saver's start
// is put to the window procedure as WM_SYSCOMMAND SC_SCREENSAVE: refused there, it is held off
// until the focus goes; left to DefWindowProc, it may start. Without the focus it may start.
void FocusChanged(bool focused);

}  // namespace os::core

namespace os::core {

// The frame a window style adds around the client area, by the same system metrics that
// GetSystemMetrics reports (screen size aside): left, top, right, bottom.
Rect FrameInsets(uint32_t style);
// Frame metrics (SM_CXBORDER, SM_CYCAPTION, ...); 0 for the screen-size indices.
int FrameMetric(int index);

}  // namespace os::core
