// The display most benchmarks of the headless backend draw on, opened once per program: the
// backend afresh, the engine's window and its 800 x 600 display.
#pragma once
#include "bench/bench_window.h"
#include "engine/draw/el_draw.h"
#include "platform/headless/headless.h"

namespace bench {

inline void OpenHeadlessDisplay() {
    static bool open = false;
    if (open) return;
    open = true;
    headless::Reset();
    OpenEngineWindow();
    elDraw::Screen(800, 600, 1);
}

}  // namespace bench
