// The game in its window. Its settings are environment variables, which the platform and the
// launcher read; each option on the command line sets one of them for this run (an option given
// wins over the variable).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/session_recording.h"
#include "game/world/game_screen.h"

namespace {

struct Setting {
    const char* option;    // "--record"
    const char* argument;  // what the option takes, as the usage shows it; null for a switch
    const char* needs;     // what a missing argument is called
    const char* variable;  // the environment variable it sets
    const char* value;     // a switch's value for the variable
    const char* meaning;   // lines of the usage, each ending in '\n'
};
constexpr Setting kSettings[] = {
    {"--scale", "N|auto", "N or auto", "MILTERRA_SCALE", nullptr,
     "window scale 1 to 16; auto: the largest that fits the desktop;\n"
     "      cut to what fits the screen; default 1 (800 x 600)\n"},
    {"--no-pad-keys", nullptr, nullptr, "MILTERRA_PAD_KEYS", "off",
     "a game controller does not act as the keys; by default its d-pad and\n"
     "      left stick are the arrows, south C, east or west V, a shoulder or trigger B,\n"
     "      Back + Start Esc\n"},
    {"--record", "FILE", "a file", "MILTERRA_RECORD", nullptr,
     "record the session into FILE (its keys and seed);\n"
     "      milterra-replay --input FILE plays it again\n"},
};

// Settings that are environment variables only.
struct Variable {
    const char* name;
    const char* meaning;
};
constexpr Variable kVariables[] = {
    {"MILTERRA_DEPTH=32", "a 32-bit display instead of the 16-bit one"},
    {"MILTERRA_PRESENT=surface|texture", "how frames reach the window (chosen at start if unset)"},
    {"MILTERRA_SOUNDFONT=FILE", "the General MIDI SoundFont for MIDI pieces"},
};

int Usage(FILE* to, int status) {
    std::fputs("usage: milterra [OPTION]...\n", to);
    for (const Setting& s : kSettings) {
        const std::string option =
            std::string(s.option) + (s.argument ? std::string(" ") + s.argument : "");
        std::fprintf(to, "  %s (%s=%s)\n      %s", option.c_str(), s.variable,
                     s.argument ? s.argument : s.value, s.meaning);
    }
    std::fputs("  --help (-h) this text\nEnvironment:\n", to);
    for (const Variable& v : kVariables) std::fprintf(to, "  %-34s %s\n", v.name, v.meaning);
    std::fputs(
        "Keys: arrows move, B runs, C swings, V calls the damenzu back, Esc ends the game;\n"
        "F12 saves a screenshot into the pictures folder.\n",
        to);
    return status;
}

// Sets the variables the command line names; the status to exit with when it asks for no game.
std::optional<int> Parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(stdout, 0);
        const Setting* setting = nullptr;
        std::optional<std::string> given;  // from OPTION=VALUE
        for (const Setting& s : kSettings) {
            const std::string option = s.option;
            if (arg == option) setting = &s;
            if (s.argument && arg.rfind(option + "=", 0) == 0) {
                setting = &s;
                given = arg.substr(option.size() + 1);
            }
        }
        if (!setting) {
            std::fprintf(stderr, "milterra: unknown option %s\n", argv[i]);
            return Usage(stderr, 2);
        }
        if (!setting->argument) {
            ::setenv(setting->variable, setting->value, 1);
            continue;
        }
        if (!given && i + 1 >= argc) {
            std::fprintf(stderr, "milterra: %s needs %s\n", setting->option, setting->needs);
            return Usage(stderr, 2);
        }
        ::setenv(setting->variable, given ? given->c_str() : argv[++i], 1);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = Parse(argc, argv)) return *status;
    if (const char* record = std::getenv("MILTERRA_RECORD"); record && *record)
        RecordSession(record);
    const int status = WinMain(milterraGame, nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
    return EndRecording() ? status : 1;
}
