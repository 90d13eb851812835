// Error reports, the informational and yes/no boxes, the debug log and the orderly shutdown.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"
#include "engine/system/el_system.h"
#include "platform/files.h"
#include "platform/system.h"

namespace elSystem {

namespace {

// Formats into a buffer of kTextBufferSize bytes, leaving `reserve` bytes free at its end.
void FormatCut(char* buffer, int reserve, const char* format, va_list args) {
    char wide[4096];
    std::vsnprintf(wide, sizeof wide, format, args);
    CopyCut(buffer, kTextBufferSize - reserve, wide);
}

int ShowBox(const char* text, const char* caption, uint32_t style) {
    elDraw::FlipToDesktop();
    if (systemState.cursorShown == 0) {
        os::ShowCursor(true);
        systemState.cursorShown = 1;
    }
    systemState.cursorKept = 1;
    const int answer = os::MessageBox(text, caption, style);
    systemState.cursorKept = 0;
    ResetFrameTime();
    return answer;
}

}  // namespace

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

void CopyCut(char* buffer, int capacity, const char* text) {
    if (capacity <= 0) return;
    int n = 0;
    while (text[n] && n < capacity - 1) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(text[n]));
        if (lead && (n + 1 >= capacity - 1 || !text[n + 1])) break;  // never split a character
        n += lead ? 2 : 1;
    }
    std::memcpy(buffer, text, static_cast<size_t>(n));
    buffer[n] = 0;
}

int Error(const char* operation, const char* message, int) {
    char joined[kTextBufferSize * 2];
    std::snprintf(joined, sizeof joined, "%s : %s", operation, message);
    char text[kTextBufferSize];
    CopyCut(text, kTextBufferSize, joined);
    elDraw::FlipToDesktop();
    os::MessageBeep(0xFFFFFFFFu);
    os::MessageBox(text, "エラー発生", os::MB_SYSTEMMODAL | os::MB_ICONWARNING);
    systemState.errorFlag = 1;
    return 0;
}

int End() {
    if (systemState.shutdownGuard) return 1;
    systemState.shutdownGuard = 1;
    ReleaseCursor();
    elDraw::FreeFontDescription();
    elSound::Release();
    elDraw::Release();
    if (systemState.instanceMutex) {
        os::ReleaseMutex(systemState.instanceMutex);
        systemState.instanceMutex = 0;
    }
    if (systemState.closeState == 0) os::PostMessage(os::WM_CLOSE, 0, 0);
    systemState.closeState = 2;
    return 1;
}

void Message(const char* format, ...) {
    char text[kTextBufferSize];
    va_list args;
    va_start(args, format);
    FormatCut(text, 2, format, args);
    va_end(args);
    std::strcat(text, "\r\n");
    ShowBox(text, "メッセージ", os::MB_SYSTEMMODAL | os::MB_ICONWARNING);
}

int Ask(const char* format, ...) {
    char text[kTextBufferSize];
    va_list args;
    va_start(args, format);
    FormatCut(text, 2, format, args);
    va_end(args);
    std::strcat(text, "\r\n");
    return ShowBox(text, "メッセージ", os::MB_ICONQUESTION | os::MB_YESNO) == os::IDYES ? 1 : 0;
}

int Log(const char* format, ...) {
    FILE* f = os::OpenFile("DEBUG.TXT", "at");
    if (!f) return 0;
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fputs("\n", f);
    return std::fclose(f);
}

int IsError() {
    return systemState.errorFlag;
}

int CheckError() {
    if (systemState.errorFlag) End();
    return systemState.errorFlag;
}

}  // namespace elSystem
