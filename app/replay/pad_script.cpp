#include "app/replay/pad_script.h"

#include <algorithm>
#include <sstream>

#include "app/replay/input_script.h"

namespace {

bool Parse(const std::vector<std::string>& w, PadEvent* e) {
    uint64_t frame = 0, joystick = 0, value = 0;
    if (w.size() < 3 || !ParseCount(w[0], kFrameLimit, &frame) || frame == 0) return false;
    if (w[1].size() != 4 || w[1].compare(0, 3, "JOY") != 0 ||
        !ParseCount(w[1].substr(3), 1, &joystick))
        return false;
    e->frame = frame;
    e->joystick = static_cast<int>(joystick);
    e->value = 0;
    if (w.size() == 3 && (w[2] == "plug" || w[2] == "unplug")) {
        e->kind = w[2] == "plug" ? PadEvent::kPlug : PadEvent::kUnplug;
        return true;
    }
    if (w.size() != 4) return false;
    if (w[2] == "X" || w[2] == "Y") {
        if (!ParseCount(w[3], 65535, &value)) return false;
        e->kind = w[2] == "X" ? PadEvent::kX : PadEvent::kY;
    } else if (w[2].size() >= 2 && w[2][0] == 'B' && ParseCount(w[2].substr(1), 32, &value) &&
               value >= 1 && (w[3] == "down" || w[3] == "up")) {
        e->kind = w[3] == "down" ? PadEvent::kButtonDown : PadEvent::kButtonUp;
    } else {
        return false;
    }
    e->value = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

bool TakePadLines(std::string* script, std::vector<PadEvent>* events, std::string* error) {
    std::istringstream in(*script);
    std::string line, kept;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = line.substr(0, line.find('#'));
        std::istringstream split(text);
        std::vector<std::string> words;
        for (std::string w; split >> w;) words.push_back(w);
        if (words.size() < 2 || words[1].compare(0, 3, "JOY") != 0) {
            kept += line + "\n";
            continue;
        }
        PadEvent e{};
        if (!Parse(words, &e)) {
            *error = "line " + std::to_string(number) +
                     ": expected \"FRAME JOYn plug|unplug\", \"FRAME JOYn X|Y 0-65535\" or "
                     "\"FRAME JOYn Bk down|up\" (n 0 or 1, k 1-32)";
            return false;
        }
        events->push_back(e);
        kept += "\n";
    }
    std::stable_sort(events->begin(), events->end(),
                     [](const PadEvent& a, const PadEvent& b) { return a.frame < b.frame; });
    *script = kept;
    return true;
}
