// The sprite draw calls on the headless backend's surfaces: a room-sized keyed picture and a
// small sprite against memcpy of the same bytes, and the dragon's per-frame picture reload; the
// widening of a 16-bit frame for the window against a memcpy of its output; a line of text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/headless_display.h"
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/headless/headless.h"
#include "platform/sdl/pixel_convert.h"
#include "platform/system.h"

namespace {

void OpenDisplay() {
    bench::OpenHeadlessDisplay();
}

// A blank object whose rows hold runs of the key (black, 0) — about 30 % of the pixels —
// between runs of colour, as a room picture with its transparent ground has.
int KeyedPicture(int w, int h) {
    const int n = elDraw::CreateObject(w, h, 2);
    void* bits = nullptr;
    int pitch = 0;
    os::Lock(elDraw::draw.objects[n].surface, &bits, &pitch);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + y * pitch);
        for (int x = 0; x < w; ++x)
            row[x] = ((x + 7 * y) % 50) < 15 ? 0 : static_cast<uint16_t>(0x1234 + x);
    }
    os::Unlock(elDraw::draw.objects[n].surface);
    return n;
}

void BM_DrawObjectRoom(benchmark::State& state) {
    OpenDisplay();
    const int room = KeyedPicture(768, 576);
    for (auto _ : state) elDraw::DrawObject(16, 12, room, 0, 0, 768, 576);
    state.SetBytesProcessed(state.iterations() * 768 * 576 * 2);
}
BENCHMARK(BM_DrawObjectRoom)->Unit(benchmark::kMicrosecond);

void BM_DrawObjectOpaqueRoom(benchmark::State& state) {
    OpenDisplay();
    const int room = KeyedPicture(768, 576);
    for (auto _ : state) elDraw::DrawObjectOpaque(16, 12, room, 0, 0, 768, 576);
    state.SetBytesProcessed(state.iterations() * 768 * 576 * 2);
}
BENCHMARK(BM_DrawObjectOpaqueRoom)->Unit(benchmark::kMicrosecond);

void BM_MemcpyRoomBytes(benchmark::State& state) {
    std::vector<uint8_t> from(800 * 600 * 2, 1), to(800 * 600 * 2);
    for (auto _ : state) {
        for (int y = 0; y < 576; ++y) std::memcpy(&to[(y + 12) * 1600 + 32], &from[y * 1536], 1536);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 768 * 576 * 2);
}
BENCHMARK(BM_MemcpyRoomBytes)->Unit(benchmark::kMicrosecond);

void BM_DrawObjectSprite48(benchmark::State& state) {
    OpenDisplay();
    const int sprite = KeyedPicture(48, 48);
    int x = 0;
    for (auto _ : state) {
        elDraw::DrawObject(100 + x, 200, sprite, 0, 0, 48, 48);
        x = (x + 1) & 255;
    }
}
BENCHMARK(BM_DrawObjectSprite48)->Unit(benchmark::kNanosecond);

// The room picture is drawn once per room from 8 x 8 tiles: 6912 of these per room.
void BM_DrawObjectTile8(benchmark::State& state) {
    OpenDisplay();
    const int sheet = KeyedPicture(640, 144);
    int t = 0;
    for (auto _ : state) {
        const int left = (t % 80) * 8, top = (t / 80 % 18) * 8;
        elDraw::DrawObject(8 * (t % 96), 8 * (t / 96 % 72), sheet, left, top, left + 8, top + 8);
        ++t;
    }
}
BENCHMARK(BM_DrawObjectTile8)->Unit(benchmark::kNanosecond);

void BM_SwapObjectDragonBody(benchmark::State& state) {
    OpenDisplay();
    std::string exe = os::GetModuleFileName();
    for (char& c : exe)
        if (c == '\\') c = '/';
    if (access((exe.substr(0, exe.rfind('/')) + "/BMP/boss01/dragon_haba00.bmp").c_str(), R_OK) !=
        0) {
        state.SkipWithError("the game's pictures are not beside the benchmark");
        return;
    }
    elDraw::SetColorKeyPixel();
    const int body = elDraw::LoadObject("bmp\\boss01\\dragon_haba00.bmp", 2);
    char path[] = "bmp\\boss01\\dragon_haba00.bmp";
    int wing = 0;
    for (auto _ : state) {
        path[23] = static_cast<char>('0' + wing);
        wing = (wing + 1) % 5;
        elDraw::SwapObject(path, body, 2);
    }
}
BENCHMARK(BM_SwapObjectDragonBody)->Unit(benchmark::kMicrosecond);

// An 800 x 600 R5G6B5 frame into X8R8G8B8 rows, as the present does, and a plain copy of the
// 32-bit rows it writes, which bounds it from below. The rows start on cache lines, as those of
// surfaces and of a window's shared memory do.
constexpr int kFrameWidth = 800, kFrameHeight = 600;

struct AlignedFrame {
    explicit AlignedFrame(size_t bytes)
        : pixels(static_cast<uint8_t*>(std::aligned_alloc(4096, bytes))) {}
    ~AlignedFrame() { std::free(pixels); }
    uint8_t* pixels;
};

void BM_Widen565Frame(benchmark::State& state) {
    AlignedFrame from(kFrameWidth * kFrameHeight * 2), to(kFrameWidth * kFrameHeight * 4);
    auto* source = reinterpret_cast<uint16_t*>(from.pixels);
    for (int i = 0; i < kFrameWidth * kFrameHeight; ++i)
        source[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    for (auto _ : state) {
        os::convert::Widen565(to.pixels, kFrameWidth * 4, from.pixels, kFrameWidth * 2, kFrameWidth,
                              kFrameHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight * 4);
}
BENCHMARK(BM_Widen565Frame)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrameOutput(benchmark::State& state) {
    const size_t bytes = kFrameWidth * kFrameHeight * 4;
    AlignedFrame from(bytes), to(bytes);
    std::memset(from.pixels, 0x5A, bytes);
    for (auto _ : state) {
        std::memcpy(to.pixels, from.pixels, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MemcpyFrameOutput)->Unit(benchmark::kMicrosecond);

// The line every brawler prints twice a frame.
void BM_PrintLine(benchmark::State& state) {
    OpenDisplay();
    int n = 0;
    for (auto _ : state) elDraw::Print(0, 20, "act=%d", (n++) & 3);
}
BENCHMARK(BM_PrintLine)->Unit(benchmark::kNanosecond);

void BM_PrintJapaneseLine(benchmark::State& state) {
    OpenDisplay();
    int n = 0;
    for (auto _ : state) elDraw::Print(400, 300, "PCのHP=%d", (n++) & 7);
}
BENCHMARK(BM_PrintJapaneseLine)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
