// Smears: a ship trailing a streak of its own colours to the screen's edge, a streak ahead of
// it, and the ship's widest row streaked down to the bottom or up to the top.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int ship = 0, sky = 0;
    float seconds = 0;
} state;

void Enter(int) {
    if (!state.ship) state.ship = elDraw::LoadObject("showcase\\ship.bmp", 1);
    if (!state.sky) state.sky = elDraw::LoadObject("showcase\\sky_tile.bmp", 1);
    state.seconds = 0;
}

void Frame(int variant) {
    state.seconds += elSystem::frameTime;
    elDraw::DrawTiled(-60.0f, 0.0f, state.sky, 0, 0, 256, 128);
    const int sweep = static_cast<int>(state.seconds * 160.0f) % 700;
    switch (variant) {
        case 0:  // the columns left of column 12 repeat it, and the rows are streaked to x = 0;
                 // rows 9 … 31 are the hull's at that column, so no row streaks black
            elDraw::DrawSmear(50 + sweep, 289, 1, 12, state.ship, 0, 9, 96, 32);
            break;
        case 1:  // from column 70 on, the picture repeats column 70 to the right edge
            elDraw::DrawSmear(650 - sweep, 289, 0, 70, state.ship, 0, 9, 96, 32);
            break;
        case 2:  // the rows below row 10 of the drawn part (the hull's widest) repeat it; the
                 // columns 0 … 85 are all hull there, so the streak has no black gaps
            elDraw::DrawSmear(357, 40 + sweep / 2, 2, 10, state.ship, 0, 9, 86, 32);
            break;
        default:  // the rows above it repeat it, up to the top of the screen
            elDraw::DrawSmear(357, 540 - sweep / 2, 3, 10, state.ship, 0, 9, 86, 32);
            break;
    }
}

void Status(int variant, char* line) {
    const char* what[] = {"direction 1: a streak to the left edge", "direction 0: to the right",
                          "direction 2: down to the bottom", "direction 3: up to the top"};
    std::snprintf(line, 120, "DrawSmear, %s", what[variant]);
}

}  // namespace

extern const ShowcaseScene smearScene{
    "smear", "流し描き",         "Smears: streaks to the screen's edges", 4, Enter, Frame, nullptr,
    Status,  [] { state = {}; },
};
