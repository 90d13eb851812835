// Frame pacing of the real backend: the idle pass pattern (some work, then elSystem::WaitFrame)
// at the game's 75 frames per second, whose budget is 13 ms. Reports how far the spacing of
// frames strays from the budget and how much CPU the wait burns per frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/system/el_system.h"

namespace {

constexpr int kFrames = 1000;
constexpr double kBudgetUs = 13000.0;

double NowUs(clockid_t clock) {
    timespec t;
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Stands in for a frame's drawing: the CPU stays busy for `us`.
void Work(double us) {
    const double end = NowUs(CLOCK_MONOTONIC) + us;
    while (NowUs(CLOCK_MONOTONIC) < end) {
    }
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

// One iteration is one frame; the argument is the frame's work in milliseconds.
void BM_FramePacing(benchmark::State& state) {
    const double workUs = static_cast<double>(state.range(0)) * 1000.0;
    std::vector<double> deviations, waitCpu;
    deviations.reserve(kFrames);
    waitCpu.reserve(kFrames);
    elSystem::SetFrameRate(75);
    elSystem::WaitFrame();  // the first wait starts from SetFrameRate, not from a frame
    double last = NowUs(CLOCK_MONOTONIC);
    for (auto _ : state) {
        Work(workUs);
        const double cpuBefore = NowUs(CLOCK_THREAD_CPUTIME_ID);
        elSystem::WaitFrame();
        const double now = NowUs(CLOCK_MONOTONIC);
        waitCpu.push_back(NowUs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore);
        deviations.push_back(std::fabs(now - last - kBudgetUs));
        last = now;
    }
    double cpu = 0;
    for (double c : waitCpu) cpu += c;
    state.counters["p50_dev_us"] = Percentile(deviations, 0.50);
    state.counters["p99_dev_us"] = Percentile(deviations, 0.99);
    state.counters["max_dev_us"] = *std::max_element(deviations.begin(), deviations.end());
    state.counters["wait_cpu_us"] = cpu / static_cast<double>(waitCpu.size());
}
BENCHMARK(BM_FramePacing)
    ->Arg(1)
    ->Arg(5)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
