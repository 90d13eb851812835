// Row effects over a whole picture: every step-th row repeated (a vertical block effect that
// grows and shrinks), scan lines with even or random gaps, and rows jittering sideways.
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int desert = 0;
    float seconds = 0;
} state;

// 1 … 16 and back, once every four seconds.
int BlockStep() {
    const int t = static_cast<int>(state.seconds * 8.0f) % 32;
    return 1 + (t < 16 ? t : 31 - t);
}

void Enter(int) {
    if (!state.desert) state.desert = elDraw::LoadObject("showcase\\desert.bmp", 1);
    state.seconds = 0;
}

void Frame(int variant) {
    state.seconds += elSystem::frameTime;
    switch (variant) {
        case 0:
            elDraw::DrawRowRepeat(0, 0, BlockStep(), state.desert, 0, 0, 800, 600);
            break;
        case 1:
            elDraw::DrawScanlines(0, 0, 2, state.desert, 0, 0, 800, 600);
            break;
        case 2:
            elDraw::DrawScanlines(0, 0, -4, state.desert, 0, 0, 800, 600);
            break;
        default: {
            const int t = static_cast<int>(state.seconds * 2.0f) % 4;
            elDraw::DrawJitter(0, 0, t == 0 ? 0 : 2 * t, state.desert, 0, 0, 800, 600);
            break;
        }
    }
}

void Status(int variant, char* line) {
    switch (variant) {
        case 0:
            std::snprintf(line, 120, "DrawRowRepeat: every %d. row drawn %d times", BlockStep(),
                          BlockStep());
            break;
        case 1:
            std::snprintf(line, 120,
                          "DrawScanlines step 2: rows 2, 4, 6, ... (the first is left out)");
            break;
        case 2:
            std::snprintf(line, 120, "DrawScanlines step -4: random gaps of 1 to 4 rows");
            break;
        default:
            std::snprintf(line, 120, "DrawJitter: each row moved by a random amount");
            break;
    }
}

}  // namespace

extern const ShowcaseScene rowsScene{
    "rows",
    "行の繰り返し・走査線・揺れ",
    "Rows: repetition, scan lines and jitter",
    4,
    Enter,
    Frame,
    nullptr,
    Status,
    [] { state = {}; },
};
