// The game run exactly as in its window, on the headless backend: no window, no sound device, the
// virtual clock; scripted keys, a per-frame trace and screenshots.
//
//   milterra-replay [--program game|showcase] [--frames N] [--input FILE] [--seed N]
//                   [--trace FILE] [--shot N:FILE]... [--trace-from N]
// (--trace-from traces only frames N and later, for tools that replay often)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/input_script.h"
#include "app/replay/pad_script.h"
#include "app/replay/picture_files.h"
#include "app/replay/trace_writer.h"
#include "app/showcase/showcase.h"
#include "engine/system/el_system.h"
#include "game/world/game_screen.h"
#include "platform/headless/headless.h"

namespace {

struct Options {
    bool showcase = false;
    unsigned long long frames = 600;
    std::vector<KeyEvent> input;
    std::vector<PadEvent> pads;
    unsigned long seed = 1;
    std::string tracePath;
    unsigned long long traceFrom = 1;
    std::map<unsigned long long, std::vector<std::string>> shots;
};

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "milterra-replay: %s\n"
                 "usage: milterra-replay [--program game|showcase] [--frames N] [--input FILE] "
                 "[--seed N] [--trace FILE] [--shot N:FILE]... [--trace-from N]\n",
                 why.c_str());
    return 2;
}

bool Number(const char* text, unsigned long long* value) {
    if (!text || !*text || *text == '-') return false;
    char* end = nullptr;
    *value = std::strtoull(text, &end, 10);
    return *end == 0;
}

// 0 when the options are good; otherwise the exit status.
int Parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        if (arg == "--program") {
            if (!value || (std::strcmp(value, "game") != 0 && std::strcmp(value, "showcase") != 0))
                return Usage("--program needs game or showcase");
            o->showcase = std::strcmp(value, "showcase") == 0;
        } else if (arg == "--frames") {
            if (!Number(value, &n)) return Usage("--frames needs a number");
            o->frames = n;
        } else if (arg == "--seed") {
            if (!Number(value, &n)) return Usage("--seed needs a number");
            o->seed = static_cast<unsigned long>(n);
        } else if (arg == "--input") {
            if (!value) return Usage("--input needs a file");
            std::ifstream in(value);
            if (!in) return Usage(std::string("cannot read ") + value);
            std::stringstream read;
            read << in.rdbuf();
            std::string text = read.str(), error;
            if (!TakePadLines(&text, &o->pads, &error))
                return Usage(std::string(value) + ": " + error);
            if (!ParseInputScript(text, &o->input, &error))
                return Usage(std::string(value) + ": " + error);
        } else if (arg == "--trace-from") {
            if (!Number(value, &n)) return Usage("--trace-from needs a number");
            o->traceFrom = n;
        } else if (arg == "--trace") {
            if (!value) return Usage("--trace needs a file");
            o->tracePath = value;
        } else if (arg == "--shot") {
            const char* colon = value ? std::strchr(value, ':') : nullptr;
            if (!colon || colon == value || !colon[1]) return Usage("--shot needs N:FILE");
            if (!Number(std::string(value, colon).c_str(), &n) || n == 0)
                return Usage("--shot needs a frame number from 1");
            o->shots[n].push_back(colon + 1);
        } else {
            return Usage("unknown option " + arg);
        }
        ++i;
    }
    return 0;
}

void ApplyPadEvent(const PadEvent& e) {
    headless::JoystickState pad = headless::Joystick(e.joystick);
    switch (e.kind) {
        case PadEvent::kPlug:
            pad.plugged = true;
            break;
        case PadEvent::kUnplug:
            pad.plugged = false;
            break;
        case PadEvent::kX:
            pad.x = e.value;
            break;
        case PadEvent::kY:
            pad.y = e.value;
            break;
        case PadEvent::kButtonDown:
            pad.buttons |= 1u << (e.value - 1);
            break;
        case PadEvent::kButtonUp:
            pad.buttons &= ~(1u << (e.value - 1));
            break;
    }
    headless::SetJoystick(e.joystick, pad);
}

int ErrorBoxes() {
    int n = 0;
    for (const auto& box : headless::MessageBoxes()) n += box.captionUtf8 == "エラー発生";
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = Parse(argc, argv, &options)) return status;

    FILE* trace = nullptr;
    if (!options.tracePath.empty() && !(trace = std::fopen(options.tracePath.c_str(), "w"))) {
        std::fprintf(stderr, "milterra-replay: cannot write %s\n", options.tracePath.c_str());
        return 2;
    }
    headless::SetCalendarTime(static_cast<uint32_t>(options.seed));

    // Key and joystick events of frame N arrive before the idle pass that runs it.
    size_t next = 0, nextPad = 0;
    headless::SetIdleHook([&] {
        const unsigned long long coming = headless::PresentCount() + 1;
        for (; nextPad < options.pads.size() && options.pads[nextPad].frame <= coming; ++nextPad)
            ApplyPadEvent(options.pads[nextPad]);
        for (; next < options.input.size() && options.input[next].frame <= coming; ++next) {
            const KeyEvent& e = options.input[next];
            if (e.down)
                headless::PressKey(e.virtualKey);
            else
                headless::ReleaseKey(e.virtualKey);
        }
    });

    bool failed = false;
    headless::SetPresentHook([&] {
        const unsigned long long frame = headless::PresentCount();
        if (trace && frame >= options.traceFrom) {
            const std::string line = options.showcase ? ShowcaseTraceLine(frame, ErrorBoxes())
                                                      : TraceLine(frame, ErrorBoxes());
            std::fputs(line.c_str(), trace);
            std::fputc('\n', trace);
        }
        if (auto it = options.shots.find(frame); it != options.shots.end()) {
            const headless::Frame& f = headless::LastPresentedFrame();
            for (const std::string& path : it->second)
                if (!WritePicture(path, f.width, f.height, f.rgb)) {
                    std::fprintf(stderr, "milterra-replay: cannot write %s\n", path.c_str());
                    failed = true;
                }
        }
        if (frame == options.frames) os::PostMessage(os::WM_CLOSE, 0, 0);
    });

    const int status = options.frames == 0
                           ? 0
                           : WinMain(options.showcase ? showcaseProgram : milterraGame, nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
    if (trace && std::fclose(trace) != 0) failed = true;
    return failed ? 1 : status;
}
