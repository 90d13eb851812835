// GameFrame on the headless backend with the bundled world: an ordinary frame, the start-up, a
// frame of the boss fight (the dragon's body picture reloaded every frame), and a frame with all
// four enemy tables full in the start room.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/enemies/dragon.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "game/world/game_screen.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

using Clock = std::chrono::steady_clock;

void StartGame() {
    headless::Reset();
    elDraw::Release();
    bench::OpenEngineWindow();
    game.worldTables.stageLoaded = game.worldTables.mapLoaded = 0;
    game.dragonStarted = 0;
    game.bossActive = 0;
    GameInit();
}

void Pump() {
    os::Message m;
    while (os::PeekMessage(&m) && m.id != os::WM_QUIT) os::DispatchMessage(m);
}

void ReportFrames(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
}

// `frames` frames, each timed on its own.
std::vector<double> TimeFrames(int frames) {
    std::vector<double> us;
    us.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        Pump();
        const auto t0 = Clock::now();
        GameFrame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return us;
}

void BM_StartUpToFirstPresent(benchmark::State& state) {
    bench::EnterProgramFolder();
    for (auto _ : state) {
        const uint64_t presents = headless::PresentCount();
        StartGame();
        GameFrame();
        benchmark::DoNotOptimize(presents);
    }
}
// One cold start: the pictures are decoded for the first time in this process.
BENCHMARK(BM_StartUpToFirstPresent)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameFrame(benchmark::State& state) {
    bench::EnterProgramFolder();
    StartGame();
    GameFrame();
    std::vector<double> us;
    for (auto _ : state) us = TimeFrames(1000);
    ReportFrames(state, us);
}
BENCHMARK(BM_GameFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BossFrame(benchmark::State& state) {
    bench::EnterProgramFolder();
    StartGame();
    GameFrame();
    // Into the boss room with the three damenzu back from the room change.
    roomCol = roomRow = game.worldTables.stageData[2];
    cameraX = 768.0f * roomCol;
    cameraY = 576.0f * roomRow;
    for (int k = 0; k < 3; ++k) game.damenzuState[k] = Returning;
    GameFrame();
    TimeFrames(600);  // through the descent; the body is now reloaded every frame
    std::vector<double> us;
    for (auto _ : state) us = TimeFrames(1000);
    ReportFrames(state, us);
    state.counters["dragon_phase"] = game.dragon.phase;
}
BENCHMARK(BM_BossFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// 400 enemies: every brawler prints its two diagnostic lines, so text weighs on this frame.
void BM_CrowdFrame(benchmark::State& state) {
    bench::EnterProgramFolder();
    StartGame();
    GameFrame();
    const float x0 = 768.0f * roomCol + 60, y0 = 576.0f * roomRow + 60;
    for (int i = 0; i < kEnemyCount; ++i) {
        const float x = x0 + 64.0f * static_cast<float>(i % 10), y = y0 + 48.0f * (i / 10);
        spawnBrawler(i, x, y);
        spawnProwler(i, x + 24, y + 12);
        spawnArcher(i, x + 8, y + 24);
        spawnSentry(i, x + 32, y + 36);
    }
    std::vector<double> us;
    for (auto _ : state) us = TimeFrames(300);
    ReportFrames(state, us);
}
BENCHMARK(BM_CrowdFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
