// What every benchmark of the engine does first: enter the program's own folder (where the
// pictures and world files lie) and open the engine's 800 x 600 window, on whichever backend the
// benchmark links.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/system/el_system.h"
#include "platform/system.h"
#include "platform/window.h"

namespace bench {

inline void EnterProgramFolder() {
    std::string exe = os::GetModuleFileName();
    for (char& c : exe)
        if (c == '\\') c = '/';
    if (::chdir(exe.substr(0, exe.rfind('/')).c_str()) != 0) std::abort();
}

// The engine started afresh with its window made; false when the window could not be made.
inline bool OpenEngineWindow() {
    elSystem::Init();
    os::WindowClass cls;
    cls.proc = WndProc;
    cls.name = "DEFAULT";
    os::RegisterClass(cls);
    return os::CreateWindow(0, "DEFAULT", "bench", os::WS_CAPTION, 0, 0, 806, 625);
}

}  // namespace bench
