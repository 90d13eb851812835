// The page's key names (KeyboardEvent.code, which names the key's place, whatever the layout
// prints on it) as virtual-key codes.
#include <cstring>

#include "platform/web/web_state.h"
#include "platform/win_constants.h"

namespace os::web {
namespace {

struct Named {
    const char* code;
    int vk;
};

constexpr Named kKeys[] = {
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Space", VK_SPACE},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
    {"PrintScreen", VK_SNAPSHOT},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    {"Semicolon", 0xBA},
    {"Equal", 0xBB},
    {"Comma", 0xBC},
    {"Minus", 0xBD},
    {"Period", 0xBE},
    {"Slash", 0xBF},
    {"Backquote", 0xC0},
    {"BracketLeft", 0xDB},
    {"Backslash", 0xDC},
    {"BracketRight", 0xDD},
    {"Quote", 0xDE},
};

// "KeyA" … "KeyZ", "Digit0" … "Digit9", "Numpad0" … "Numpad9", "F1" … "F12".
int Numbered(const char* code) {
    const auto suffix = [code](const char* prefix) -> const char* {
        const size_t n = std::strlen(prefix);
        return std::strncmp(code, prefix, n) == 0 ? code + n : nullptr;
    };
    if (const char* s = suffix("Key"); s && s[0] >= 'A' && s[0] <= 'Z' && !s[1]) return s[0];
    if (const char* s = suffix("Digit"); s && s[0] >= '0' && s[0] <= '9' && !s[1]) return s[0];
    if (const char* s = suffix("Numpad"); s && s[0] >= '0' && s[0] <= '9' && !s[1])
        return VK_NUMPAD0 + (s[0] - '0');
    if (const char* s = suffix("F"); s && s[0] >= '1' && s[0] <= '9') {
        int n = s[0] - '0';
        if (s[1] >= '0' && s[1] <= '9' && !s[2])
            n = n * 10 + (s[1] - '0');
        else if (s[1])
            return 0;
        if (n >= 1 && n <= 12) return VK_F1 + (n - 1);
    }
    return 0;
}

}  // namespace

int VirtualKeyOfCode(const char* code) {
    if (!code || !*code) return 0;
    if (const int vk = Numbered(code)) return vk;
    for (const Named& k : kKeys)
        if (std::strcmp(k.code, code) == 0) return k.vk;
    return 0;
}

}  // namespace os::web
