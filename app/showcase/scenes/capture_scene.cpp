// The screen capture: Enter writes the frame as a 24-bit BMP beside the program.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr const char* kFile = "showcase_capture.bmp";
struct State {
    int tiles = 0, star = 0, frames = 0, saved = 0, result = -1;
} state;

void Enter(int) {
    if (!state.tiles) state.tiles = elDraw::LoadObject("showcase\\tiles.bmp", 1);
    if (!state.star) state.star = elDraw::LoadObject("showcase\\star.bmp", 1);
    state.frames = 0;
}

void Frame(int) {
    ++state.frames;
    for (int y = 0; y < 600; y += 64)
        for (int x = 0; x < 800; x += 64) elDraw::DrawObjectOpaque(x, y, state.tiles, 0, 0, 64, 64);
    const float a = static_cast<float>(state.frames) * 0.04f;
    elDraw::DrawObject(336 + static_cast<int>(std::cos(a) * 200), 236, state.star, 0, 0, 128, 128);
    elDraw::BlendRect(20, 420, 780, 560, 0);
    elDraw::Print(30, 430, "Enter: save this frame (800 x 600, 24 bits) to");
    // The folder as the system names it (slashes), on lines of 90 characters if it is long.
    char folder[4096];
    std::snprintf(folder, sizeof folder, "%s", elDraw::ProgramFolder());
    for (char* c = folder; *c; ++c)
        if (*c == '\\') *c = '/';
    const size_t length = std::strlen(folder);
    for (size_t at = 0, line = 0; at < length && line < 4; at += 90, ++line)
        elDraw::Print(30, 450 + static_cast<int>(line) * 16, "%.90s", folder + at);
    elDraw::Print(30, 520, "%s", kFile);
}

void Run(int) {
    state.result = elDraw::SaveScreen(kFile, 800, 600);
    ++state.saved;
}

void Status(int, char* line) {
    if (state.result < 0)
        std::snprintf(line, 120, "Enter writes %s beside the program", kFile);
    else
        std::snprintf(line, 120, "%s: %s (%d so far)", kFile,
                      state.result ? "written" : "the back buffer could not be locked",
                      state.saved);
}

}  // namespace

extern const ShowcaseScene captureScene{
    "capture", "画面の保存", "Screen capture (Enter: save the frame as a BMP)",
    1,         Enter,        Frame,
    Run,       Status,       [] { state = {}; },
};
