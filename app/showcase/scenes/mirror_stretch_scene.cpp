// Mirrored and stretched sprites: the four mirror types of one sprite, and sprites stretched
// to a pulsing size, colour-keyed and opaque, by the blitter or through GDI and the Buffer
// sprite.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int knight = 0, ship = 0, floorTile = 0;
    float seconds = 0;
} state;

void Enter(int) {
    if (!state.knight) state.knight = elDraw::LoadObject("showcase\\mirror_knight.bmp", 1);
    if (!state.ship) state.ship = elDraw::LoadObject("showcase\\ship.bmp", 1);
    if (!state.floorTile) state.floorTile = elDraw::LoadObject("showcase\\floor.bmp", 1);
    state.seconds = 0;
}

void Frame(int variant) {
    state.seconds += elSystem::frameTime;
    for (int y = 0; y < 600; y += 64)
        for (int x = 0; x < 800; x += 64)
            elDraw::DrawObjectOpaque(x, y, state.floorTile, 0, 0, 64, 64);
    const char* names[] = {"type 0", "type 1: left-right", "type 2: upside down", "type 3: both"};
    for (int type = 0; type < 4; ++type) {
        elDraw::DrawMirror(70 + 180 * type, 90, type, state.knight, 0, 0, 64, 64);
        elDraw::Print(40 + 180 * type, 164, "%s", names[type]);
    }
    // The display stretches; the second variant takes the GDI path as a display that cannot.
    const int keep = elDraw::draw.stretchFlag;
    elDraw::draw.stretchFlag = variant == 0;
    const float pulse = 1.5f + std::sin(state.seconds * 2.0f);
    const int w = static_cast<int>(96 * pulse), h = static_cast<int>(40 * pulse);
    elDraw::DrawStretch(200 - w / 2, 300 - h / 2, state.ship, 0, 0, 96, 40, w, h);
    elDraw::DrawStretchOpaque(560 - w / 2, 300 - h / 2, state.ship, 0, 0, 96, 40, w, h);
    const int k = static_cast<int>(64 * (2.0f - pulse / 2));
    elDraw::DrawStretch(380 - k / 2, 470 - k / 2, state.knight, 0, 0, 64, 64, k, k);
    elDraw::draw.stretchFlag = keep;
    elDraw::Print(150, 380, "DrawStretch (keyed)");
    elDraw::Print(490, 380, "DrawStretchOpaque");
    elDraw::Print(330, 540, "DrawStretch, the other way");
}

void Status(int variant, char* line) {
    std::snprintf(line, 120, "stretched %s",
                  variant == 0 ? "by the blitter" : "by GDI onto the Buffer sprite, then drawn");
}

}  // namespace

extern const ShowcaseScene mirrorStretchScene{
    "mirror_stretch",
    "鏡像と伸縮",
    "Mirrored and stretched sprites",
    2,
    Enter,
    Frame,
    nullptr,
    Status,
    [] { state = {}; },
};
