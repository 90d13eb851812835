#include "app/replay/input_script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/win_constants.h"

namespace {

using Words = std::vector<std::string_view>;

// "KEY down|up [alt]" after the frame number.
bool KeyLine(uint64_t frame, const Words& words, std::vector<KeyEvent>* events) {
    if (words.size() < 2 || words.size() > 3 || (words[1] != "down" && words[1] != "up"))
        return false;
    if (words.size() == 3 && words[2] != "alt") return false;
    const int vk = VirtualKeyByName(std::string(words[0]));
    if (vk == 0) return false;
    events->push_back(KeyEvent{frame, vk, words[1] == "down", words.size() == 3});
    return true;
}

// The kinds of line after the frame number, tried in turn; the first that reads the words takes
// the line.
struct LineKind {
    const char* form;
    bool (*read)(uint64_t frame, const Words& words, std::vector<KeyEvent>* events);
};
constexpr LineKind kLineKinds[] = {
    {"FRAME KEY down|up [alt]", KeyLine},
};

std::string Expected() {
    std::string forms;
    for (const LineKind& kind : kLineKinds) {
        if (!forms.empty()) forms += " or ";
        forms += '"' + std::string(kind.form) + '"';
    }
    return "expected " + forms;
}

}  // namespace

std::vector<std::string_view> ScriptWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseCount(std::string_view text, uint64_t limit, uint64_t* value) {
    if (text.empty()) return false;
    uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (digit > limit || v > (limit - digit) / 10) return false;  // beyond the limit
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

namespace {
struct Named {
    const char* name;
    int vk;
};
constexpr Named kNamedKeys[] = {{"LEFT", os::VK_LEFT},     {"RIGHT", os::VK_RIGHT},
                                {"UP", os::VK_UP},         {"DOWN", os::VK_DOWN},
                                {"ESCAPE", os::VK_ESCAPE}, {"RETURN", os::VK_RETURN},
                                {"SPACE", os::VK_SPACE}};
}  // namespace

int VirtualKeyByName(const std::string& name) {
    for (const Named& n : kNamedKeys)
        if (name == n.name) return n.vk;
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    if (name.size() == 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(name[2])) &&
        std::isxdigit(static_cast<unsigned char>(name[3])))
        return static_cast<int>(std::strtol(name.c_str() + 2, nullptr, 16));
    return 0;
}

std::string VirtualKeyName(int vk) {
    for (const Named& n : kNamedKeys)
        if (vk == n.vk) return n.name;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, static_cast<char>(vk));
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", vk & 0xFF);
    return hex;
}

bool ParseInputScript(const std::string& text, std::vector<KeyEvent>* events, std::string* error) {
    size_t number = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const Words words = ScriptWords(line);
        if (words.empty()) continue;  // blank or comment
        const std::string where = "line " + std::to_string(number) + ": ";
        uint64_t frame = 0;
        if (!ParseCount(words[0], kFrameLimit, &frame) || frame == 0) {
            *error = where + "the frame \"" + std::string(words[0]) +
                     "\" is not a number from 1 to " + std::to_string(kFrameLimit) + "; " +
                     Expected();
            return false;
        }
        const Words rest(words.begin() + 1, words.end());
        bool taken = false;
        for (const LineKind& kind : kLineKinds)
            if ((taken = kind.read(frame, rest, events))) break;
        if (!taken) {
            *error = where + Expected();
            return false;
        }
    }
    std::stable_sort(events->begin(), events->end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    return true;
}
