// The headless runner: a program on the engine run exactly as in its window, on the headless
// backend (no window, sound mixed into memory, the virtual clock), with scripted keys, a
// per-frame trace, screenshots and its sound in a file (see runner.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/controller_script.h"
#include "app/replay/input_script.h"
#include "app/replay/pad_script.h"
#include "app/replay/picture_files.h"
#include "app/replay/seed_line.h"
#include "app/replay/sound_file.h"
#include "app/replay/json_writer.h"
#include "app/replay/runner.h"
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/output_files.h"

namespace {

// The runner's name in its messages and the programs it offers.
struct Runner {
    std::string name;
    const RunnerProgram* programs = nullptr;
    int count = 0;
};
Runner gRunner;

struct Options {
    const RunnerProgram* program = nullptr;
    uint64_t frames = 600;
    std::vector<KeyEvent> input;
    std::vector<PadEvent> pads;
    std::vector<ControllerEvent> controllers;
    uint32_t seed = 1;
    bool seedGiven = false;              // by --seed, which wins over the script's seed line
    std::optional<uint32_t> scriptSeed;  // the input script's seed line
    std::string tracePath;
    uint64_t traceFrom = 1;
    std::map<uint64_t, std::vector<std::string>> shots;
    std::string soundPath;
};

// "a|b|c", or "a, b or c" with `last` " or ".
std::string ProgramNames(const char* between, const char* last, bool withDefault) {
    std::string names;
    for (int i = 0; i < gRunner.count; ++i) {
        if (i) names += i + 1 == gRunner.count ? last : between;
        names += withDefault ? gRunner.programs[i].description : gRunner.programs[i].name;
        if (withDefault && i == 0) names += " (default)";
    }
    return names;
}

int Usage(const std::string& why) {
    const char* name = gRunner.name.c_str();
    const bool choice = gRunner.count > 1;
    const std::string program = choice ? "[--program " + ProgramNames("|", "|", false) + "] " : "";
    const std::string programLine =
        choice ? "  --program    what to run: " + ProgramNames(", ", " or ", true) + "\n" : "";
    std::fprintf(
        stderr,
        "%s: %s\n"
        "usage: %s %s[--frames N] [--input FILE] "
        "[--seed N] [--trace FILE] [--shot N:FILE]... [--trace-from N] [--sound FILE]\n"
        "%s"
        "  --frames N   frames to run, 0 to %llu (default 600)\n"
        "  --input FILE events, one a line: FRAME KEY down|up [alt], FRAME JOYn plug|unplug,\n"
        "               FRAME JOYn X|Y VALUE, FRAME JOYn Bk down|up; and seed N, the seed of a\n"
        "               recorded session ('#' starts a comment)\n"
        "  --seed N     the calendar time the random numbers are seeded from, 0 to %llu "
        "(default 1,\n"
        "               or the input's seed line)\n"
        "  --trace FILE one JSON object per frame\n"
        "  --shot N:FILE the frame presented at frame N (1 to %llu), BMP or, for a .png "
        "name, PNG\n"
        "  --trace-from N trace frames N and later only (1 to %llu)\n"
        "  --sound FILE what the program played, as a 16-bit PCM WAVE file\n"
        "Numbers are plain decimal digits.\n",
        name, why.c_str(), name, program.c_str(), programLine.c_str(),
        static_cast<unsigned long long>(kFrameLimit), static_cast<unsigned long long>(kSeedLimit),
        static_cast<unsigned long long>(kFrameLimit), static_cast<unsigned long long>(kFrameLimit));
    return 2;
}

bool Number(const char* text, uint64_t limit, uint64_t* value) {
    return text && ParseCount(text, limit, value);
}

std::string Range(const char* option, uint64_t from, uint64_t to) {
    return std::string(option) + " needs a number from " + std::to_string(from) + " to " +
           std::to_string(to);
}

// The events of a script's text, or false with `error` naming the line and what is wrong.
bool ParseScript(std::string text, Options* o, std::string* error) {
    o->input.clear();
    o->pads.clear();
    o->controllers.clear();
    o->scriptSeed.reset();
    // The seed, joystick and controller lines first (they leave empty lines, so the key lines
    // keep their numbers).
    return TakeSeedLine(&text, &o->scriptSeed, error) && TakePadLines(&text, &o->pads, error) &&
           TakeControllerLines(&text, &o->controllers, error) &&
           ParseInputScript(text, &o->input, error);
}

// The script's events, or a usage error for a name that is not a readable regular file or for a
// bad line. A last line without its line end that does not read is taken for one cut short (a
// recording of a session that ended abruptly): it is passed over with a warning.
int ReadInput(const char* path, Options* o) {
    std::vector<uint8_t> bytes;
    int error = 0;
    const std::string name = std::string("--input ") + path;
    switch (os::ReadRegularFile(path, kInputScriptLimit, &bytes, &error)) {
        case os::FileReadStatus::Read:
            break;
        case os::FileReadStatus::Missing:
            return Usage(name + ": no such file");
        case os::FileReadStatus::NotRegular:
            return Usage(name + ": not a regular file (a folder, device or pipe)");
        case os::FileReadStatus::TooLarge:
            return Usage(name + ": larger than " + std::to_string(kInputScriptLimit) + " bytes");
        case os::FileReadStatus::Unreadable:
            return Usage(name + ": " + std::strerror(error));
    }
    const std::string text(bytes.begin(), bytes.end());
    std::string why;
    if (ParseScript(text, o, &why)) return 0;
    const size_t lastEnd = text.rfind('\n');
    const size_t cutFrom = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    std::string ignored;
    if (cutFrom < text.size() && ParseScript(text.substr(0, cutFrom), o, &ignored)) {
        std::fprintf(stderr,
                     "%s: warning: %s: %s; the last line has no line end (it was cut short) "
                     "and is not read\n",
                     gRunner.name.c_str(), path, why.c_str());
        return 0;
    }
    return Usage(std::string(path) + ": " + why);
}

// 0 when the options are good; otherwise the exit status.
int Parse(int argc, char** argv, Options* o) {
    // Every option takes the argument after it as its value.
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        uint64_t n = 0;
        if (arg == "--program" && gRunner.count > 1) {
            o->program = nullptr;
            for (int p = 0; value && p < gRunner.count; ++p)
                if (std::strcmp(value, gRunner.programs[p].name) == 0) o->program = &gRunner.programs[p];
            if (!o->program) return Usage("--program needs " + ProgramNames(", ", " or ", false));
        } else if (arg == "--frames") {
            if (!Number(value, kFrameLimit, &n)) return Usage(Range("--frames", 0, kFrameLimit));
            o->frames = n;
        } else if (arg == "--seed") {
            if (!Number(value, kSeedLimit, &n)) return Usage(Range("--seed", 0, kSeedLimit));
            o->seed = static_cast<uint32_t>(n);
            o->seedGiven = true;
        } else if (arg == "--input") {
            if (!value) return Usage("--input needs a file");
            if (const int status = ReadInput(value, o)) return status;
        } else if (arg == "--trace-from") {
            if (!Number(value, kFrameLimit, &n) || n == 0)
                return Usage(Range("--trace-from", 1, kFrameLimit));
            o->traceFrom = n;
        } else if (arg == "--trace") {
            if (!value || !*value) return Usage("--trace needs a file");
            o->tracePath = value;
        } else if (arg == "--shot") {
            const char* colon = value ? std::strchr(value, ':') : nullptr;
            if (!colon || colon == value || !colon[1]) return Usage("--shot needs N:FILE");
            if (!Number(std::string(value, colon).c_str(), kFrameLimit, &n) || n == 0)
                return Usage(Range("--shot", 1, kFrameLimit) + " before its file");
            o->shots[n].push_back(colon + 1);
        } else if (arg == "--sound") {
            if (!value || !*value) return Usage("--sound needs a file");
            o->soundPath = value;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (!o->seedGiven && o->scriptSeed) o->seed = *o->scriptSeed;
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
    return static_cast<int>(headless::MessageBoxCount("エラー発生"));
}

}  // namespace

std::string EngineTraceLine(unsigned long long frame, int errors) {
    JsonWriter j;
    j.BeginObject();
    j.Field("frame", static_cast<int64_t>(frame));
    j.Field("scene", elSystem::scene);
    j.Field("nextScene", elSystem::systemState.nextScene);
    j.Field("fadeLevel", elDraw::draw.fadeLevel);
    j.Field("fadeDirection", elDraw::draw.fadeDirection);
    j.Field("scrollActive", elDraw::draw.scrollActive);
    j.Field("wipeState", elDraw::draw.wipeState);
    j.Field("errors", errors);
    j.EndObject();
    return j.Text();
}

int RunHeadless(int argc, char** argv, const char* name, const RunnerProgram* programs,
                int count) {
    gRunner = Runner{name, programs, count};
    Options options;
    options.program = &programs[0];
    if (const int status = Parse(argc, argv, &options)) return status;
    const auto traceLine = options.program->traceLine ? options.program->traceLine : EngineTraceLine;

    // The trace is a file written whole: it is under its name once the run has ended.
    os::WholeFileWriter traceFile;
    int error = 0;
    if (!options.tracePath.empty() &&
        !traceFile.Open(options.tracePath, os::ExistingFile::Replace, &error)) {
        std::fprintf(stderr, "%s: cannot write the trace to %s: %s\n", name,
                     options.tracePath.c_str(), os::OutputErrorText(error).c_str());
        return 2;
    }
    FILE* trace = traceFile.stream();
    headless::SetCalendarTime(static_cast<uint32_t>(options.seed));

    // Key and joystick events of frame N arrive before the idle pass that runs it.
    size_t next = 0, nextPad = 0, nextController = 0;
    ScriptedControllers controllers;
    headless::SetIdleHook([&] {
        const unsigned long long coming = headless::PresentCount() + 1;
        for (; nextPad < options.pads.size() && options.pads[nextPad].frame <= coming; ++nextPad)
            ApplyPadEvent(options.pads[nextPad]);
        for (; nextController < options.controllers.size() &&
               options.controllers[nextController].frame <= coming;
             ++nextController) {
            const ControllerEvent& e = options.controllers[nextController];
            os::padkeys::PadState pad;
            bool unplugged = false;
            if (ApplyControllerEvent(&controllers, e, &pad, &unplugged))
                headless::SetController(e.controller, pad);
            else if (unplugged)
                headless::UnplugController(e.controller);
        }
        for (; next < options.input.size() && options.input[next].frame <= coming; ++next) {
            const KeyEvent& e = options.input[next];
            if (e.down)
                headless::PressKey(e.virtualKey, e.alt);
            else
                headless::ReleaseKey(e.virtualKey, e.alt);
        }
    });

    bool failed = false;
    headless::SetPresentHook([&] {
        const unsigned long long frame = headless::PresentCount();
        if (trace && frame >= options.traceFrom) {
            const std::string line = traceLine(frame, ErrorBoxes());
            std::fputs(line.c_str(), trace);
            std::fputc('\n', trace);
        }
        if (auto it = options.shots.find(frame); it != options.shots.end()) {
            const headless::Frame& f = headless::LastPresentedFrame();
            for (const std::string& path : it->second)
                if (int why = 0; !WritePicture(path, f.width, f.height, f.rgb, &why)) {
                    std::fprintf(stderr, "%s: cannot write %s: %s\n", name, path.c_str(),
                                 why ? os::OutputErrorText(why).c_str() : "no picture");
                    failed = true;
                }
        }
        if (frame == options.frames) os::PostMessage(os::WM_CLOSE, 0, 0);
    });

    if (!options.soundPath.empty()) headless::CaptureSound(true);
    const int status = options.frames == 0
                           ? 0
                           : WinMain(*options.program->hooks, nullptr, nullptr, nullptr,
                                     os::SW_SHOWNORMAL);
    if (trace && !traceFile.Commit(&error)) {
        std::fprintf(stderr, "%s: writing the trace to %s failed: %s\n", name,
                     options.tracePath.c_str(), os::OutputErrorText(error).c_str());
        failed = true;
    }
    if (!options.soundPath.empty() &&
        !WriteSound(options.soundPath, headless::CapturedSound(), &error)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", name, options.soundPath.c_str(),
                     os::OutputErrorText(error).c_str());
        failed = true;
    }
    // Frames the run never reached (past --frames, or after Esc ended it) give no picture.
    const uint64_t last = headless::PresentCount();
    for (const auto& [frame, paths] : options.shots)
        if (frame > last)
            for (const std::string& path : paths)
                std::fprintf(stderr,
                             "%s: warning: --shot %llu:%s is past the last frame "
                             "(%llu); no picture written\n",
                             name, static_cast<unsigned long long>(frame), path.c_str(),
                             static_cast<unsigned long long>(last));
    return failed ? 1 : status;
}
