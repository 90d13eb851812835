// The window procedure: messages become the engine's input state; Esc and the close command lead
// into the orderly shutdown.
#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"
#include "engine/system/el_system.h"

namespace elSystem {

void KeyDown(int key) {
    if (elDraw::ScrollPageRunning()) {
        systemState.pageKey = key;
    } else {
        systemState.lastKey = key;
        systemState.keyLatch = key;
    }
    if (key == 27) End();
}

void GetKey(int virtualKey, KeyState* state) {
    if (os::GetKeyState(virtualKey) & 0x80)
        *state = *state == 0 ? 1 : 3;
    else
        *state = (*state == 1 || *state == 3) ? 2 : 0;
    if (elDraw::TransitionRunning() || systemState.inputDiverted) *state = 0;
}

int ResetInput() {
    for (uint32_t& slot : systemState.timerSlots) slot = 999999999;
    EndDivert();
    systemState.sysKeyMode = 0;
    if (systemState.fullScreen) ConfineCursorToDisplay();
    return 1;
}

void DivertInput() {
    systemState.inputDiverted = 1;
}

void EndDivert() {
    systemState.inputDiverted = 0;
    systemState.lastKey = 0;
}

void ConfineCursor(const os::Rect& rect) {
    os::ClipCursor(&rect);
    systemState.cursorConfined = 1;
}

void ReleaseCursor() {
    os::ClipCursor(nullptr);
    systemState.cursorConfined = 0;
}

void ConfineCursorToDisplay() {
    if (systemState.fullScreen)
        ConfineCursor(elDraw::ScreenAt(0, 0));
    else
        ConfineCursor(elDraw::ScreenAt(systemState.clientX, systemState.clientY));
}

int IsCursorConfined() {
    return systemState.cursorConfined;
}

}  // namespace elSystem

using namespace elSystem;

namespace {

int32_t SignedWord(uint32_t v) {
    return v > 32768 ? static_cast<int32_t>(v) - 65536 : static_cast<int32_t>(v);
}

void PassOnKey(uintptr_t key) {
    if (systemState.inputDiverted)
        systemState.divertedKey = static_cast<int32_t>(key);
    else
        KeyDown(static_cast<int>(key));
}

}  // namespace

intptr_t WndProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const auto low = static_cast<uint32_t>(lParam & 0xFFFF);
    const auto high = static_cast<uint32_t>((lParam >> 16) & 0xFFFF);
    switch (message) {
        case os::WM_DESTROY:
            os::PostQuitMessage(0);
            return 0;
        case os::WM_MOVE:
            systemState.clientX = SignedWord(low);
            systemState.clientY = SignedWord(high);
            elDraw::SetPresentDest(elDraw::ScreenAt(systemState.clientX, systemState.clientY));
            if (systemState.cursorConfinement) ConfineCursorToDisplay();
            break;
        case os::WM_CLOSE:
            if (systemState.closeState == 0) systemState.closeState = 1;
            if (systemState.closeState < 2) End();
            os::DestroyWindow();
            return 0;
        case os::WM_ACTIVATEAPP:
            if (wParam == 0) {
                systemState.appActive = 0;
                if (systemState.cursorShown == 0) {
                    os::ShowCursor(true);
                    systemState.cursorShown = 1;
                }
                if (systemState.cursorConfinement) ReleaseCursor();
            } else {
                systemState.appActive = 1;
                ResetFrameTime();
                if (systemState.cursorConfinement) ConfineCursorToDisplay();
            }
            return 0;
        case os::WM_SETCURSOR:
            if (systemState.fullScreen && systemState.cursorKept == 0) {
                os::SetCursor(false);
                return 1;
            }
            break;
        case os::WM_KEYDOWN:
            PassOnKey(wParam);
            break;
        case os::WM_KEYUP: {
            const auto key = static_cast<int32_t>(wParam);
            if (key == systemState.countedKey) ++systemState.releaseCount;
            if (systemState.inputDiverted && key == systemState.divertedKey)
                systemState.divertedKey = 0;
            if (key == systemState.lastKey) systemState.lastKey = 0;
            if (key == systemState.pageKey) systemState.pageKey = 0;
            break;
        }
        case os::WM_SYSKEYDOWN:
            if (systemState.sysKeyMode == 0) return 0;
            if (systemState.sysKeyMode == 2 && wParam == os::VK_MENU) return 0;
            PassOnKey(wParam);
            break;
        case os::WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == os::SC_SCREENSAVE) return 0;
            break;
        case os::WM_MOUSEMOVE:
            systemState.mouseX = static_cast<int32_t>(low);
            systemState.mouseY = static_cast<int32_t>(high);
            break;
        case os::WM_LBUTTONDOWN:
            if (systemState.inputDiverted) {
                systemState.divertedLeftButton = 1;
                break;
            }
            systemState.mouseLeft = 1;
            systemState.mouseLeftPress = 1;
            systemState.mouseButton = 1;
            systemState.mouseLastButton = 1;
            break;
        case os::WM_LBUTTONUP:
            // A button pressed before the diversion began is let go of as usual.
            if (systemState.inputDiverted) systemState.divertedLeftButton = 0;
            systemState.mouseLeft = 0;
            if (systemState.mouseButton == 1) systemState.mouseButton = 0;
            break;
        case os::WM_LBUTTONDBLCLK:
            if (!systemState.inputDiverted) systemState.mouseLeftDouble = 1;
            return 0;
        case os::WM_RBUTTONDOWN:
            if (systemState.inputDiverted) break;
            systemState.mouseRight = 1;
            systemState.mouseRightPress = 1;
            systemState.mouseButton = 2;
            systemState.mouseLastButton = 2;
            break;
        case os::WM_RBUTTONUP:
            systemState.mouseRight = 0;
            if (systemState.mouseButton == 2) systemState.mouseButton = 0;
            break;
        case os::WM_RBUTTONDBLCLK:
            if (systemState.inputDiverted) return 0;
            systemState.mouseRightDouble = 1;
            if (systemState.cursorConfinement) {
                if (systemState.cursorConfined)
                    ReleaseCursor();
                else
                    ConfineCursorToDisplay();
            }
            return 0;
        case os::MM_MCINOTIFY:
            // A piece that has played to its end starts again or closes.
            if (wParam == os::MCI_NOTIFY_SUCCESSFUL && elSound::soundState.midiOpen) {
                char mode[32] = {};
                os::MciSendString("status midi mode", mode, sizeof mode, false);
                if (mode[0] == 's' && mode[1] == 't') elSound::MidiNotify();
            }
            break;
        case os::WM_HOTKEY:
            if (!systemState.inputDiverted) {
                if (wParam == 48897) KeyDown(44);
                if (wParam == 48898) KeyDown(257);
            }
            return 0;
        default:
            break;
    }
    return os::DefWindowProc(message, wParam, lParam);
}
