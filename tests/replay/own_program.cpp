// A program of its own on the engine, played by the headless runner as any program's tests
// would: a square that moves one pixel a frame, and Space fades out into scene 2, a blue screen.
#include "app/replay/runner.h"
#include "engine/draw/el_draw.h"

namespace {

int x = 0;

void Init() {
    elDraw::Screen(800, 600, 1);
    elSystem::SetFrameRate(60);
    elSystem::scene = 1;
    elSystem::systemState.nextScene = 2;
}

void Square() {
    elDraw::Clear();
    elDraw::FillRectColor(x, 100, x + 50, 150, elDraw::Color(255, 200, 0));
    ++x;
    KeyState space = 0;
    elSystem::GetKey(os::VK_SPACE, &space);
    if (space == 1) elDraw::FadeOut();
    elDraw::Refresh();
}

void Blue(int) {
    elDraw::FillRectColor(0, 0, 800, 600, elDraw::Color(0, 0, 255));
    elDraw::Refresh();
}

const GameHooks kProgram{"runner test", Init, Square, Blue};

}  // namespace

int main(int argc, char** argv) {
    const RunnerProgram programs[] = {{"square", "the square", &kProgram}};
    return RunHeadless(argc, argv, "own-program", programs, 1);
}
