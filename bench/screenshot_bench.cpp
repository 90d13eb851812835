// Writing a screenshot: a frame of the game's start room (after 30 frames on the headless
// backend with the bundled world) written as a compressed PNG, the file's size a counter.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/world/game_screen.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/system.h"

namespace {

// The world files lie beside the pictures, in the benchmark's own folder.
void EnterProgramFolder() {
    std::string exe = os::GetModuleFileName();
    for (char& c : exe)
        if (c == '\\') c = '/';
    if (chdir(exe.substr(0, exe.rfind('/')).c_str()) != 0) std::abort();
}

const headless::Frame& StartRoomFrame() {
    static bool made = false;
    if (!made) {
        EnterProgramFolder();
        headless::Reset();
        elSystem::Init();
        os::WindowClass cls;
        cls.proc = WndProc;
        cls.name = "DEFAULT";
        os::RegisterClass(cls);
        os::CreateWindow(0, "DEFAULT", "bench", os::WS_CAPTION, 0, 0, 806, 625);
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
