// The scroll page: a tall picture over a drifting tiled background. Enter shows it; while it
// shows, every key reads up for the program and goes to the page instead: Up and Down move it
// slowly, Left and Right fast, Enter puts it away. The page fills the clip rectangle from its
// top-left corner. The 11 x 11 tiles drift from the screen's corner and so always cover 640 x 480
// of it: the scene sets the clip to that part, below the captions, while the page shows.
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr int kPageHeight = 1600;
constexpr int kClipLeft = 0, kClipTop = 56, kClipRight = 640, kClipBottom = 480;
struct State {
    int backdrop = 0;
} state;

void Enter(int) {
    elDraw::LoadScroll("showcase\\page.bmp", "showcase\\tile.bmp", kPageHeight);
    if (!state.backdrop) state.backdrop = elDraw::LoadObject("showcase\\night.bmp", 2);
}

void Frame(int) {
    if (elDraw::draw.scrollActive && elSystem::systemState.pageKey == os::VK_RETURN) elDraw::ToggleScroll();
    if (elDraw::draw.scrollActive)
        elDraw::SetClip(kClipLeft, kClipTop, kClipRight, kClipBottom);
    else
        elDraw::SetClip(0, 0, elDraw::draw.screenWidth, elDraw::draw.screenHeight);
    elDraw::DrawObjectOpaque(0, 0, state.backdrop, 0, 0, 800, 600);
    if (elDraw::draw.scrollActive) {
        // Beside the clip rectangle, where neither the tiles nor the page are drawn.
        elDraw::Print(kClipRight + 12, kClipTop + 8, "clip rectangle");
        elDraw::Print(kClipRight + 12, kClipTop + 26, "(%d,%d)-(%d,%d)", kClipLeft, kClipTop,
                      kClipRight, kClipBottom);
        elDraw::Print(kClipRight + 12, kClipTop + 44, "drift %d, %d",
                      static_cast<int>(elDraw::draw.driftX), static_cast<int>(elDraw::draw.driftY));
    } else {
        elDraw::Print(300, 290, "Enter: show the page");
    }
    showcase.readout[0] = elDraw::draw.scrollActive;
    showcase.readout[1] = static_cast<int32_t>(elDraw::draw.pageOffset);
    showcase.readout[2] = static_cast<int32_t>(elDraw::draw.driftX);
    showcase.readout[3] = static_cast<int32_t>(elDraw::draw.driftY);
    showcase.readout[4] = elSystem::systemState.pageKey;
}

void Run(int) {
    if (!elDraw::draw.scrollActive) elDraw::ToggleScroll();
}

void Status(int, char* line) {
    if (elDraw::draw.scrollActive)
        std::snprintf(line, 120,
                      "page at %d of %d (%d lines less the clip's %d): Up/Down slow, Left/Right "
                      "fast, Enter closes",
                      static_cast<int>(elDraw::draw.pageOffset),
                      kPageHeight - (kClipBottom - kClipTop), kPageHeight, kClipBottom - kClipTop);
    else
        std::snprintf(line, 120, "the page keeps its place (%d) while it is away",
                      static_cast<int>(elDraw::draw.pageOffset));
}

}  // namespace

extern const ShowcaseScene scrollPageScene{
    "scroll_page",
    "スクロールページ",
    "Scroll page over a drifting tiled background",
    1,
    Enter,
    Frame,
    Run,
    Status,
    [] { state = {}; },
};
