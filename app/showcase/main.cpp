// The engine's showcase in its window.
#include "app/showcase/showcase.h"

int main(int, char**) {
    return WinMain(showcaseProgram, nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
}
