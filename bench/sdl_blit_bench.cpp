// The real backend side by side with SDL's own colour-keyed blit (plain and RLE-accelerated),
// and one present of an 800 x 600 frame (texture update and render) under SDL's dummy driver.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"

namespace {

void FillRuns(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            row[x] = ((x + 7 * y) % 50) < 15 ? 0 : static_cast<uint16_t>(0x1234 + x);
    }
}

void SdlKeyedBlit(benchmark::State& state, int w, int h, bool rle) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    FillRuns(src);
    SDL_SetColorKey(src, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(src, rle ? 1 : 0);
    SDL_Rect to{16, 12, w, h};
    for (auto _ : state) {
        SDL_Rect r = to;
        SDL_BlitSurface(src, nullptr, dst, &r);
    }
    state.SetBytesProcessed(state.iterations() * w * h * 2);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

void BM_SdlKeyedBlitRoom(benchmark::State& state) {
    SdlKeyedBlit(state, 768, 576, false);
}
void BM_SdlKeyedBlitRoomRle(benchmark::State& state) {
    SdlKeyedBlit(state, 768, 576, true);
}
void BM_SdlKeyedBlitSprite48(benchmark::State& state) {
    SdlKeyedBlit(state, 48, 48, false);
}
void BM_SdlKeyedBlitSprite48Rle(benchmark::State& state) {
    SdlKeyedBlit(state, 48, 48, true);
}
BENCHMARK(BM_SdlKeyedBlitRoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlKeyedBlitRoomRle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlKeyedBlitSprite48)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SdlKeyedBlitSprite48Rle)->Unit(benchmark::kNanosecond);

void BM_PresentFrame(benchmark::State& state) {
    static const bool open = [] {  // the benchmark body runs more than once
        elSystem::Init();
        os::WindowClass cls;
        cls.proc = WndProc;
        cls.name = "DEFAULT";
        os::RegisterClass(cls);
        if (!os::CreateWindow(0, "DEFAULT", "bench", os::WS_CAPTION, 0, 0, 806, 625)) return false;
        elDraw::Screen(800, 600, 1);
        elDraw::Refresh();  // the texture is made on the first present
        return true;
    }();
    if (!open) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) elDraw::Refresh();
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
