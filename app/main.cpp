// The game in its window.
#include "el_system.h"

int main(int, char**) {
    return WinMain(nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
}
