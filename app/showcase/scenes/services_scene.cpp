// System services. Variant 0: the date and time, the command line, the machine's figures and an
// integer file (Enter counts up the number kept in it). 1: Choice among Enter, Space and both
// mouse buttons. 2: KeyCount of Space releases. 3: diverted input (Enter diverts; keys and the
// left button then go to the diversion variables, Esc included, until Enter again).
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr const char* kRunsFile = "showcase_runs.txt";
struct State {
    int lastChoice = 0, choices = 0, runsKept = -1;
    bool divertArmed = false;
} state;

const char* CodeName(int code) {
    switch (code) {
        case 0:
            return "-";
        case 1:
            return "left button";
        case 2:
            return "right button";
        case os::VK_RETURN:
            return "Enter";
        case os::VK_SPACE:
            return "Space";
        default:
            return "?";
    }
}

void Enter(int variant) {
    state.lastChoice = state.choices = 0;
    if (variant == 2) elSystem::CountKey(os::VK_SPACE);
}

void Machine() {
    int year, month, day, hour, minute, second;
    char weekday[3];
    elSystem::GetDate(&year, &month, &day, weekday);
    elSystem::GetTime(&hour, &minute, &second);
    char data[300];
    elSystem::DataFolder(data, sizeof data);
    elDraw::Print(40, 100, "%d年%d月%d日（%s） %02d:%02d:%02d", year, month, day, weekday, hour,
                  minute, second);
    elDraw::Print(40, 130, "command line: \"%s\"", elSystem::CommandLine());
    elDraw::Print(40, 150, "windowed: %d   version: %d", elSystem::IsWindowed(),
                  elSystem::WindowsVersion());
    elDraw::Print(40, 170, "disk free: %u MiB (at most 4 GiB)   memory: %u MiB",
                  elSystem::DiskFree('C') >> 20, elSystem::FreeMemory() >> 20);
    elDraw::Print(40, 190, "data folder: %s", data);
    if (state.runsKept >= 0) elDraw::Print(40, 220, "%s holds %d", kRunsFile, state.runsKept);
    showcase.readout[0] = year;
    showcase.readout[1] = month;
    showcase.readout[2] = day;
    showcase.readout[3] = hour * 10000 + minute * 100 + second;
}

void Frame(int variant) {
    switch (variant) {
        case 0:
            Machine();
            break;
        case 1:
            if (const int c = elSystem::Choice(os::VK_RETURN, os::VK_SPACE, 1, 2, 0)) {
                state.lastChoice = c;
                ++state.choices;
            }
            elDraw::Print(40, 100, "Choice(Enter, Space, left, right): %s, %d chosen",
                          CodeName(state.lastChoice), state.choices);
            showcase.readout[0] = state.lastChoice;
            showcase.readout[1] = state.choices;
            break;
        case 2:
            elDraw::Print(40, 100, "Space released %d times", elSystem::KeyCount());
            showcase.readout[0] = elSystem::KeyCount();
            break;
        default:
            if (elSystem::systemState.inputDiverted) {
                if (elSystem::systemState.divertedKey != os::VK_RETURN) state.divertArmed = true;
                if (state.divertArmed && elSystem::systemState.divertedKey == os::VK_RETURN)
                    elSystem::EndDivert();
            }
            elDraw::Print(40, 100, "diverted %d: key 0x%02X, left button %d",
                          elSystem::systemState.inputDiverted, elSystem::systemState.divertedKey,
                          elSystem::systemState.divertedLeftButton);
            showcase.readout[0] = elSystem::systemState.inputDiverted;
            showcase.readout[1] = elSystem::systemState.divertedKey;
            showcase.readout[2] = elSystem::systemState.divertedLeftButton;
            break;
    }
}

void Run(int variant) {
    if (variant == 0) {
        state.runsKept = elSystem::ReadNumber(kRunsFile) + 1;
        elSystem::WriteNumber(kRunsFile, state.runsKept);
    } else if (variant == 3 && !elSystem::systemState.inputDiverted) {
        state.divertArmed = false;
        elSystem::DivertInput();
    }
}

void Status(int variant, char* line) {
    static const char* const kHelp[4] = {
        "Enter: count up the number in the data folder",
        "press and let go of Enter, Space or a mouse button", "press and let go of Space",
        "Enter diverts input; then Enter again ends it (Esc does not quit meanwhile)"};
    std::snprintf(line, 120, "%s", kHelp[variant & 3]);
}

}  // namespace

extern const ShowcaseScene servicesScene{
    "services",
    "システムサービス",
    "System services: date, choice, key count, diversion",
    4,
    Enter,
    Frame,
    Run,
    Status,
    [] { state = {}; },
};
