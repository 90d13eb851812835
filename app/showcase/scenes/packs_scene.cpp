// Picture packs: pictures loaded from the showcase's pack (made at build time by Convert from
// showcase\pack\*.bmp). Variant 0: Enter reloads the gem object with the next gem of the pack
// (SwapPack, same object number). Variant 1: Enter loses every surface, as a display mode change
// would, and restores them: the pack objects come back from the pack under their numbers.
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"
#include "platform/testing.h"

namespace {

const char* const kGems[3] = {"GEM_RED.BMP", "gem_green.bmp", "Gem_Blue.bmp"};  // any case
struct State {
    int cover = 0, gem = 0, shades = 0, floorTile = 0;
    int gemShown = 0, restores = 0;
} state;

void Enter(int) {
    elDraw::SetPackFile("showcase\\showcase.pak");
    elDraw::SetColorKey(0x000000);
    if (!state.cover) state.cover = elDraw::LoadPack("表紙.bmp", 2);
    if (!state.gem) state.gem = elDraw::LoadPack(kGems[0], 2);
    if (!state.shades) state.shades = elDraw::LoadPack("shades.bmp", 2);
    if (!state.floorTile) state.floorTile = elDraw::LoadObject("showcase\\floor.bmp", 2);
}

void Show(int object, int x, int y) {
    const elDraw::SpriteObject& e = elDraw::draw.objects[object];
    elDraw::DrawObject(x, y, object, 0, 0, e.width, e.height);
    elDraw::Print(x, y + e.height + 6, "#%d %s", object, e.name);
}

void Frame(int) {
    for (int y = 64; y < 560; y += 64)
        for (int x = 0; x < 800; x += 64)
            elDraw::DrawObjectOpaque(x, y, state.floorTile, 0, 0, 64, 64);
    Show(state.cover, 80, 140);
    Show(state.gem, 380, 160);
    Show(state.shades, 380, 300);
    // The pack keeps 0 for pure black alone: the darkest greys stay opaque, black is the key.
    elDraw::Print(380, 360, "greys (2,2,2)-(14,14,14) drawn, black keyed:");
    elDraw::Print(380, 378, "stored 0x0001 (2-6), 0x0421 (8-14), 0x0000 (black)");
    elDraw::Print(80, 440, "pack: %s", elDraw::draw.packFile);
    showcase.readout[0] = state.cover;
    showcase.readout[1] = state.gem;
    showcase.readout[2] = state.shades;
    showcase.readout[3] = state.gemShown;
    showcase.readout[4] = state.restores;
    showcase.readout[5] = elDraw::draw.objects[state.gem].fromPack;
}

void Run(int variant) {
    if (variant == 0) {
        state.gemShown = (state.gemShown + 1) % 3;
        elDraw::SwapPack(kGems[state.gemShown], state.gem, 2);
    } else {
        os::testing::LoseAllSurfaces();
        elDraw::Restore();
        ++state.restores;
    }
}

void Status(int variant, char* line) {
    if (variant == 0)
        std::snprintf(line, 120, "Enter: SwapPack the next gem into object #%d", state.gem);
    else
        std::snprintf(line, 120, "Enter: lose every surface and Restore (%d so far)",
                      state.restores);
}

}  // namespace

extern const ShowcaseScene packsScene{
    "packs",
    "パックファイルの画像",
    "Picture pack: LoadPack, SwapPack, Restore",
    2,
    Enter,
    Frame,
    Run,
    Status,
    [] { state = {}; },
};
