// The real backend in one process with SDL's own routines: colour-keyed copies of the game's
// pictures (the frame overlay, a room, a princess cell) and of a synthetic picture with 30 % key,
// each by elDraw::DrawObject and by SDL's keyed blit (plain and run-length encoded); one present
// of the 800 x 600 frame on each present path; and the game's frame with its real present. The
// window is real when $DISPLAY names an X server (run under tests/e2e/with_xvfb.sh), else SDL's
// dummy driver stands in.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "game/world/game_screen.h"
#include "platform/system.h"

namespace {

double CpuUs(clockid_t clock) {
    timespec t;
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void Pump() {
    os::Message m;
    while (os::PeekMessage(&m) && m.id != os::WM_QUIT) os::DispatchMessage(m);
}

// The game in a window presented by `path` (nullptr: the path the backend chooses), after its
// set-up and first frame, so that its rooms are drawn. Reopened only when the path changes.
bool OpenGame(const char* path) {
    static bool open = false;
    static std::string openPath;
    const std::string wanted = path ? path : "";
    if (open && openPath == wanted) return true;
    if (open) {
        elDraw::Release();
        os::DestroyWindow();
        open = false;
    }
    if (path)
        ::setenv("MILTERRA_PRESENT", path, 1);
    else
        ::unsetenv("MILTERRA_PRESENT");
    bench::EnterProgramFolder();
    if (!bench::OpenEngineWindow()) return false;
    os::ShowWindow(os::SW_SHOWNORMAL);
    game.worldTables.stageLoaded = game.worldTables.mapLoaded = 0;
    GameInit();
    Pump();
    GameFrame();
    open = true;
    openPath = wanted;
    return true;
}

// An SDL surface holding the same pixels as the object's, keyed alike.
SDL_Surface* SdlCopyOf(int object, bool rle) {
    os::Surface* s = elDraw::draw.objects[object].surface;
    int w = 0, h = 0;
    os::GetSurfaceDesc(s, &w, &h);
    os::PixelFormat f;
    os::GetPixelFormat(s, &f);
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, static_cast<int>(f.bitCount),
        f.bitCount == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    void* bits = nullptr;
    int pitch = 0;
    if (os::Lock(s, &bits, &pitch) == os::DD_OK) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch,
                        static_cast<uint8_t*>(bits) + y * pitch,
                        static_cast<size_t>(w) * f.bitCount / 8);
        os::Unlock(s);
    }
    uint32_t key = 0, high = 0;
    os::GetColorKey(s, os::DDCKEY_SRCBLT, &key, &high);
    SDL_SetColorKey(copy, SDL_TRUE, key);
    SDL_SetSurfaceRLE(copy, rle ? 1 : 0);
    return copy;
}

// A blank object whose rows hold runs of the key (black, 0) — about 30 % of the pixels —
// between runs of colour.
int SyntheticPicture(int w, int h) {
    const int n = elDraw::CreateObject(w, h, 2);
    os::Surface* s = elDraw::draw.objects[n].surface;
    os::PixelFormat f;
    os::GetPixelFormat(s, &f);
    void* bits = nullptr;
    int pitch = 0;
    os::Lock(s, &bits, &pitch);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = ((x + 7 * y) % 50) < 15 ? 0 : 0x1234u + static_cast<uint32_t>(x);
            uint8_t* at = static_cast<uint8_t*>(bits) + y * pitch + x * (f.bitCount / 8);
            if (f.bitCount == 16)
                *reinterpret_cast<uint16_t*>(at) = static_cast<uint16_t>(v);
            else
                *reinterpret_cast<uint32_t*>(at) = v;
        }
    os::Unlock(s);
    return n;
}

struct Picture {
    int object;
    int left, top, right, bottom;  // the rectangle drawn
    int x, y;                      // where the game draws it
};

Picture PictureOf(const std::string& name) {
    if (name == "overlay") return {game.pictures.frameObject, 0, 0, 800, 600, 0, 0};
    if (name == "room")
        return {game.pictures.roomSurface[roomCol][roomRow], 0, 0, 768, 576, 16, 12};
    if (name == "princess") return {game.pictures.princessObject, 0, 0, 96, 96, 352, 252};
    static const int synthetic = SyntheticPicture(768, 576);
    return {synthetic, 0, 0, 768, 576, 16, 12};
}

void BM_DrawObject(benchmark::State& state, const char* name) {
    if (!OpenGame(nullptr)) return state.SkipWithError(SDL_GetError());
    const Picture p = PictureOf(name);
    for (auto _ : state) elDraw::DrawObject(p.x, p.y, p.object, p.left, p.top, p.right, p.bottom);
    state.SetItemsProcessed(state.iterations() * (p.right - p.left) * (p.bottom - p.top));
}

void BM_SdlBlit(benchmark::State& state, const char* name, bool rle) {
    if (!OpenGame(nullptr)) return state.SkipWithError(SDL_GetError());
    const Picture p = PictureOf(name);
    SDL_Surface* src = SdlCopyOf(p.object, rle);
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormat(0, 800, 600, src->format->BitsPerPixel, src->format->format);
    const SDL_Rect from{p.left, p.top, p.right - p.left, p.bottom - p.top};
    for (auto _ : state) {
        SDL_Rect to{p.x, p.y, 0, 0};
        SDL_BlitSurface(src, &from, dst, &to);
    }
    state.SetItemsProcessed(state.iterations() * from.w * from.h);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

#define KEYED_PICTURE(name)                                                           \
    BENCHMARK_CAPTURE(BM_DrawObject, name, #name)->Unit(benchmark::kMicrosecond);     \
    BENCHMARK_CAPTURE(BM_SdlBlit, name, #name, false)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(BM_SdlBlit, name##_rle, #name, true)->Unit(benchmark::kMicrosecond);
KEYED_PICTURE(overlay)
KEYED_PICTURE(room)
KEYED_PICTURE(princess)
KEYED_PICTURE(synthetic)

// Wall time and the CPU of the whole process (a rasteriser's threads included) per present: of
// a frame in which every pixel changed (the back buffer filled anew, outside the timing), and of
// the same frame again.
void BM_Present(benchmark::State& state, const char* path, bool changed) {
    if (!OpenGame(path)) return state.SkipWithError(SDL_GetError());
    double cpu = 0;
    uint32_t colour = 0;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            colour = (colour + 0x010203) & 0xFFFFFF;
            os::Blt(elDraw::draw.backBuffer, nullptr, nullptr, nullptr, os::DDBLT_COLORFILL,
                    colour);
            state.ResumeTiming();
        }
        const double cpu0 = CpuUs(CLOCK_PROCESS_CPUTIME_ID);
        elDraw::Refresh();
        cpu += CpuUs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    }
    state.counters["cpu_us"] = cpu / static_cast<double>(state.iterations());
}
#define PRESENT_PATH(name, path)                              \
    BENCHMARK_CAPTURE(BM_Present, name##_changed, path, true) \
        ->Unit(benchmark::kMicrosecond)                       \
        ->UseRealTime();                                      \
    BENCHMARK_CAPTURE(BM_Present, name##_same, path, false)   \
        ->Unit(benchmark::kMicrosecond)                       \
        ->UseRealTime();
PRESENT_PATH(chosen, nullptr)
PRESENT_PATH(surface, "surface")
PRESENT_PATH(texture, "texture")

// The game's frame with its real present (the same frame on the headless backend, whose present
// is a copy into memory, is game_frame_bench's BM_GameFrame).
void BM_GameFrame(benchmark::State& state, const char* path) {
    if (!OpenGame(path)) return state.SkipWithError(SDL_GetError());
    constexpr int kFrames = 600;
    std::vector<double> frame;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            Pump();
            const double t0 = CpuUs(CLOCK_MONOTONIC);
            GameFrame();
            frame.push_back(CpuUs(CLOCK_MONOTONIC) - t0);
        }
    }
    std::sort(frame.begin(), frame.end());
    state.counters["median_us"] = frame[frame.size() / 2];
    state.counters["p99_us"] = frame[frame.size() * 99 / 100];
}
BENCHMARK_CAPTURE(BM_GameFrame, chosen, nullptr)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, surface, "surface")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, texture, "texture")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elDraw::Release();
    os::DestroyWindow();
    return 0;
}
