// The engine started on the headless backend for a fuzz target, on a small display so that every
// input runs quickly.
#pragma once
#include <cstdlib>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace fuzz {

// Starts the engine with a width x height display in a window that holds it (aborts when it
// cannot) and returns the program's folder as a Unix path ending in '/', where the engine looks
// for the files a target writes.
inline std::string StartEngine(int width, int height) {
    headless::Reset();
    elSystem::Init();
    os::WindowClass cls;
    cls.proc = WndProc;
    cls.name = "DEFAULT";
    os::RegisterClass(cls);
    elSystem::systemState.fullScreen = 0;
    if (!os::CreateWindow(0, "DEFAULT", "fuzz", os::WS_CAPTION | os::WS_SYSMENU, 0, 0, width + 6,
                          height + 25))
        std::abort();
    os::ShowWindow(os::SW_SHOWNORMAL);
    if (elDraw::Screen(width, height, 1) != 1) std::abort();
    std::string folder = elDraw::ProgramFolder();
    for (char& c : folder)
        if (c == '\\') c = '/';
    return folder;
}

}  // namespace fuzz
