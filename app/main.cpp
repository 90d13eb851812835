// The game in its window.
#include "game/world/game_screen.h"

int main(int, char**) {
    return WinMain(milterraGame, nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
}
