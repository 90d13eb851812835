// Clip-rectangle wipes: the scene before this one in the list, over a picture of the desert,
// closed and opened again by one pattern after the other (Up and Down choose the pattern), with
// a pause at each end.
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

extern const ShowcaseScene wipesScene;

namespace {

constexpr int kPauseFrames = 30;
struct State {
    int direction = 1, pause = 0, backdrop = 0;
} state;

const ShowcaseScene* Previous() {
    for (int i = 0; i < showcaseSceneCount; ++i)
        if (showcaseScenes[i] == &wipesScene)
            return showcaseScenes[(i + showcaseSceneCount - 1) % showcaseSceneCount];
    return nullptr;
}

void Enter(int variant) {
    if (!state.backdrop) state.backdrop = elDraw::LoadObject("showcase\\desert.bmp", 1);
    const ShowcaseScene* previous = Previous();
    if (previous && previous != &wipesScene && previous->enter) previous->enter(0);
    // Each pattern starts from the whole picture: the wipe (or the closed picture) the previous
    // pattern left ends here.
    if (elDraw::draw.wipeState != 0) {
        elDraw::draw.clipRect = elDraw::draw.savedClipRect;
        elDraw::draw.wipeState = 0;
    }
    state.direction = 1;
    state.pause = 0;
    elDraw::StartWipe(state.direction, variant + 1, 300.0f, 40);
}

void Frame(int variant) {
    if (!elDraw::StepWipe() && ++state.pause >= kPauseFrames) {
        state.pause = 0;
        state.direction = !state.direction;
        elDraw::StartWipe(state.direction, variant + 1, 300.0f, 40);
    }
    elDraw::DrawObjectOpaque(0, 0, state.backdrop, 0, 0, 800, 600);
    const ShowcaseScene* previous = Previous();
    if (previous && previous != &wipesScene) previous->frame(0);
}

void Status(int variant, char* line) {
    const char* how[] = {"the top edge",   "the bottom edge",      "the left edge",
                         "the right edge", "top and bottom edges", "left and right edges",
                         "all four edges", "a vertical slit",      "a horizontal slit"};
    std::snprintf(line, 120, "pattern %d (%s): %s", variant + 1, how[variant],
                  state.direction ? "closing" : "opening");
}

}  // namespace

extern const ShowcaseScene wipesScene{
    "wipes",
    "クリップ矩形のワイプ",
    "Clip wipes: each pattern closing and opening the scene before",
    9,
    Enter,
    Frame,
    nullptr,
    Status,
    [] { state = {}; },
};
