// A rolling drum: a label wound round a drum that turns, forward or backward, beside the flat
// label it is made from.
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int label = 0;
} state;

void Enter(int) {
    if (!state.label) state.label = elDraw::LoadObject("showcase\\drum_label.bmp", 1);
    elDraw::draw.lineEffects.rollPhase = 0;
}

void Frame(int variant) {
    elDraw::DrawObjectOpaque(120, 200, state.label, 0, 0, 160, 200);
    elDraw::DrawRoll(460, 200, variant == 0, 60.0f, state.label, 0, 0, 160, 200);
    elDraw::Print(120, 410, "flat label");
    elDraw::Print(460, 410, "DrawRoll");
}

void Status(int variant, char* line) {
    std::snprintf(line, 120, "the drum turns %s, 60 rows a second",
                  variant == 0 ? "forward" : "backward");
}

}  // namespace

extern const ShowcaseScene drumScene{
    "drum", "回る太鼓", "A rolling drum", 2, Enter, Frame, nullptr, Status, [] { state = {}; },
};
