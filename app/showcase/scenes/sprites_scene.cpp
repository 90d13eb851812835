// Sprite objects, clipped keyed and opaque draws, and text: a ring of balls circles over a checked
// floor and out past the screen's edges.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr int kSize = 64;
struct State {
    int sprite = 0, floorTile = 0;
    float angle = 0;
} state;

void Enter(int) {
    if (!state.sprite) state.sprite = elDraw::LoadObject("showcase\\ball.bmp", 1);
    if (!state.floorTile) state.floorTile = elDraw::LoadObject("showcase\\floor.bmp", 1);
    elDraw::SetObjectColorKey(state.sprite, 0x000000);
}

void Frame(int variant) {
    for (int y = 0; y < 600; y += kSize)
        for (int x = 0; x < 800; x += kSize)
            elDraw::DrawObjectOpaque(x, y, state.floorTile, 0, 0, kSize, kSize);
    state.angle += elSystem::frameTime;
    for (int i = 0; i < 8; ++i) {
        const float a = state.angle + static_cast<float>(i) * 0.785398f;
        const int x = 368 + static_cast<int>(std::cos(a) * 420.0f);
        const int y = 268 + static_cast<int>(std::sin(a) * 300.0f);
        if (variant == 0)
            elDraw::DrawObject(x, y, state.sprite, 0, 0, kSize, kSize);
        else
            elDraw::DrawObjectOpaque(x, y, state.sprite, 0, 0, kSize, kSize);
    }
    elDraw::SetFont(1, 24, 0, 1, 0, 0);
    elDraw::SetTextColor(0xFFFFFF, 0, 1);
    elDraw::PutText(260, 280, "スプライトと文字 Sprites");
    elDraw::ReleaseFont();
}

void Status(int variant, char* line) {
    std::snprintf(line, 120, "%s draws, clipped at every edge",
                  variant == 0 ? "colour-keyed" : "opaque");
}

}  // namespace

extern const ShowcaseScene spritesScene{
    "sprites",
    "スプライトの描画と文字",
    "Sprite objects, keyed and opaque draws, text",
    2,
    Enter,
    Frame,
    nullptr,
    Status,
    [] { state = {}; },
};
