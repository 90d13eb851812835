// Writing a screenshot: a frame of the game's start room (after 30 frames on the headless
// backend with the bundled world) written as a compressed PNG, the file's size a counter.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_window.h"
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/world/game_screen.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/system.h"

namespace {

const headless::Frame& StartRoomFrame() {
    static bool made = false;
    if (!made) {
        bench::EnterProgramFolder();
        headless::Reset();
        bench::OpenEngineWindow();
        GameInit();
        for (int i = 0; i < 30; ++i) {
            os::Message m;
            while (os::PeekMessage(&m) && m.id != os::WM_QUIT) os::DispatchMessage(m);
            GameFrame();
        }
        made = true;
    }
    return headless::LastPresentedFrame();
}

void BM_ScreenshotPng(benchmark::State& state) {
    const headless::Frame& frame = StartRoomFrame();
    const std::string path = "/tmp/screenshot_bench_" + std::to_string(::getpid()) + ".png";
    for (auto _ : state)
        if (!os::WritePng(path, frame.width, frame.height, frame.rgb.data(),
                          static_cast<size_t>(frame.width)))
            state.SkipWithError("the picture was not written");
    struct stat st {};
    ::stat(path.c_str(), &st);
    state.counters["bytes"] = static_cast<double>(st.st_size);
    state.counters["stored_bytes"] = static_cast<double>(frame.width) * frame.height * 3;
    std::remove(path.c_str());
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
