// The software colour effect blits: the star drawn plainly on the left and through one effect on
// the right, over a scrolling tiled floor, the effect's level or weight rising and falling; below
// each, a piece of its edge four times as large, where a change of one pixel (the soft edge, the
// smallest blocks) shows. Up and Down choose the effect.
#include <cmath>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr int kTile = 64, kStar = 128, kPieceW = 40, kPieceH = 28;
struct State {
    int star = 0, tiles = 0, piece = 0, frames = 0;
    char parameter[60] = {};  // the effect's figures of the last frame, for the status line
} state;

// The part of the star at (x, y) around its upper left point, four times as large at (to, 420):
// copied out, put in place and enlarged there.
void Magnify(int x, int y, int to) {
    elDraw::CopyScreen(state.piece, x + 6, y + 36, x + 6 + kPieceW, y + 36 + kPieceH);
    elDraw::DrawObjectOpaque(to, 420, state.piece, 0, 0, kPieceW, kPieceH);
    elDraw::Zoom4(to, 420, kPieceW, kPieceH, 0);
}

struct Effect {
    const char* name;
    // Draws the star at (x, y) with the effect at phase p (0 … 1 … 0 over four seconds).
    void (*draw)(int x, int y, float p, char* parameter);
};

int Level(float p) {
    return static_cast<int>(p * 31.0f + 0.5f);
}

const Effect kEffects[] = {
    {"DrawHalf",
     [](int x, int y, float, char* t) {
         std::snprintf(t, 60, "half of each");
         elDraw::DrawHalf(x, y, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawAlpha",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "a = %.2f", p);
         elDraw::DrawAlpha(x, y, p, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawAlphaRGB",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "r %.2f g %.2f b 0.50", p, 1 - p);
         elDraw::DrawAlphaRGB(x, y, p, 1 - p, 0.5f, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawFade",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "level %d", Level(p));
         elDraw::DrawFade(x, y, Level(p), state.star, 0, 0, kStar, kStar);
     }},
    {"DrawFadeRGB",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "levels %d %d 16", Level(p), 31 - Level(p));
         elDraw::DrawFadeRGB(x, y, Level(p), 31 - Level(p), 16, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawAdd",
     [](int x, int y, float, char* t) {
         std::snprintf(t, 60, "light added");
         elDraw::DrawAdd(x, y, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawAddLevel",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "a = %.2f", p);
         elDraw::DrawAddLevel(x, y, p, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawSub",
     [](int x, int y, float, char* t) {
         std::snprintf(t, 60, "light taken away");
         elDraw::DrawSub(x, y, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawBright",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "a = %.2f (above 1 held at full)", 2 * p);
         elDraw::DrawBright(x, y, 2 * p, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawBrightRGB",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "r %.2f g 1.00 b %.2f", 2 * p, 2 - 2 * p);
         elDraw::DrawBrightRGB(x, y, 2 * p, 1, 2 - 2 * p, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawDark",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "level %d", Level(p));
         elDraw::DrawDark(x, y, Level(p), state.star, 0, 0, kStar, kStar);
     }},
    {"DrawDarkRGB",
     [](int x, int y, float p, char* t) {
         std::snprintf(t, 60, "levels %d %d 31", Level(p), 31 - Level(p));
         elDraw::DrawDarkRGB(x, y, Level(p), 31 - Level(p), 31, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawGray",
     [](int x, int y, float, char* t) {
         std::snprintf(t, 60, "grey");
         elDraw::DrawGray(x, y, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawAlphaGradient",
     [](int x, int y, float p, char* t) {
         const int start = static_cast<int>(p * 96);
         std::snprintf(t, 60, "from 0, rising after column %d", start);
         elDraw::DrawAlphaGradient(x, y, 0, 0, 0, 0, static_cast<uint16_t>(start), 1, state.star, 0,
                                   0, kStar, kStar);
     }},
    {"DrawFadeGradient",
     [](int x, int y, float p, char* t) {
         const int start = static_cast<int>(p * 96);
         std::snprintf(t, 60, "vertical, rising after row %d", start);
         elDraw::DrawFadeGradient(x, y, 0, 0, 0, 1, static_cast<uint16_t>(start), 1, state.star, 0,
                                  0, kStar, kStar);
     }},
    {"DrawSoftEdge",
     [](int x, int y, float, char* t) {
         std::snprintf(t, 60, "edges mixed with the floor");
         elDraw::DrawSoftEdge(x, y, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawChannels",
     [](int x, int y, float p, char* t) {
         const int k = 1 + static_cast<int>(p * 6.99f);
         std::snprintf(t, 60, "red %d green %d blue %d", k & 1, (k >> 1) & 1, (k >> 2) & 1);
         elDraw::DrawChannels(x, y, k & 1, k & 2, k & 4, state.star, 0, 0, kStar, kStar);
     }},
    {"DrawBlur",
     [](int x, int y, float p, char* t) {
         const int size = 1 + static_cast<int>(p * 11);
         std::snprintf(t, 60, "block %d x %d", size, size);
         elDraw::DrawBlur(x, y, size, state.star, 0, 0, kStar, kStar);
     }},
};
constexpr int kEffectCount = sizeof kEffects / sizeof kEffects[0];

void Enter(int) {
    if (!state.star) state.star = elDraw::LoadObject("showcase\\star.bmp", 1);
    if (!state.tiles) state.tiles = elDraw::LoadObject("showcase\\tiles.bmp", 1);
    if (!state.piece) state.piece = elDraw::CreateObject(kPieceW, kPieceH, 1);
    state.frames = 0;
}

void Frame(int variant) {
    ++state.frames;
    const int scroll = state.frames % kTile;
    for (int y = -kTile; y < 600; y += kTile)
        for (int x = -kTile; x < 800; x += kTile)
            elDraw::DrawObjectOpaque(x + scroll, y + scroll / 2, state.tiles, 0, 0, kTile, kTile);
    // Over four seconds the phase goes from 0 to 1 and back.
    const float t = static_cast<float>(state.frames % 240) / 120.0f;
    const float phase = t < 1 ? t : 2 - t;
    const int sway = static_cast<int>(std::sin(state.frames * 0.02f) * 60.0f);
    elDraw::DrawObject(140 + sway, 236, state.star, 0, 0, kStar, kStar);
    kEffects[variant].draw(520 + sway, 236, phase, state.parameter);
    Magnify(140 + sway, 236, 120);
    Magnify(520 + sway, 236, 500);
    elDraw::Print(150, 380, "DrawObject");
    elDraw::Print(530, 380, "%s", kEffects[variant].name);
}

void Status(int variant, char* line) {
    std::snprintf(line, 120, "%s: %s", kEffects[variant].name, state.parameter);
}

}  // namespace

extern const ShowcaseScene effectBlitsScene{
    "effect_blits",
    "色の効果ブリット",
    "Colour effect blits (Up/Down: the effect)",
    kEffectCount,
    Enter,
    Frame,
    nullptr,
    Status,
    [] { state = {}; },
};
