// A ripple: a pond drawn as a rippled height field seen at a slant, its rings rising and
// falling.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int pond = 0;
    float seconds = 0;
} state;

void Enter(int) {
    if (!state.pond) state.pond = elDraw::LoadObject("showcase\\pond.bmp", 1);
    state.seconds = 0;
}

int Height() {
    return static_cast<int>(40.0f * std::sin(state.seconds * 3.0f));
}

void Frame(int variant) {
    state.seconds += elSystem::frameTime;
    if (variant == 0)
        elDraw::DrawRipple(130, 130, Height(), 14, 1, 1.0f, 0.5f, state.pond, 0, 0, 400, 280);
    else
        elDraw::DrawRipple(130, 130, Height(), 14, 2, 1.0f, 0.5f, state.pond, 0, 0, 400, 280);
}

void Status(int variant, char* line) {
    std::snprintf(line, 120, "DrawRipple: height %d, frequency 14, scale 1, slant 0.5, step %d",
                  Height(), variant + 1);
}

}  // namespace

extern const ShowcaseScene rippleScene{
    "ripple", "波紋", "A ripple over a pond", 2, Enter, Frame, nullptr, Status, [] { state = {}; },
};
