// The game in its window.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/world/game_screen.h"

namespace {

// The window's settings: each option stands for its environment variable, which the platform
// reads when it makes the window (an option given wins over the variable).
const char kUsage[] =
    "usage: milterra [--scale N|auto] [--no-pad-keys]\n"
    "  --scale N|auto   window scale 1 to 16 (MILTERRA_SCALE); auto: the largest that fits the\n"
    "                   desktop; cut to what fits the screen; default 1 (800 x 600)\n"
    "  --no-pad-keys    a game controller does not act as the keys (MILTERRA_PAD_KEYS=off);\n"
    "                   by default its d-pad and left stick are the arrows, south C, east or\n"
    "                   west V, a shoulder or trigger B, Back + Start Esc\n"
    "  --help           this text\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--scale") == 0) {
            if (i + 1 >= argc) {
                std::fputs("milterra: --scale needs N or auto\n", stderr);
                std::fputs(kUsage, stderr);
                return 2;
            }
            ::setenv("MILTERRA_SCALE", argv[++i], 1);
        } else if (std::strncmp(argv[i], "--scale=", 8) == 0) {
            ::setenv("MILTERRA_SCALE", argv[i] + 8, 1);
        } else if (std::strcmp(argv[i], "--no-pad-keys") == 0) {
            ::setenv("MILTERRA_PAD_KEYS", "off", 1);
        }
    }
    return WinMain(milterraGame, nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
}
