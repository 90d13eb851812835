// The real sound device: how much sound it holds ahead of the ear, as the period it asks the
// mixer for and as the time between its requests, measured while a sound plays. SDL picks the
// device as it would for the program (SDL_AUDIODRIVER chooses another, e.g. "dummy" where there
// is no sound card).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/shared/sound_output.h"

namespace {

double NowMs() {
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_DeviceBuffer(benchmark::State& state) {
    if (!os::sound::Attach(os::sound::kWavePlayer)) {
        state.SkipWithError("no audio device (try SDL_AUDIODRIVER=dummy)");
        return;
    }
    // A looping voice of silence; the steps of its position show when the device takes samples.
    std::vector<int16_t> silence(44100 * 2);
    os::mixer::Voice v;
    v.data = reinterpret_cast<const uint8_t*>(silence.data());
    v.frames = 44100;
    v.channels = 2;
    v.playing = v.looping = true;
    v.frequency = 44100;
    v.step = os::mixer::StepFor(44100, os::sound::Format().rate);
    os::sound::AddVoice(&v);
    os::sound::Started();
    auto position = [&v] {
        std::lock_guard<std::mutex> g(os::sound::MixerLock());
        return v.position;
    };
    std::vector<double> gaps;
    for (auto _ : state) {
        uint64_t last = position();
        double since = NowMs();
        const double giveUp = since + 2000;
        for (int steps = 0; steps < 50 && NowMs() < giveUp;) {
            const uint64_t now = position();
            if (now != last) {
                const double t = NowMs();
                gaps.push_back(t - since);
                since = t;
                last = now;
                ++steps;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    os::sound::RemoveVoice(&v);
    os::sound::Detach(os::sound::kWavePlayer);
    if (gaps.empty()) {
        state.SkipWithError("the device took no samples");
        return;
    }
    std::sort(gaps.begin(), gaps.end());
    state.counters["period_ms"] = 1000.0 * os::sound::PeriodFrames() / os::sound::Format().rate;
    state.counters["request_gap_p50_ms"] = gaps[gaps.size() / 2];
    state.counters["request_gap_max_ms"] = gaps.back();
}
BENCHMARK(BM_DeviceBuffer)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
