// A heat haze: back-buffer pixels moved up by a scrolling map of red, over the road or over
// the whole picture.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int desert = 0, heat = 0;
    float seconds = 0;
} state;

void Enter(int) {
    if (!state.desert) state.desert = elDraw::LoadObject("showcase\\desert.bmp", 1);
    if (!state.heat) state.heat = elDraw::LoadObject("showcase\\heat_map.bmp", 1);
    state.seconds = 0;
}

float Level(int variant) {
    const float base = variant == 1 ? 0.45f : 0.32f;
    return base + 0.04f * std::sin(state.seconds * 2.0f);
}

void Frame(int variant) {
    state.seconds += elSystem::frameTime;
    elDraw::DrawObjectOpaque(0, 0, state.desert, 0, 0, 800, 600);
    const int scroll = static_cast<int>(state.seconds * 90.0f) % 300;
    if (variant == 2)
        elDraw::DrawDisplace(0, 0, Level(variant), state.heat, 0, 0, 800, 600);
    else
        elDraw::DrawDisplace(0, 280, Level(variant), state.heat, 0, scroll, 800, scroll + 300);
}

void Status(int variant, char* line) {
    const int k = static_cast<int>(31.0f - Level(variant) * 31.0f);
    std::snprintf(line, 120,
                  "DrawDisplace level %.2f: red above %d moves a pixel up that many rows",
                  Level(variant), k);
}

}  // namespace

extern const ShowcaseScene hazeScene{
    "haze",  "陽炎", "A heat haze over a picture", 3, Enter, Frame,
    nullptr, Status, [] { state = {}; },
};
