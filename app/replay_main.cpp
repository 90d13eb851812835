// The game run headless: no window, no sound device, the virtual clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "el_system.h"
#include "headless.h"

int main(int argc, char** argv) {
    long frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: milterra-replay [--frames N]\n");
            return 2;
        }
    }
    headless::SetPresentHook([frames] {
        if (static_cast<long>(headless::PresentCount()) == frames) os::PostMessage(os::WM_CLOSE, 0, 0);
    });
    return WinMain(nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
}
