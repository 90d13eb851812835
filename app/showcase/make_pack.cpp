// Builds the showcase's picture pack: the engine's own Convert, run headless on a 32-bit display
// (run it with MILTERRA_DEPTH=32), turns the pictures in showcase\pack\ beside the program into
// showcase\showcase.pak. Exits with 1 when the engine reported an error.
#include <cstdio>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/headless/headless.h"

namespace {

void Build() {
    elDraw::Screen(64, 64, 1);
    elDraw::Convert("showcase\\showcase.pak", "showcase\\pack", 1);
    elSystem::End();
}

}  // namespace

int main() {
    WinMain({"ミルテラ 見本パック", Build, nullptr}, nullptr, nullptr, nullptr, os::SW_HIDE);
    for (const auto& box : headless::MessageBoxes())
        if (box.captionUtf8 == "エラー発生") return 1;
    return 0;
}
