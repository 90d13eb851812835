#include "app/replay/controller_script.h"

#include <algorithm>
#include <sstream>

#include "app/replay/input_script.h"

namespace {

struct Named {
    const char* name;
    int value;
};

constexpr Named kButtons[] = {
    {"south", os::padkeys::kSouth},
    {"east", os::padkeys::kEast},
    {"west", os::padkeys::kWest},
    {"north", os::padkeys::kNorth},
    {"back", os::padkeys::kBack},
    {"start", os::padkeys::kStart},
    {"leftshoulder", os::padkeys::kLeftShoulder},
    {"rightshoulder", os::padkeys::kRightShoulder},
    {"up", os::padkeys::kDpadUp},
    {"down", os::padkeys::kDpadDown},
    {"left", os::padkeys::kDpadLeft},
    {"right", os::padkeys::kDpadRight},
};

constexpr Named kAxes[] = {
    {"leftx", ControllerEvent::kLeftX},
    {"lefty", ControllerEvent::kLeftY},
    {"lefttrigger", ControllerEvent::kLeftTrigger},
    {"righttrigger", ControllerEvent::kRightTrigger},
};

template <size_t N>
int Find(const Named (&table)[N], const std::string& name) {
    for (const Named& n : table)
        if (name == n.name) return n.value;
    return -1;
}

// A position of the stick (a sign allowed) or of a trigger (none), within its range.
bool ParsePosition(const std::string& text, bool trigger, int32_t* value) {
    const bool negative = !trigger && !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    if (!ParseCount(std::string_view(text).substr(negative ? 1 : 0), negative ? 32768 : 32767,
                    &magnitude))
        return false;
    *value = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
    return true;
}

bool Parse(const std::vector<std::string>& w, ControllerEvent* e) {
    uint64_t frame = 0, controller = 0;
    if (w.size() < 3 || !ParseCount(w[0], kFrameLimit, &frame) || frame == 0) return false;
    if (w[1].size() != 4 || w[1].compare(0, 3, "PAD") != 0 ||
        !ParseCount(w[1].substr(3), 7, &controller))
        return false;
    *e = ControllerEvent{frame, static_cast<int>(controller), ControllerEvent::kPlug, 0, 0};
    if (w.size() == 3) {
        if (w[2] != "plug" && w[2] != "unplug") return false;
        e->kind = w[2] == "plug" ? ControllerEvent::kPlug : ControllerEvent::kUnplug;
        return true;
    }
    if (w.size() != 4) return false;
    if (const int button = Find(kButtons, w[2]); button >= 0) {
        if (w[3] != "down" && w[3] != "up") return false;
        e->kind = w[3] == "down" ? ControllerEvent::kButtonDown : ControllerEvent::kButtonUp;
        e->control = button;
        return true;
    }
    const int axis = Find(kAxes, w[2]);
    if (axis < 0) return false;
    e->kind = ControllerEvent::kAxis;
    e->control = axis;
    return ParsePosition(w[3], axis >= ControllerEvent::kLeftTrigger, &e->value);
}

}  // namespace

bool TakeControllerLines(std::string* script, std::vector<ControllerEvent>* events,
                         std::string* error) {
    std::istringstream in(*script);
    std::string line, kept;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream split(line.substr(0, line.find('#')));
        std::vector<std::string> words;
        for (std::string w; split >> w;) words.push_back(w);
        if (words.size() < 2 || words[1].compare(0, 3, "PAD") != 0) {
            kept += line + "\n";
            continue;
        }
        ControllerEvent e{};
        if (!Parse(words, &e)) {
            *error = "line " + std::to_string(number) +
                     ": expected \"FRAME PADn plug|unplug\", \"FRAME PADn BUTTON down|up\" or "
                     "\"FRAME PADn leftx|lefty -32768-32767\" or \"FRAME PADn "
                     "lefttrigger|righttrigger 0-32767\" (n 0-7)";
            return false;
        }
        events->push_back(e);
        kept += "\n";
    }
    std::stable_sort(
        events->begin(), events->end(),
        [](const ControllerEvent& a, const ControllerEvent& b) { return a.frame < b.frame; });
    *script = kept;
    return true;
}

bool ApplyControllerEvent(ScriptedControllers* c, const ControllerEvent& e,
                          os::padkeys::PadState* pad, bool* unplugged) {
    *unplugged = false;
    if (e.controller < 0 || e.controller >= 8) return false;
    os::padkeys::PadState& s = c->state[e.controller];
    bool& plugged = c->plugged[e.controller];
    switch (e.kind) {
        case ControllerEvent::kPlug:
            plugged = true;
            break;
        case ControllerEvent::kUnplug:
            *unplugged = plugged;
            plugged = false;
            return false;
        case ControllerEvent::kButtonDown:
        case ControllerEvent::kButtonUp:
            if (e.control >= 0 && e.control < os::padkeys::kButtonCount)
                s.buttons[e.control] = e.kind == ControllerEvent::kButtonDown;
            break;
        case ControllerEvent::kAxis: {
            const auto v = static_cast<int16_t>(std::clamp<int32_t>(e.value, -32768, 32767));
            if (e.control == ControllerEvent::kLeftX) s.leftX = v;
            if (e.control == ControllerEvent::kLeftY) s.leftY = v;
            if (e.control == ControllerEvent::kLeftTrigger) s.leftTrigger = v;
            if (e.control == ControllerEvent::kRightTrigger) s.rightTrigger = v;
            break;
        }
    }
    *pad = s;
    return plugged;
}
