// Waves: a banner waving over a scrolling sky, a band of water waving and scrolling, rows that
// scroll while they wave, and an alternating wave that shakes the banner apart.
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int flag = 0, sky = 0, water = 0;
} state;

void Enter(int) {
    if (!state.flag) state.flag = elDraw::LoadObject("showcase\\wave_flag.bmp", 1);
    if (!state.sky) state.sky = elDraw::LoadObject("showcase\\sky_tile.bmp", 1);
    if (!state.water) state.water = elDraw::LoadObject("showcase\\water_tile.bmp", 1);
    elDraw::draw.lineEffects = elDraw::LineEffectState{0, 1, 0, 0, 0, 0, 0, 0, 0};
}

void Frame(int variant) {
    elDraw::DrawTiled(-40.0f, 0.0f, state.sky, 0, 0, 256, 128);
    switch (variant) {
        case 0:
            elDraw::DrawWave(280, 200, 10, 0, 240.0f, state.flag, 0, 0, 240, 150, 0);
            break;
        case 1:
            elDraw::DrawWave(280, 120, 6, 3, 150.0f, state.flag, 0, 0, 240, 150, 0);
            elDraw::DrawWaveBand(330, 600, 8, 1, 200.0f, 24.0f, state.water, 0, 0, 64, 32);
            break;
        case 2:
            elDraw::DrawWaveScroll(280, 200, 12, 1, 200.0f, 40.0f, state.flag, 0, 0, 240, 150);
            break;
        default:
            elDraw::DrawWave(280, 200, 14, 0, 360.0f, state.flag, 0, 0, 240, 150, 1);
            break;
    }
}

void Status(int variant, char* line) {
    const char* what[] = {"DrawWave: each row shifted by a cosine of its row and the phase",
                          "DrawWaveBand: tiled water rows, waving and scrolling",
                          "DrawWaveScroll: the rows scroll upward while they wave",
                          "DrawWave, alternate: neighbouring rows move opposite ways"};
    std::snprintf(line, 120, "%s", what[variant]);
}

}  // namespace

extern const ShowcaseScene wavesScene{
    "waves",
    "波打つ旗と波の帯",
    "Waves: a waving banner, a wave band, scrolling rows",
    4,
    Enter,
    Frame,
    nullptr,
    Status,
    [] { state = {}; },
};
