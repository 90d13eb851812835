// milterra-replay: the game, or the engine's showcase, through the headless runner.
#include "app/replay/runner.h"
#include "app/replay/trace_writer.h"
#include "app/showcase/showcase.h"
#include "app/showcase/showcase_trace.h"
#include "game/world/game_screen.h"

int main(int argc, char** argv) {
    const RunnerProgram programs[] = {
        {"game", "the game", &milterraGame, TraceLine},
        {"showcase", "the engine's showcase", &showcaseProgram, ShowcaseTraceLine},
    };
    return RunHeadless(argc, argv, "milterra-replay", programs, 2);
}
