// The program of the page: the game, or the engine's showcase, on the page backend. Its arguments
// come from the page's address: "--program showcase", "--input FILE" (a session recorded as the
// replay runner's input script, played frame by frame, from the script's seed line if it has
// one), "--seed N" (the calendar time the random numbers start from), "--trace on" (the page keeps
// trace lines). Each presented frame is told to the page, with the frame's trace line when the
// page keeps them, so that the page, and a browser driving it, can follow the play; a line is
// made only then (it describes the whole game, and a frame comes every 13 ms).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/controller_script.h"
#include "app/replay/input_script.h"
#include "app/replay/pad_script.h"
#include "app/replay/seed_line.h"
#include "app/replay/trace_writer.h"
#include "app/showcase/showcase.h"
#include "app/showcase/showcase_trace.h"
#include "engine/system/el_system.h"
#include "game/world/game_screen.h"
#include "platform/files.h"
#include "platform/web/web.h"

namespace {

EM_JS(void, TellFrame, (double frame, const char* trace, double frameMs, double presentMs), {
    Module.milterraPage.frameShown(frame, trace ? UTF8ToString(trace) : null, frameMs, presentMs);
});

EM_JS(void, TellProblem, (const char* what), { Module.milterraPage.problem(UTF8ToString(what)); });

struct Options {
    bool showcase = false;
    bool seeded = false;  // by the address, which wins over the script's seed line
    uint32_t seed = 0;
    bool session = false;
    bool trace = false;
    std::optional<uint32_t> scriptSeed;
    std::vector<KeyEvent> input;
};

bool ReadSession(const char* path, Options* o, std::string* why) {
    std::vector<uint8_t> bytes;
    int error = 0;
    if (os::ReadRegularFile(path, kInputScriptLimit, &bytes, &error) != os::FileReadStatus::Read) {
        *why = std::string("cannot read the input ") + path;
        return false;
    }
    std::string text(bytes.begin(), bytes.end()), problem;
    std::vector<PadEvent> pads;
    std::vector<ControllerEvent> controllers;
    if (!TakeSeedLine(&text, &o->scriptSeed, &problem) || !TakePadLines(&text, &pads, &problem) ||
        !TakeControllerLines(&text, &controllers, &problem) ||
        !ParseInputScript(text, &o->input, &problem)) {
        *why = std::string(path) + ": " + problem;
        return false;
    }
    if (!pads.empty() || !controllers.empty()) {
        *why = std::string(path) + ": joystick and controller lines are played by the runner only";
        return false;
    }
    o->session = true;
    return true;
}

bool Parse(int argc, char** argv, Options* o, std::string* why) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        uint64_t n = 0;
        if (arg == "--program") {
            o->showcase = std::strcmp(value, "showcase") == 0;
        } else if (arg == "--seed") {
            if (!ParseCount(value, 4294967295u, &n)) {
                *why = "the seed is a number from 0 to 4294967295";
                return false;
            }
            o->seeded = true;
            o->seed = static_cast<uint32_t>(n);
        } else if (arg == "--trace") {
            o->trace = std::strcmp(value, "on") == 0;
        } else if (arg == "--input") {
            if (!ReadSession(value, o, why)) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string why;
    if (!Parse(argc, argv, &options, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        TellProblem(why.c_str());
        return 2;
    }
    // A session plays from its seed as the runner does: the address's, else the script's seed
    // line, else the runner's own default of 1. Without a session the clock seeds the game.
    if (options.seeded)
        web::SetCalendarTime(options.seed);
    else if (options.session)
        web::SetCalendarTime(options.scriptSeed.value_or(1));
    // Keys of frame N arrive before the idle pass that runs it, as in the runner.
    size_t next = 0;
    web::SetIdleHook([&] {
        const uint64_t coming = web::PresentCount() + 1;
        for (; next < options.input.size() && options.input[next].frame <= coming; ++next) {
            const KeyEvent& e = options.input[next];
            if (e.down)
                web::PressKey(e.virtualKey);
            else
                web::ReleaseKey(e.virtualKey);
        }
    });
    web::SetPresentHook([&] {
        const uint64_t frame = web::PresentCount();
        std::string line;
        if (options.trace) {
            const int errors = static_cast<int>(web::MessageBoxCount("エラー発生"));
            line = options.showcase ? ShowcaseTraceLine(frame, errors) : TraceLine(frame, errors);
        }
        TellFrame(static_cast<double>(frame), options.trace ? line.c_str() : nullptr,
                  web::LastFrameMilliseconds(), web::LastPresentMilliseconds());
    });
    return WinMain(options.showcase ? showcaseProgram : milterraGame, nullptr, nullptr, nullptr,
                   os::SW_SHOWNORMAL);
}
