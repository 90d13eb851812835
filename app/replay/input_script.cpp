#include "app/replay/input_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/win_constants.h"

int VirtualKeyByName(const std::string& name) {
    struct Named {
        const char* name;
        int vk;
    };
    static const Named named[] = {{"LEFT", os::VK_LEFT},     {"RIGHT", os::VK_RIGHT},
                                  {"UP", os::VK_UP},         {"DOWN", os::VK_DOWN},
                                  {"ESCAPE", os::VK_ESCAPE}, {"RETURN", os::VK_RETURN},
                                  {"SPACE", os::VK_SPACE}};
    for (const Named& n : named)
        if (name == n.name) return n.vk;
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    if (name.size() == 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(name[2])) &&
        std::isxdigit(static_cast<unsigned char>(name[3]))) {
        const int vk = static_cast<int>(std::strtol(name.c_str() + 2, nullptr, 16));
        return vk == 0 ? 0 : vk;
    }
    return 0;
}

bool ParseInputScript(const std::string& text, std::vector<KeyEvent>* events, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frame, key, action, extra;
        if (!(words >> frame)) continue;  // blank or comment
        const bool complete = static_cast<bool>(words >> key >> action) && !(words >> extra);
        char* end = nullptr;
        const unsigned long long f = std::strtoull(frame.c_str(), &end, 10);
        const int vk = complete ? VirtualKeyByName(key) : 0;
        if (!complete || *end || f == 0 || frame[0] == '-' || vk == 0 ||
            (action != "down" && action != "up")) {
            *error = "line " + std::to_string(number) + ": expected \"FRAME KEY down|up\"";
            return false;
        }
        events->push_back(KeyEvent{f, vk, action == "down"});
    }
    std::stable_sort(events->begin(), events->end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    return true;
}
