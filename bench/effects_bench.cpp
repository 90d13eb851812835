// The software effects on the headless backend's surfaces: every effect blit on a 256 x 256 sprite
// of random pixels, one in eight transparent, and over the whole 800 x 600 back buffer, the fills,
// and every screen filter over the whole back buffer; each on its fast path and on the plain loop
// (".../table": the colour tables on 16 bits), beside memcpy of the same bytes. Run with
// MILTERRA_DEPTH=32 for the 32-bit display.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/headless/headless.h"

namespace {

int bytesPerPixel = 2;

void OpenDisplay() {
    static bool open = false;
    if (open) return;
    open = true;
    headless::Reset();
    bench::OpenEngineWindow();
    // Windowed, so that the display takes the desktop's depth.
    elSystem::systemState.fullScreen = 0;
    elDraw::Screen(800, 600, 1);
    os::PixelFormat f;
    os::GetPixelFormat(elDraw::draw.backBuffer, &f);
    bytesPerPixel = static_cast<int>(f.bitCount / 8);
}

// Random pixels, about one in eight of them 0 (transparent for the blits).
void Scatter(os::Surface* s, int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    void* bits = nullptr;
    int pitch = 0;
    os::Lock(s, &bits, &pitch);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(bits) + y * pitch;
        for (int x = 0; x < w; ++x) {
            const uint32_t v = rng() % 8 == 0 ? 0 : rng();
            if (bytesPerPixel == 2)
                reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
            else
                reinterpret_cast<uint32_t*>(row)[x] = v & 0xFFFFFF;
        }
    }
    os::Unlock(s);
}

int Sprite(int w, int h) {
    OpenDisplay();
    static std::vector<std::pair<int, int>> made;  // (w, object)
    for (auto [mw, o] : made)
        if (mw == w) return o;
    const int o = elDraw::CreateObject(w, h, 2);
    Scatter(elDraw::draw.objects[o].surface, w, h, static_cast<unsigned>(w));
    made.push_back({w, o});
    return o;
}

// A 256 x 256 sprite shaped as a sprite is: an opaque disc of random pixels, transparent around.
int Disc() {
    OpenDisplay();
    static int made = 0;
    if (made) return made;
    made = elDraw::CreateObject(256, 256, 2);
    Scatter(elDraw::draw.objects[made].surface, 256, 256, 3);
    void* bits = nullptr;
    int pitch = 0;
    os::Lock(elDraw::draw.objects[made].surface, &bits, &pitch);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int dx = x - 128, dy = y - 128;
            uint8_t* p = static_cast<uint8_t*>(bits) + y * pitch + x * bytesPerPixel;
            const bool inside = dx * dx + dy * dy < 120 * 120;
            if (!inside) std::memset(p, 0, bytesPerPixel);
            if (inside && !p[0] && !p[1]) p[0] = 1;  // opaque inside
        }
    os::Unlock(elDraw::draw.objects[made].surface);
    return made;
}

using Blit = std::function<int(int x, int y, int object, int w, int h)>;

void RunBlitOnDisc(benchmark::State& state, const Blit& blit) {
    const int o = Disc();
    Scatter(elDraw::draw.backBuffer, 800, 600, 7);
    for (auto _ : state) benchmark::DoNotOptimize(blit(272, 172, o, 256, 256));
    state.SetBytesProcessed(state.iterations() * 256 * 256 * bytesPerPixel);
}

void RunBlit(benchmark::State& state, const Blit& blit, int size, bool table) {
    OpenDisplay();
    const int w = size == 256 ? 256 : 800, h = size == 256 ? 256 : 600;
    const int o = Sprite(w, h);
    Scatter(elDraw::draw.backBuffer, 800, 600, 7);
    elDraw::draw.effectReference = table ? 1 : 0;
    const int x = size == 256 ? 272 : 0, y = size == 256 ? 172 : 0;
    for (auto _ : state) benchmark::DoNotOptimize(blit(x, y, o, w, h));
    elDraw::draw.effectReference = 0;
    state.SetBytesProcessed(state.iterations() * w * h * bytesPerPixel);
}

void Memcpy(benchmark::State& state, int w, int h) {
    OpenDisplay();
    std::vector<uint8_t> from(800 * 600 * 4, 1), to(800 * 600 * 4);
    const int row = w * bytesPerPixel, pitch = 800 * bytesPerPixel;
    for (auto _ : state) {
        for (int j = 0; j < h; ++j) std::memcpy(&to[j * pitch], &from[j * pitch], row);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * w * h * bytesPerPixel);
}

void RunFilter(benchmark::State& state, const std::function<int()>& filter, bool table) {
    OpenDisplay();
    Scatter(elDraw::draw.backBuffer, 800, 600, 11);
    elDraw::draw.effectReference = table ? 1 : 0;
    for (auto _ : state) benchmark::DoNotOptimize(filter());
    elDraw::draw.effectReference = 0;
    state.SetBytesProcessed(state.iterations() * 800 * 600 * bytesPerPixel);
}

const std::vector<std::pair<const char*, Blit>>& Blits() {
    static const std::vector<std::pair<const char*, Blit>> blits = {
        {"DrawHalf",
         [](int x, int y, int o, int w, int h) { return elDraw::DrawHalf(x, y, o, 0, 0, w, h); }},
        {"DrawAlpha", [](int x, int y, int o, int w,
                         int h) { return elDraw::DrawAlpha(x, y, 0.3f, o, 0, 0, w, h); }},
        {"DrawAlphaRGB",
         [](int x, int y, int o, int w, int h) {
             return elDraw::DrawAlphaRGB(x, y, 0.3f, 0.5f, 0.7f, o, 0, 0, w, h);
         }},
        {"DrawFade", [](int x, int y, int o, int w,
                        int h) { return elDraw::DrawFade(x, y, 12, o, 0, 0, w, h); }},
        {"DrawFadeRGB", [](int x, int y, int o, int w,
                           int h) { return elDraw::DrawFadeRGB(x, y, 4, 12, 24, o, 0, 0, w, h); }},
        {"DrawAdd",
         [](int x, int y, int o, int w, int h) { return elDraw::DrawAdd(x, y, o, 0, 0, w, h); }},
        {"DrawAddLevel", [](int x, int y, int o, int w,
                            int h) { return elDraw::DrawAddLevel(x, y, 0.6f, o, 0, 0, w, h); }},
        {"DrawSub",
         [](int x, int y, int o, int w, int h) { return elDraw::DrawSub(x, y, o, 0, 0, w, h); }},
        {"DrawBright", [](int x, int y, int o, int w,
                          int h) { return elDraw::DrawBright(x, y, 1.4f, o, 0, 0, w, h); }},
        {"DrawBrightRGB",
         [](int x, int y, int o, int w, int h) {
             return elDraw::DrawBrightRGB(x, y, 1.4f, 0.5f, 0.9f, o, 0, 0, w, h);
         }},
        {"DrawDark", [](int x, int y, int o, int w,
                        int h) { return elDraw::DrawDark(x, y, 20, o, 0, 0, w, h); }},
        {"DrawDarkRGB", [](int x, int y, int o, int w,
                           int h) { return elDraw::DrawDarkRGB(x, y, 5, 15, 25, o, 0, 0, w, h); }},
        {"DrawGray",
         [](int x, int y, int o, int w, int h) { return elDraw::DrawGray(x, y, o, 0, 0, w, h); }},
        {"DrawAlphaGradient",
         [](int x, int y, int o, int w, int h) {
             return elDraw::DrawAlphaGradient(x, y, 0.0f, 0.1f, 0.2f, 0, 10, 4, o, 0, 0, w, h);
         }},
        {"DrawAlphaGradientVertical",
         [](int x, int y, int o, int w, int h) {
             return elDraw::DrawAlphaGradient(x, y, 0.0f, 0.1f, 0.2f, 1, 10, 4, o, 0, 0, w, h);
         }},
        {"DrawFadeGradient",
         [](int x, int y, int o, int w, int h) {
             return elDraw::DrawFadeGradient(x, y, 0, 3, 6, 0, 10, 4, o, 0, 0, w, h);
         }},
        {"DrawFadeGradientVertical",
         [](int x, int y, int o, int w, int h) {
             return elDraw::DrawFadeGradient(x, y, 0, 3, 6, 1, 10, 4, o, 0, 0, w, h);
         }},
        {"DrawSoftEdge", [](int x, int y, int o, int w,
                            int h) { return elDraw::DrawSoftEdge(x, y, o, 0, 0, w, h); }},
        {"DrawChannels", [](int x, int y, int o, int w,
                            int h) { return elDraw::DrawChannels(x, y, 1, 0, 1, o, 0, 0, w, h); }},
        {"DrawBlur2", [](int x, int y, int o, int w,
                         int h) { return elDraw::DrawBlur(x, y, 2, o, 0, 0, w, h); }},
        {"DrawBlur8", [](int x, int y, int o, int w,
                         int h) { return elDraw::DrawBlur(x, y, 8, o, 0, 0, w, h); }},
    };
    return blits;
}

const std::vector<std::pair<const char*, std::function<int()>>>& Filters() {
    static const std::vector<std::pair<const char*, std::function<int()>>> filters = {
        {"RiseBlur", [] { return elDraw::RiseBlur(0, 0, 800, 600); }},
        {"RiseBlurDecay", [] { return elDraw::RiseBlurDecay(1, 1, 0, 0, 0, 800, 600); }},
        {"Smooth", [] { return elDraw::Smooth(0, 0, 800, 600); }},
        {"SmoothDecay", [] { return elDraw::SmoothDecay(1, 0, 1, 0, 0, 800, 600); }},
        {"Zoom2", [] { return elDraw::Zoom2(0, 0, 400, 300, 0); }},
        {"Zoom2Sparse", [] { return elDraw::Zoom2(0, 0, 400, 300, 1); }},
        {"Zoom4", [] { return elDraw::Zoom4(0, 0, 200, 150, 0); }},
        {"Zoom4Sparse", [] { return elDraw::Zoom4(0, 0, 200, 150, 1); }},
        {"MosaicCircle", [] { return elDraw::MosaicCircle(400, 300, 500, 8); }},
        {"Noise", [] { return elDraw::Noise(2, 0, 0, 800, 600); }},
        {"NoiseRGB", [] { return elDraw::NoiseRGB(1, 0, 1, 2, 0, 0, 800, 600); }},
    };
    return filters;
}

const std::vector<std::pair<const char*, std::function<int()>>>& Fills() {
    static const std::vector<std::pair<const char*, std::function<int()>>> fills = {
        {"FillRect",
         [] {
             elDraw::FillRect(0, 0, 800, 600);
             return 1;
         }},
        {"FillRectColor",
         [] {
             elDraw::FillRectColor(0, 0, 800, 600, 0x1234);
             return 1;
         }},
        {"ClearWhite",
         [] {
             elDraw::ClearWhite();
             return 1;
         }},
        {"BlendRect", [] { return elDraw::BlendRect(0, 0, 800, 600, 0x1234); }},
    };
    return fills;
}

void Register() {
    benchmark::RegisterBenchmark("Memcpy/256", Memcpy, 256, 256)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Memcpy/800x600", Memcpy, 800, 600)->Unit(benchmark::kMicrosecond);
    for (const auto& [name, blit] : Blits())
        for (int size : {256, 800})
            for (bool table : {false, true}) {
                const std::string n = std::string(name) + (size == 256 ? "/256" : "/800x600") +
                                      (table ? "/table" : "");
                benchmark::RegisterBenchmark(n.c_str(), RunBlit, blit, size, table)
                    ->Unit(benchmark::kMicrosecond);
            }
    // The members that look at their neighbours, on a sprite's shape instead of scattered holes.
    for (const auto& [name, blit] : Blits())
        if (std::string(name) == "DrawSoftEdge" || std::string(name) == "DrawBlur8")
            benchmark::RegisterBenchmark((std::string(name) + "/256/disc").c_str(), RunBlitOnDisc,
                                         blit)
                ->Unit(benchmark::kMicrosecond);
    for (const auto& [name, filter] : Filters())
        for (bool table : {false, true}) {
            const std::string n = std::string(name) + "/800x600" + (table ? "/table" : "");
            benchmark::RegisterBenchmark(n.c_str(), RunFilter, filter, table)
                ->Unit(benchmark::kMicrosecond);
        }
    for (const auto& [name, fill] : Fills()) {  // one way only
        const std::string n = std::string(name) + "/800x600";
        benchmark::RegisterBenchmark(n.c_str(), RunFilter, fill, false)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
