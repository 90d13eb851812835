// Fills and the drawing context's primitives. Variant 0: lines of several widths turning about a
// point, rectangles with outlines of widths 1 to 7, a hatched star on an opaque and on a
// transparent background, a hollow one, and Bézier curves whose handles swing. Variant 1: the
// blitter fills, the half-transparent rectangle, inversion and single pixels.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

struct State {
    int tiles = 0, frames = 0;
    int probeR = 0, probeG = 0, probeB = 0;
} state;

// The display's pixel value for 0xRRGGBB (the fills take pixel values, on 16 or 32 bits).
uint32_t Pixel(uint32_t rgb) {
    const elDraw::PixelFormatDescription& f = elDraw::draw.pixelFormat;
    uint32_t v = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t byte = (rgb >> (16 - 8 * c)) & 255;
        v |= (byte * f.max[c] / 255) << f.shift[c];
    }
    return v;
}

void Floor() {
    for (int y = 0; y < 600; y += 64)
        for (int x = 0; x < 800; x += 64) elDraw::DrawObjectOpaque(x, y, state.tiles, 0, 0, 64, 64);
}

void Star(int cx, int cy, int r, float turn, os::Point out[10]) {
    for (int i = 0; i < 10; ++i) {
        const float a = turn + static_cast<float>(i) * 0.6283185f;
        const float d = static_cast<float>(i % 2 ? r * 2 / 5 : r);
        out[i] = os::Point{cx + static_cast<int>(std::cos(a) * d),
                           cy + static_cast<int>(std::sin(a) * d)};
    }
}

void Shapes() {
    Floor();
    elDraw::FillRectColor(20, 60, 380, 320, 0);
    const float turn = static_cast<float>(state.frames) * 0.01f;
    const int widths[] = {1, 2, 3, 5, 9};
    const uint32_t colours[] = {0xFFFFFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0x0080FF};  // COLORREF
    for (int i = 0; i < 5; ++i) {
        const float a = turn + static_cast<float>(i) * 0.35f;
        const uint32_t colour = colours[i];
        elDraw::Line(200, 190, 200 + static_cast<int>(std::cos(a) * 160),
                     190 + static_cast<int>(std::sin(a) * 120), colour, widths[i]);
    }
    for (int w = 1; w <= 7; w += 2)
        elDraw::Rectangle(420 + (w - 1) * 45, 70, 470 + (w - 1) * 45, 130, 0xC08040, 0xFFFFFF, w);
    os::Point star[10];
    Star(500, 250, 80, turn, star);
    elDraw::Polygon(star, 10, 0x00FFFF, 0x402000, 1, 1);
    Star(680, 250, 80, -turn, star);
    elDraw::Polygon(star, 10, 0xFF00FF, 0, 3, 2);
    Star(120, 440, 70, turn * 2, star);
    elDraw::Polygon(star, 10, 0xFFFFFF, 0, 1, 0);
    const int swing = static_cast<int>(std::sin(turn * 3) * 120);
    const os::Point curve[7] = {
        {240, 520},         {300, 360 + swing}, {420, 560 - swing},    {480, 420},
        {540, 300 + swing}, {700, 560},         {760, 400 - swing / 2}};
    elDraw::Bezier(curve, 7, 0x00FF80, 1);
    const os::Point thick[4] = {{240, 560}, {360, 440 - swing}, {600, 600 + swing}, {760, 470}};
    elDraw::Bezier(thick, 4, 0x40C0FF, 6);
}

void Fills() {
    Floor();
    elDraw::FillRect(40, 70, 240, 170);
    elDraw::FillRectWhite(260, 70, 460, 170);
    const uint32_t palette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    for (int i = 0; i < 6; ++i)
        elDraw::FillRectColor(480 + i * 50, 70, 525 + i * 50, 170, Pixel(palette[i]));
    for (int i = 0; i < 6; ++i)
        elDraw::FrameRect(40 + i * 8, 200 + i * 8, 440 - i * 8, 360 - i * 8);
    const int x = 480 + static_cast<int>(std::sin(static_cast<float>(state.frames) * 0.03f) * 120);
    elDraw::BlendRect(x, 200, x + 160, 360, 0);
    elDraw::BlendRect(x + 60, 260, x + 220, 420, elDraw::draw.pixelFormat.colorMask);
    if ((state.frames / 30) % 2) elDraw::InvertRect(40, 400, 440, 520);
    for (int i = 0; i < 200; ++i) {
        const int px = 480 + (i * 37 + state.frames * 3) % 280, py = 440 + (i * 53) % 100;
        elDraw::SetPixel(px, py, (i % 3 == 0) ? 0x00FFFF : 0xFFFFFF);
    }
    elDraw::GetPixel(elSystem::systemState.mouseX, elSystem::systemState.mouseY, &state.probeR, &state.probeG,
                     &state.probeB);
}

void Enter(int) {
    if (!state.tiles) state.tiles = elDraw::LoadObject("showcase\\tiles.bmp", 1);
    state.frames = 0;
}

void Frame(int variant) {
    ++state.frames;
    if (variant == 0)
        Shapes();
    else
        Fills();
}

void Status(int variant, char* line) {
    if (variant == 0)
        std::snprintf(line, 120, "lines 1 2 3 5 9 wide, outlines 1 3 5 7, hatched stars, Beziers");
    else
        std::snprintf(line, 120,
                      "fills, FrameRect, BlendRect, InvertRect, SetPixel; under the "
                      "mouse: %d %d %d",
                      state.probeR, state.probeG, state.probeB);
}

}  // namespace

extern const ShowcaseScene primitivesScene{
    "primitives",
    "塗りと図形",
    "Fills and drawing primitives (Up/Down: fills)",
    2,
    Enter,
    Frame,
    nullptr,
    Status,
    [] { state = {}; },
};
