// The screen filters over a live picture (a scrolling floor and circling balls). Up and Down
// choose the filter: the rising blur as smoke trails, the darkening rising blur as flames added
// over the picture, smoothing, smoothing trails, the two enlargements as magnifiers, the mosaic
// (it follows the mouse once the mouse moves; until then it circles), and the two noises.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr int kW = 800, kH = 600, kFlamesTop = 300;
struct State {
    int tiles = 0, floorTile = 0, landscape = 0, ball = 0, ember = 0, trails = 0, flames = 0;
    int frames = 0;
    int focusX = 400, focusY = 300, lastMouseX = -1, lastMouseY = -1;
    bool mouseMoved = false;
} state;

// dark: the dark floor under the flames, so that light added over it shows. A landscape instead
// of the floor under the mosaic: its blocks show best on a picture with broad shapes, where the
// floor's thin lines would turn whole rows of blocks white.
enum class Ground { kTiles, kDark, kLandscape };
void Picture(Ground ground = Ground::kTiles) {
    const int scroll = state.frames % 64;
    if (ground == Ground::kLandscape) {
        elDraw::DrawObjectOpaque(0, 0, state.landscape, 0, 0, kW, kH);
    } else {
        for (int y = -64; y < kH; y += 64)
            for (int x = -64; x < kW; x += 64)
                elDraw::DrawObjectOpaque(x + scroll, y,
                                         ground == Ground::kDark ? state.floorTile : state.tiles, 0,
                                         0, 64, 64);
    }
    const float a = static_cast<float>(state.frames) * 0.03f;
    for (int i = 0; i < 5; ++i) {
        const float b = a + static_cast<float>(i) * 1.2566f;
        elDraw::DrawObject(368 + static_cast<int>(std::cos(b) * 260),
                           250 + static_cast<int>(std::sin(b * 1.3f) * 170), state.ball, 0, 0, 64,
                           64);
    }
}

// Last frame's trails under this frame's balls, filtered, kept for the next frame.
void Trails(bool smooth) {
    elDraw::DrawObjectOpaque(0, 0, state.trails, 0, 0, kW, kH);
    const float a = static_cast<float>(state.frames) * 0.03f;
    for (int i = 0; i < 5; ++i) {
        const float b = a + static_cast<float>(i) * 1.2566f;
        elDraw::DrawObject(368 + static_cast<int>(std::cos(b) * 260),
                           250 + static_cast<int>(std::sin(b * 1.3f) * 170), state.ball, 0, 0, 64,
                           64);
    }
    if (smooth)
        elDraw::SmoothDecay(1, 1, 1, 0, 0, kW, kH);
    else
        elDraw::RiseBlur(0, 0, kW, kH);
    elDraw::CopyScreen(state.trails, 0, 0, kW, kH);
}

// Embers rise and burn out in their own picture, which is then added over the live picture. They
// gather round a few fire places that sway and flicker, so that the fire rises in tongues.
void Flames() {
    elDraw::DrawObjectOpaque(0, kFlamesTop, state.flames, 0, 0, kW, kH - kFlamesTop);
    for (int place = 0; place < 6; ++place) {
        const float sway = std::sin(static_cast<float>(state.frames) * 0.05f + place * 2.1f);
        const int x = 66 + place * 134 + static_cast<int>(sway * 24.0f);
        // Embers add their light, and more of them fall near the middle of each place: its
        // fire is brightest there and burns highest.
        for (int i = std::rand() % 9; i > 0; --i) {
            const int spread = std::rand() % 25 + std::rand() % 25 - 24;
            elDraw::DrawAddLevel(x - 12 + spread, kH - 14 - std::rand() % 22, 0.6f, state.ember, 0,
                                 0, 24, 24);
        }
    }
    // Green goes twice as fast as red: yellow embers burn to red, then out.
    elDraw::RiseBlurDecay(1, 1, 1, 0, kFlamesTop, kW, kH - kFlamesTop);
    elDraw::RiseBlurDecay(0, 1, 1, 0, kFlamesTop, kW, kH - kFlamesTop);
    elDraw::CopyScreen(state.flames, 0, kFlamesTop, kW, kH);
    Picture(Ground::kDark);
    elDraw::DrawAdd(0, kFlamesTop, state.flames, 0, 0, kW, kH - kFlamesTop);
}

void FollowMouse() {
    if (elSystem::systemState.mouseX != state.lastMouseX || elSystem::systemState.mouseY != state.lastMouseY) {
        if (state.lastMouseX >= 0) state.mouseMoved = true;
        state.lastMouseX = elSystem::systemState.mouseX;
        state.lastMouseY = elSystem::systemState.mouseY;
    }
    if (state.mouseMoved) {
        state.focusX = elSystem::systemState.mouseX;
        state.focusY = elSystem::systemState.mouseY;
    } else {
        const float a = static_cast<float>(state.frames) * 0.02f;
        state.focusX = 400 + static_cast<int>(std::cos(a) * 220);
        state.focusY = 300 + static_cast<int>(std::sin(a) * 150);
    }
}

const char* const kNames[] = {"RiseBlur",       "RiseBlurDecay", "Smooth", "SmoothDecay", "Zoom2",
                              "Zoom4 (sparse)", "MosaicCircle",  "Noise",  "NoiseRGB"};

void Enter(int) {
    if (!state.tiles) state.tiles = elDraw::LoadObject("showcase\\tiles.bmp", 1);
    if (!state.floorTile) state.floorTile = elDraw::LoadObject("showcase\\floor.bmp", 1);
    if (!state.landscape) state.landscape = elDraw::LoadObject("showcase\\day.bmp", 1);
    if (!state.ball) state.ball = elDraw::LoadObject("showcase\\ball.bmp", 1);
    if (!state.ember) state.ember = elDraw::LoadObject("showcase\\flame.bmp", 1);
    if (!state.trails) state.trails = elDraw::CreateObject(kW, kH, 1);
    if (!state.flames) state.flames = elDraw::CreateObject(kW, kH - kFlamesTop, 1);
    elDraw::ClearObject(state.trails);
    elDraw::ClearObject(state.flames);
    state.frames = 0;
    std::srand(1);  // the same embers every time the scene starts
}

void Frame(int variant) {
    ++state.frames;
    FollowMouse();
    switch (variant) {
        case 0:
            Trails(false);
            break;
        case 1:
            Flames();
            break;
        case 2:
            Picture();
            for (int i = 0; i < 3; ++i) elDraw::Smooth(0, 0, kW / 2, kH);
            break;
        case 3:
            Trails(true);
            break;
        case 4:
            Picture();
            elDraw::Zoom2(state.focusX - 60, state.focusY - 45, 120, 90, 0);
            break;
        case 5:
            Picture();
            elDraw::Zoom4(state.focusX - 40, state.focusY - 30, 80, 60, 1);
            break;
        case 6:
            Picture(Ground::kLandscape);
            elDraw::MosaicCircle(state.focusX, state.focusY, 150, 4 + (state.frames / 20) % 13);
            break;
        case 7:
            Picture();
            elDraw::Noise(2, 0, 0, kW, kH);
            break;
        default:
            Picture();
            elDraw::NoiseRGB(1, 0, 0, 3, 0, 0, kW, kH);
            break;
    }
}

void Status(int variant, char* line) {
    static const char* const what[] = {
        "the picture moves up a row a call: trails rise like smoke",
        "embers rise, green burning out first: flames, added over the picture",
        "the left half smoothed three times a frame",
        "trails smoothed and darkened a step a frame",
        "twice as large at the focus",
        "four times as large, every other pixel pair left as it was",
        "the mosaic inside the circle follows the mouse",
        "every component brightened by 0, 4 or 8",
        "red only, by 0, 8 or 16",
    };
    std::snprintf(line, 120, "%s: %s", kNames[variant], what[variant]);
}

}  // namespace

extern const ShowcaseScene filtersScene{
    "filters", "画面フィルタ",     "Screen filters (Up/Down: the filter)", 9, Enter, Frame, nullptr,
    Status,    [] { state = {}; },
};
