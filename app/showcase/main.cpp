// The engine's showcase in its window. Its arguments are the engine's command line.
#include <string>

#include "app/showcase/showcase.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    std::string line = os::CommandLineOf(argc, argv);
    return WinMain(showcaseProgram, nullptr, nullptr, line.data(), os::SW_SHOWNORMAL);
}
