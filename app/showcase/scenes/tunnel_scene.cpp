// A tunnel from the polar map: a brick texture drawn through the map, turning and moving along
// the depth; the variants make the map from other distance and depth formulas.
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int bricks = 0, du = 0, dv = 0;
} state;

struct Shape {
    int motion, distance, depth;
    const char* name;
};
constexpr Shape kShapes[] = {
    {0, 0, 0, "a round tunnel (distance sqrt(dx^2 + dy^2))"},
    {0, 1, 0, "a square tunnel (distance max(|dx|, |dy|))"},
    {0, 2, 0, "a diamond tunnel (distance (|dx| + |dy|) / 2)"},
    {0, 5, 1, "a floor and a ceiling (depth by the row)"},
};

void Enter(int variant) {
    if (!state.bricks) state.bricks = elDraw::LoadObject("showcase\\tunnel_bricks.bmp", 1);
    const Shape& s = kShapes[variant];
    elDraw::MakePolarMap(256, 256, 640, 480, -1, -1, -1, s.motion, s.distance, s.depth);
    state.du = state.dv = 0;
}

void Frame(int) {
    state.du += 1;
    state.dv += 3;
    elDraw::DrawPolarMap(80, 60, state.du, state.dv, state.bricks);
}

void Status(int variant, char* line) {
    std::snprintf(line, 120, "DrawPolarMap: %s", kShapes[variant].name);
}

}  // namespace

extern const ShowcaseScene tunnelScene{
    "tunnel", "極座標のトンネル", "A tunnel from the polar map", 4, Enter, Frame, nullptr,
    Status,   [] { state = {}; },
};
