// Rotation and zoom: a tiled floor in perspective that turns (the zoom growing row by row, the
// tint brightening from the far rows to the near ones), sprites turning and zooming, and a
// turning wallpaper of tiles.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int tiles = 0, sky = 0, knight = 0, ship = 0, floorTile = 0;
    float seconds = 0;
} state;

void Enter(int) {
    if (!state.tiles) state.tiles = elDraw::LoadObject("showcase\\floor_tiles.bmp", 1);
    if (!state.sky) state.sky = elDraw::LoadObject("showcase\\sky_tile.bmp", 1);
    if (!state.knight) state.knight = elDraw::LoadObject("showcase\\mirror_knight.bmp", 1);
    if (!state.ship) state.ship = elDraw::LoadObject("showcase\\ship.bmp", 1);
    if (!state.floorTile) state.floorTile = elDraw::LoadObject("showcase\\floor.bmp", 1);
    state.seconds = 0;
}

int Angle() {
    return static_cast<int>(state.seconds * 30.0f) % 360;
}

// The floor below the horizon at row 200: one call per band of 16 rows, each clipped to its
// band, so that all share one rotation and one row-by-row zoom while the tint changes by band.
void PerspectiveFloor() {
    constexpr int kHorizon = 200, kBand = 16;
    elDraw::DrawTiled(-20.0f, 0.0f, state.sky, 0, 0, 256, 128);
    const os::Rect normal = elDraw::draw.clipRect;
    for (int top = kHorizon; top < 600; top += kBand) {
        const float near = static_cast<float>(top - kHorizon) / (600 - kHorizon);
        const float light = 0.25f + 0.85f * near;
        elDraw::SetClip(0, top, 800, top + kBand);
        elDraw::RotateZoomTint(0, kHorizon, 800, 600, Angle(), 0.02f, 0.006f, 0.02f, 0.006f, light,
                               light, 0.45f + 0.6f * near, state.tiles, 0, 0, 256, 256);
    }
    elDraw::SetClip(normal.left, normal.top, normal.right, normal.bottom);
}

void Frame(int variant) {
    state.seconds += elSystem::frameTime;
    if (variant == 0) {
        PerspectiveFloor();
        return;
    }
    const float zoom = 1.25f + 0.75f * std::sin(state.seconds * 1.5f);
    if (variant == 1) {
        for (int y = 0; y < 600; y += 64)
            for (int x = 0; x < 800; x += 64)
                elDraw::DrawObjectOpaque(x, y, state.floorTile, 0, 0, 64, 64);
        elDraw::Rotate(120, 200, 280, 360, Angle() * 2, state.knight, 0, 0, 64, 64);
        elDraw::RotateZoom(420, 150, 720, 450, 360 - Angle(), zoom, state.ship, 0, 0, 96, 40);
        elDraw::Print(150, 380, "Rotate");
        elDraw::Print(520, 460, "RotateZoom");
        return;
    }
    if (variant == 2)
        elDraw::RotateTile(0, 0, 800, 600, Angle(), state.tiles, 0, 0, 256, 256);
    else
        elDraw::RotateZoomTile(0, 0, 800, 600, Angle(), zoom, state.tiles, 0, 0, 256, 256);
}

void Status(int variant, char* line) {
    const char* what[] = {
        "RotateZoomTint: zoom grows by row, tint by band (a floor in perspective)",
        "Rotate and RotateZoom of sprites, black left transparent",
        "RotateTile: the tile repeated endlessly, mirrored about the centre",
        "RotateZoomTile: the same, zoomed"};
    std::snprintf(line, 120, "%s, %d degrees", what[variant], Angle());
}

}  // namespace

extern const ShowcaseScene floorScene{
    "floor",
    "回転と拡大縮小",
    "Rotation and zoom: a floor in perspective, sprites, tiles",
    4,
    Enter,
    Frame,
    nullptr,
    Status,
    [] { state = {}; },
};
