// libFuzzer target for the replay runner's input script and its number reading. The script is
// read as the runner reads it: the seed line, joystick and controller lines taken out first, then
// the key lines. A script that is taken must give events in frame order, with frames, keys,
// joysticks and values in their ranges, and written back in its plainest form it must read as the
// same events; the scripted controllers take every controller event without reading outside
// their state; a number is
// taken exactly when it is plain digits within the limit, with the value the digits spell.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/replay/controller_script.h"
#include "app/replay/input_script.h"
#include "app/replay/pad_script.h"
#include "app/replay/seed_line.h"

namespace {

bool SameEvents(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].frame != b[i].frame || a[i].virtualKey != b[i].virtualKey ||
            a[i].down != b[i].down || a[i].alt != b[i].alt)
            return false;
    return true;
}

bool SamePads(const std::vector<PadEvent>& a, const std::vector<PadEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].frame != b[i].frame || a[i].joystick != b[i].joystick || a[i].kind != b[i].kind ||
            a[i].value != b[i].value)
            return false;
    return true;
}

// The joystick lines in their plainest form; aborts on an event out of its ranges or order.
std::string PlainPads(const std::vector<PadEvent>& pads) {
    static const char* const kWords[] = {"plug", "unplug", "X", "Y", "down", "up"};
    std::string plain;
    for (size_t i = 0; i < pads.size(); ++i) {
        const PadEvent& e = pads[i];
        const bool axis = e.kind == PadEvent::kX || e.kind == PadEvent::kY;
        const bool button = e.kind == PadEvent::kButtonDown || e.kind == PadEvent::kButtonUp;
        if (e.frame < 1 || e.frame > kFrameLimit || e.joystick < 0 || e.joystick > 1 ||
            (axis && e.value > 65535) || (button && (e.value < 1 || e.value > 32)) ||
            (!axis && !button && e.value != 0) || (i > 0 && pads[i - 1].frame > e.frame))
            std::abort();
        char line[80];
        if (button)
            std::snprintf(line, sizeof line, "%llu JOY%d B%u %s\n",
                          static_cast<unsigned long long>(e.frame), e.joystick, e.value,
                          kWords[e.kind]);
        else if (axis)
            std::snprintf(line, sizeof line, "%llu JOY%d %s %u\n",
                          static_cast<unsigned long long>(e.frame), e.joystick, kWords[e.kind],
                          e.value);
        else
            std::snprintf(line, sizeof line, "%llu JOY%d %s\n",
                          static_cast<unsigned long long>(e.frame), e.joystick, kWords[e.kind]);
        plain += line;
    }
    return plain;
}

bool SameControllers(const std::vector<ControllerEvent>& a, const std::vector<ControllerEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].frame != b[i].frame || a[i].controller != b[i].controller ||
            a[i].kind != b[i].kind || a[i].control != b[i].control || a[i].value != b[i].value)
            return false;
    return true;
}

// The controller lines in their plainest form; aborts on an event out of its ranges or order.
std::string PlainControllers(const std::vector<ControllerEvent>& events) {
    static const char* const kButtons[] = {"south", "east",  "west",         "north",
                                           "back",  "start", "leftshoulder", "rightshoulder",
                                           "up",    "down",  "left",         "right"};
    static const char* const kAxes[] = {"leftx", "lefty", "lefttrigger", "righttrigger"};
    std::string plain;
    ScriptedControllers state;
    for (size_t i = 0; i < events.size(); ++i) {
        const ControllerEvent& e = events[i];
        const bool button =
            e.kind == ControllerEvent::kButtonDown || e.kind == ControllerEvent::kButtonUp;
        const bool axis = e.kind == ControllerEvent::kAxis;
        if (e.frame < 1 || e.frame > kFrameLimit || e.controller < 0 || e.controller > 7 ||
            (button && (e.control < 0 || e.control >= os::padkeys::kButtonCount)) ||
            (axis && (e.control < 0 || e.control > 3 || e.value < (e.control >= 2 ? 0 : -32768) ||
                      e.value > 32767)) ||
            (!axis && e.value != 0) || (i > 0 && events[i - 1].frame > e.frame))
            std::abort();
        os::padkeys::PadState pad;
        bool unplugged = false;
        ApplyControllerEvent(&state, e, &pad, &unplugged);
        char line[96];
        const auto frame = static_cast<unsigned long long>(e.frame);
        if (button)
            std::snprintf(line, sizeof line, "%llu PAD%d %s %s\n", frame, e.controller,
                          kButtons[e.control],
                          e.kind == ControllerEvent::kButtonDown ? "down" : "up");
        else if (axis)
            std::snprintf(line, sizeof line, "%llu PAD%d %s %d\n", frame, e.controller,
                          kAxes[e.control], e.value);
        else
            std::snprintf(line, sizeof line, "%llu PAD%d %s\n", frame, e.controller,
                          e.kind == ControllerEvent::kPlug ? "plug" : "unplug");
        plain += line;
    }
    return plain;
}

void CheckScript(std::string text) {
    std::vector<ControllerEvent> controllers;
    std::string controllerError;
    if (!TakeControllerLines(&text, &controllers, &controllerError)) {
        if (controllerError.rfind("line ", 0) != 0) std::abort();
        return;
    }
    std::string plainControllers = PlainControllers(controllers);
    std::vector<ControllerEvent> controllersAgain;
    if (!TakeControllerLines(&plainControllers, &controllersAgain, &controllerError) ||
        !SameControllers(controllers, controllersAgain))
        std::abort();
    std::vector<PadEvent> pads;
    std::vector<KeyEvent> events;
    std::string error;
    std::optional<uint32_t> seed;
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!TakeSeedLine(&text, &seed, &error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return;
    }
    // Taking the seed line keeps every other line where it was.
    if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) != lines) std::abort();
    if (seed) {
        std::string plainSeed = "seed " + std::to_string(*seed) + "\n";
        std::optional<uint32_t> again;
        if (!TakeSeedLine(&plainSeed, &again, &error) || again != seed || plainSeed != "\n")
            std::abort();
    }
    if (!TakePadLines(&text, &pads, &error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return;
    }
    std::string plainPads = PlainPads(pads);
    std::vector<PadEvent> padsAgain;
    if (!TakePadLines(&plainPads, &padsAgain, &error) || !SamePads(pads, padsAgain)) std::abort();
    if (!ParseInputScript(text, &events, &error)) {
        if (error.rfind("line ", 0) != 0) std::abort();  // every refusal names its line
        return;
    }
    std::string plain;
    for (size_t i = 0; i < events.size(); ++i) {
        const KeyEvent& e = events[i];
        if (e.frame < 1 || e.frame > kFrameLimit || e.virtualKey < 1 || e.virtualKey > 255 ||
            (i > 0 && events[i - 1].frame > e.frame))
            std::abort();
        // Written as a recording writes it: keys by name where they have one.
        char line[64];
        std::snprintf(line, sizeof line, "%llu %s %s%s\n", static_cast<unsigned long long>(e.frame),
                      VirtualKeyName(e.virtualKey).c_str(), e.down ? "down" : "up",
                      e.alt ? " alt" : "");
        plain += line;
    }
    std::vector<KeyEvent> again;
    if (!ParseInputScript(plain, &again, &error) || !SameEvents(events, again)) std::abort();
}

void CheckCount(std::string_view text) {
    // What the digits spell, in a wider accumulator that cannot overflow for 40 digits.
    bool plain = !text.empty();
    unsigned __int128 spelled = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            plain = false;
            break;
        }
        spelled = spelled * 10 + static_cast<unsigned>(c - '0');
    }
    for (uint64_t limit :
         {uint64_t{0}, uint64_t{7}, kFrameLimit, uint64_t{4294967295u}, UINT64_MAX}) {
        uint64_t value = 12345;
        const bool taken = ParseCount(text, limit, &value);
        if (taken != (plain && spelled <= limit) || (taken && value != spelled)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckScript(text);
    if (size <= 40) CheckCount(text);
    return 0;
}
