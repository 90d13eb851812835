// The mixer and the MIDI synthesizer on the headless backend: sixteen playing voices (16-bit
// stereo 44.1 kHz sources at different rates and pans) mixed into 10 ms of output, by the span
// loops and by the plain loop side by side; and 10 ms of the showcase's MIDI piece synthesized.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/draw/el_draw.h"
#include "platform/shared/midi_sequencer.h"
#include "platform/shared/sound_mixer.h"
#include "platform/sound.h"

namespace {

using namespace os::mixer;

constexpr int kVoices = 16;
constexpr int kFrames = 441;  // 10 ms at 44.1 kHz

struct Voices {
    std::vector<int16_t> samples;
    Voice voice[kVoices];
    Voices() {
        std::mt19937 rng(5);
        samples.resize(44100 * 2 * 2);  // two seconds, stereo
        for (int16_t& s : samples) s = static_cast<int16_t>(rng() % 20000 - 10000);
        for (int i = 0; i < kVoices; ++i) {
            Voice& v = voice[i];
            v.data = reinterpret_cast<const uint8_t*>(samples.data());
            v.frames = static_cast<uint32_t>(samples.size() / 2);
            v.channels = 2;
            v.bits = 16;
            v.playing = true;
            v.looping = true;
            v.frequency = 30000 + 2000 * static_cast<uint32_t>(i);  // 30 … 60 kHz
            v.step = StepFor(v.frequency, 44100);
            v.position = static_cast<uint64_t>(i) * 7919 * kOneFrame;
            PanGains(-300 * (i % 4), -8000 + 1000 * i, &v.gainLeft, &v.gainRight);
        }
    }
};

template <void (*Mix)(Voice&, float*, int, int)>
void MixBlock(benchmark::State& state) {
    Voices voices;
    std::vector<float> acc(kFrames * 2);
    std::vector<uint8_t> out(kFrames * 4);
    for (auto _ : state) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (Voice& v : voices.voice) Mix(v, acc.data(), kFrames, 2);
        WriteSamples(acc.data(), kFrames * 2, 16, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voice_frames_per_s"] = benchmark::Counter(
        static_cast<double>(kVoices * kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MixSixteenVoicesTenMs(benchmark::State& state) {
    MixBlock<MixVoice>(state);
}
BENCHMARK(BM_MixSixteenVoicesTenMs)->Unit(benchmark::kMicrosecond);

void BM_MixSixteenVoicesTenMsPlain(benchmark::State& state) {
    MixBlock<MixVoicePlain>(state);
}
BENCHMARK(BM_MixSixteenVoicesTenMsPlain)->Unit(benchmark::kMicrosecond);

// 10 ms of the showcase's piece, from its start and on as it plays (started again at its end).
void BM_MidiPieceTenMs(benchmark::State& state) {
    os::SoundDevice* device = nullptr;
    os::DirectSoundCreate(&device);
    const std::string open = "open \"" + std::string(elDraw::ProgramFolder()) +
                             "showcase\\theme.mid\" type sequencer alias bench";
    if (os::MciSendString(open.c_str(), nullptr, 0, false) != 0) {
        state.SkipWithError("no SoundFont, or no showcase\\theme.mid beside the benchmark");
        os::Release(device);
        return;
    }
    os::MciSendString("play bench", nullptr, 0, false);
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        if (!os::midi::Render(out.data(), kFrames)) {
            state.PauseTiming();
            os::MciSendString("seek bench to start", nullptr, 0, false);
            os::MciSendString("play bench", nullptr, 0, false);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(out.data());
    }
    os::MciSendString("close bench", nullptr, 0, false);
    os::Release(device);
}
BENCHMARK(BM_MidiPieceTenMs)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
