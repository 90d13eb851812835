// Screen transitions: the thirteen patterns (the variant is the type) between a day and a night
// picture. Enter runs a fade-out (the Screen sprite, holding the other picture, is laid over the
// frame while the main loop runs only Refresh), Space a fade-in (the Screen sprite holds the old
// picture, the frame already shows the new one).
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr int kScreenSprite = 1;
struct State {
    int pictures[2] = {0, 0};  // day, night
    int shown = 0;
    bool fadingOut = false;
    KeyState space = 0;
} state;

void Enter(int) {
    if (!state.pictures[0]) state.pictures[0] = elDraw::LoadObject("showcase\\day.bmp", 2);
    if (!state.pictures[1]) state.pictures[1] = elDraw::LoadObject("showcase\\night.bmp", 2);
}

// The Screen sprite takes the picture `which`; the transition draws from it.
void Stage(int which, int type) {
    elDraw::DrawObjectOpaqueTo(kScreenSprite, 0, 0, state.pictures[which], 0, 0, 800, 600);
    elDraw::draw.transitionType = type;
    elDraw::draw.transitionSteps = 10;
}

void Frame(int variant) {
    if (state.fadingOut && elDraw::draw.fadeLevel == 0) {
        // The fade-out has ended: the other picture is now the scene's own.
        state.fadingOut = false;
        state.shown = 1 - state.shown;
        if (variant == 0) elDraw::FadeIn();  // the tile fade comes back out of the dark
    }
    elSystem::GetKey(os::VK_SPACE, &state.space);
    if (state.space == 1 && elDraw::draw.fadeLevel == 0) {
        Stage(state.shown, variant);
        state.shown = 1 - state.shown;
        elDraw::FadeIn();
    }
    elDraw::DrawObjectOpaque(0, 0, state.pictures[state.shown], 0, 0, 800, 600);
    showcase.readout[0] = elDraw::draw.transitionType;
    showcase.readout[1] = elDraw::draw.fadeLevel;
    showcase.readout[2] = state.shown;
}

void Run(int variant) {
    if (elDraw::draw.fadeLevel != 0) return;
    Stage(1 - state.shown, variant);
    state.fadingOut = true;
    elDraw::FadeOut();
}

void Status(int variant, char* line) {
    static const char* const kNames[13] = {
        "tile fade, 640 x 480", "lines",      "bands",       "jittered lines", "jittered bands",
        "slide down",           "slide up",   "slide right", "slide left",     "halves apart",
        "halves aside",         "wipe right", "wipe left"};
    std::snprintf(line, 120, "type %d (%s), N = 10: Enter fades out, Space fades in", variant,
                  kNames[variant]);
}

}  // namespace

extern const ShowcaseScene transitionsScene{
    "transitions", "画面切り替え効果", "Screen transitions, types 0-12", 13, Enter, Frame, Run,
    Status,        [] { state = {}; },
};
