// The window procedure: messages become the engine's input state; Esc and the close command lead
// into the orderly shutdown.
#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"
#include "engine/system/el_system.h"

namespace elSystem {

int32_t sysKeyMode = 0;

void KeyDown(int key) {
    if (elDraw::ScrollPageRunning()) {
        pageKey = key;
    } else {
        lastKey = key;
        keyLatch = key;
    }
    if (key == 27) End();
}

void GetKey(int virtualKey, KeyState* state) {
    if (os::GetKeyState(virtualKey) & 0x80)
        *state = *state == 0 ? 1 : 3;
    else
        *state = (*state == 1 || *state == 3) ? 2 : 0;
    if (elDraw::TransitionRunning() || inputDiverted) *state = 0;
}

int ResetInput() {
    for (uint32_t& slot : timerSlots) slot = 999999999;
    EndDivert();
    sysKeyMode = 0;
    if (fullScreen) ConfineCursorToDisplay();
    return 1;
}

void DivertInput() {
    inputDiverted = 1;
}

void EndDivert() {
    inputDiverted = 0;
    lastKey = 0;
}

void ConfineCursor(const os::Rect& rect) {
    os::ClipCursor(&rect);
    cursorConfined = 1;
}

void ReleaseCursor() {
    os::ClipCursor(nullptr);
    cursorConfined = 0;
}

void ConfineCursorToDisplay() {
    if (fullScreen)
        ConfineCursor(elDraw::ScreenAt(0, 0));
    else
        ConfineCursor(elDraw::ScreenAt(clientX, clientY));
}

int IsCursorConfined() {
    return cursorConfined;
}

}  // namespace elSystem

using namespace elSystem;

namespace {

int32_t SignedWord(uint32_t v) {
    return v > 32768 ? static_cast<int32_t>(v) - 65536 : static_cast<int32_t>(v);
}

void PassOnKey(uintptr_t key) {
    if (inputDiverted)
        divertedKey = static_cast<int32_t>(key);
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
            clientX = SignedWord(low);
            clientY = SignedWord(high);
            elDraw::SetPresentDest(elDraw::ScreenAt(clientX, clientY));
            if (cursorConfinement) ConfineCursorToDisplay();
            break;
        case os::WM_CLOSE:
            if (closeState == 0) closeState = 1;
            if (closeState < 2) End();
            os::DestroyWindow();
            return 0;
        case os::WM_ACTIVATEAPP:
            if (wParam == 0) {
                appActive = 0;
                if (cursorShown == 0) {
                    os::ShowCursor(true);
                    cursorShown = 1;
                }
                if (cursorConfinement) ReleaseCursor();
            } else {
                appActive = 1;
                ResetFrameTime();
                if (cursorConfinement) ConfineCursorToDisplay();
            }
            return 0;
        case os::WM_SETCURSOR:
            if (fullScreen && cursorKept == 0) {
                os::SetCursor(false);
                return 1;
            }
            break;
        case os::WM_KEYDOWN:
            PassOnKey(wParam);
            break;
        case os::WM_KEYUP: {
            const auto key = static_cast<int32_t>(wParam);
            if (key == countedKey) ++releaseCount;
            if (inputDiverted && key == divertedKey) divertedKey = 0;
            if (key == lastKey) lastKey = 0;
            if (key == pageKey) pageKey = 0;
            break;
        }
        case os::WM_SYSKEYDOWN:
            if (sysKeyMode == 0) return 0;
            if (sysKeyMode == 2 && wParam == os::VK_MENU) return 0;
            PassOnKey(wParam);
            break;
        case os::WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == os::SC_SCREENSAVE) return 0;
            break;
        case os::WM_MOUSEMOVE:
            mouseX = static_cast<int32_t>(low);
            mouseY = static_cast<int32_t>(high);
            break;
        case os::WM_LBUTTONDOWN:
            if (inputDiverted) {
                divertedLeftButton = 1;
                break;
            }
            mouseLeft = 1;
            mouseLeftPress = 1;
            mouseButton = 1;
            mouseLastButton = 1;
            break;
        case os::WM_LBUTTONUP:
            // A button pressed before the diversion began is let go of as usual.
            if (inputDiverted) divertedLeftButton = 0;
            mouseLeft = 0;
            if (mouseButton == 1) mouseButton = 0;
            break;
        case os::WM_LBUTTONDBLCLK:
            if (!inputDiverted) mouseLeftDouble = 1;
            return 0;
        case os::WM_RBUTTONDOWN:
            if (inputDiverted) break;
            mouseRight = 1;
            mouseRightPress = 1;
            mouseButton = 2;
            mouseLastButton = 2;
            break;
        case os::WM_RBUTTONUP:
            mouseRight = 0;
            if (mouseButton == 2) mouseButton = 0;
            break;
        case os::WM_RBUTTONDBLCLK:
            if (inputDiverted) return 0;
            mouseRightDouble = 1;
            if (cursorConfinement) {
                if (cursorConfined)
                    ReleaseCursor();
                else
                    ConfineCursorToDisplay();
            }
            return 0;
        case os::MM_MCINOTIFY:
            // A piece that has played to its end starts again or closes.
            if (wParam == os::MCI_NOTIFY_SUCCESSFUL && elSound::midiOpen) {
                char mode[32] = {};
                os::MciSendString("status midi mode", mode, sizeof mode, false);
                if (mode[0] == 's' && mode[1] == 't') elSound::MidiNotify();
            }
            break;
        case os::WM_HOTKEY:
            if (!inputDiverted) {
                if (wParam == 48897) KeyDown(44);
                if (wParam == 48898) KeyDown(257);
            }
            return 0;
        default:
            break;
    }
    return os::DefWindowProc(message, wParam, lParam);
}
