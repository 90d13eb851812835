// The moving effects over the 800 x 600 back buffer, each beside memcpy of the bytes it writes:
// rotations of a 256 x 256 sprite into a 512 x 512 rectangle, the polar map of the table's largest
// area (640 x 480), the displacement over the whole screen, the glow of a 64 x 64 sprite and the
// wave of a 768 x 576 picture; the tinted floor also on a tile of 240 x 200. The "Plain" runs take
// the plain loops the faster ones match.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/headless_display.h"
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

void OpenDisplay() {
    bench::OpenHeadlessDisplay();
    elSystem::frameTime = 1.0f / 60.0f;
}

// An object filled by colour(x, y) (16-bit pixels).
template <class Colour>
int Picture(int w, int h, Colour&& colour) {
    const int n = elDraw::CreateObject(w, h, 2);
    void* bits = nullptr;
    int pitch = 0;
    os::Lock(elDraw::draw.objects[n].surface, &bits, &pitch);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + y * pitch);
        for (int x = 0; x < w; ++x) row[x] = colour(x, y);
    }
    os::Unlock(elDraw::draw.objects[n].surface);
    return n;
}

int Texture256() {
    static const int n = Picture(256, 256, [](int x, int y) {
        return static_cast<uint16_t>(((x ^ y) & 31) << 11 | ((x + y) & 63) << 5 | 1);
    });
    return n;
}

// memcpy of `rows` rows of `rowBytes` bytes into the 800 x 600 16-bit screen's rows.
void CopyRows(benchmark::State& state, int rows, int rowBytes) {
    std::vector<uint8_t> from(800 * 600 * 2, 1), to(800 * 600 * 2);
    for (auto _ : state) {
        for (int y = 0; y < rows; ++y) std::memcpy(&to[y * 1600], &from[y * 1600], rowBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * rows * rowBytes);
}

template <bool plain>
void BM_Rotate(benchmark::State& state) {
    OpenDisplay();
    elDraw::draw.effectReference = plain;
    int angle = 0;
    for (auto _ : state) {
        elDraw::Rotate(144, 44, 656, 556, angle, Texture256(), 0, 0, 256, 256);
        angle = (angle + 7) % 360;
    }
    elDraw::draw.effectReference = 0;
    state.SetBytesProcessed(state.iterations() * 512 * 512 * 2);
}
BENCHMARK(BM_Rotate<false>)->Name("BM_Rotate")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate<true>)->Name("BM_RotatePlain")->Unit(benchmark::kMicrosecond);

template <bool plain>
void BM_RotateZoomTint(benchmark::State& state) {
    OpenDisplay();
    elDraw::draw.effectReference = plain;
    int angle = 0;
    for (auto _ : state) {
        // A floor in perspective: the zoom grows row by row, the tint with it.
        elDraw::RotateZoomTint(144, 44, 656, 556, angle, 0.3f, 0.004f, 0.3f, 0.004f, 0.9f, 0.8f,
                               1.0f, Texture256(), 0, 0, 256, 256);
        angle = (angle + 7) % 360;
    }
    elDraw::draw.effectReference = 0;
    state.SetBytesProcessed(state.iterations() * 512 * 512 * 2);
}
BENCHMARK(BM_RotateZoomTint<false>)->Name("BM_RotateZoomTint")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotateZoomTint<true>)->Name("BM_RotateZoomTintPlain")->Unit(benchmark::kMicrosecond);

// The same floor on a tile whose sides are no powers of two (its remainders are divisions).
void BM_RotateZoomTintUneven(benchmark::State& state) {
    OpenDisplay();
    static const int tile = Picture(240, 200, [](int x, int y) {
        return static_cast<uint16_t>(((x ^ y) & 31) << 11 | ((x + y) & 63) << 5 | 1);
    });
    int angle = 0;
    for (auto _ : state) {
        elDraw::RotateZoomTint(144, 44, 656, 556, angle, 0.3f, 0.004f, 0.3f, 0.004f, 0.9f, 0.8f,
                               1.0f, tile, 0, 0, 240, 200);
        angle = (angle + 7) % 360;
    }
    state.SetBytesProcessed(state.iterations() * 512 * 512 * 2);
}
BENCHMARK(BM_RotateZoomTintUneven)->Unit(benchmark::kMicrosecond);

void BM_RotateZoomTile(benchmark::State& state) {
    OpenDisplay();
    int angle = 0;
    for (auto _ : state) {
        elDraw::RotateZoomTile(144, 44, 656, 556, angle, 1.7f, Texture256(), 0, 0, 256, 256);
        angle = (angle + 7) % 360;
    }
    state.SetBytesProcessed(state.iterations() * 512 * 512 * 2);
}
BENCHMARK(BM_RotateZoomTile)->Unit(benchmark::kMicrosecond);

void BM_MemcpyRotationBytes(benchmark::State& state) {
    CopyRows(state, 512, 512 * 2);
}
BENCHMARK(BM_MemcpyRotationBytes)->Unit(benchmark::kMicrosecond);

void BM_DrawPolarMap(benchmark::State& state) {
    OpenDisplay();
    static bool made = false;
    if (!made) {
        elDraw::MakePolarMap(256, 256, 640, 480, -1, -1, -1, 0, 0, 0);
        made = true;
    }
    int du = 0;
    for (auto _ : state) {
        elDraw::DrawPolarMap(80, 60, du, du * 2, Texture256());
        du += 3;
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_DrawPolarMap)->Unit(benchmark::kMicrosecond);

void BM_MemcpyPolarMapBytes(benchmark::State& state) {
    CopyRows(state, 480, 640 * 2);
}
BENCHMARK(BM_MemcpyPolarMapBytes)->Unit(benchmark::kMicrosecond);

template <bool plain>
void BM_DrawDisplace(benchmark::State& state) {
    OpenDisplay();
    elDraw::draw.effectReference = plain;
    static const int map = Picture(800, 600, [](int x, int y) {
        const int red = static_cast<int>(15.5 + 15.5 * std::sin(x * 0.05 + y * 0.11));
        return static_cast<uint16_t>(red << 11 | 1);
    });
    for (auto _ : state) elDraw::DrawDisplace(0, 0, 1.0f, map, 0, 0, 800, 600);
    elDraw::draw.effectReference = 0;
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 2);
}
BENCHMARK(BM_DrawDisplace<false>)->Name("BM_DrawDisplace")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawDisplace<true>)->Name("BM_DrawDisplacePlain")->Unit(benchmark::kMicrosecond);

void BM_MemcpyScreenBytes(benchmark::State& state) {
    CopyRows(state, 600, 800 * 2);
}
BENCHMARK(BM_MemcpyScreenBytes)->Unit(benchmark::kMicrosecond);

template <bool plain>
void BM_DrawGlow(benchmark::State& state) {
    OpenDisplay();
    elDraw::draw.effectReference = plain;
    // A bright disc: every pixel sends rays in all eight directions, most of them 30 long.
    static const int star = Picture(64, 64, [](int x, int y) {
        const int dx = x - 32, dy = y - 32;
        return static_cast<uint16_t>(dx * dx + dy * dy < 30 * 30 ? 0xFFFF : 0);
    });
    for (auto _ : state) elDraw::DrawGlow(368, 268, 0, 0, 0, 0xFF, 1, star, 0, 0, 64, 64);
    elDraw::draw.effectReference = 0;
    state.SetBytesProcessed(state.iterations() * 124 * 126 * 2);
}
BENCHMARK(BM_DrawGlow<false>)->Name("BM_DrawGlow")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGlow<true>)->Name("BM_DrawGlowPlain")->Unit(benchmark::kMicrosecond);

void BM_MemcpyGlowBytes(benchmark::State& state) {
    // The rays reach 30 columns and 31 rows beyond the sprite: 124 x 126 pixels.
    CopyRows(state, 126, 124 * 2);
}
BENCHMARK(BM_MemcpyGlowBytes)->Unit(benchmark::kMicrosecond);

void BM_DrawWave(benchmark::State& state) {
    OpenDisplay();
    static const int picture = Picture(768, 576, [](int x, int y) {
        return static_cast<uint16_t>(((x + 7 * y) % 50) < 15 ? 0 : 0x1234 + x);
    });
    for (auto _ : state) elDraw::DrawWave(16, 12, 12, 2, 90.0f, picture, 0, 0, 768, 576, 0);
    state.SetBytesProcessed(state.iterations() * 768 * 576 * 2);
}
BENCHMARK(BM_DrawWave)->Unit(benchmark::kMicrosecond);

void BM_MemcpyWaveBytes(benchmark::State& state) {
    CopyRows(state, 576, 768 * 2);
}
BENCHMARK(BM_MemcpyWaveBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
