// Linear interpolation was chosen over nearest-frame (which adds audible aliasing whenever the
// rate is not the output's) and over wider kernels (whose gain over the whole band is small for
// game sounds played near their own rate, at twice the cost or more). At a ratio of one it passes
// every frame through unchanged. The span loops below run over stretches of a voice in which
// both neighbours lie inside the buffer, so they carry no check; the frame that needs the
// buffer's start (or silence) after its last one goes through the general path.
#include "platform/shared/sound_mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace os::mixer {
namespace {

static_assert(std::endian::native == std::endian::little, "samples are read in place");

constexpr float kFraction = 1.0f / 4294967296.0f;

template <int Bits>
inline float SampleAt(const uint8_t* p) {
    if constexpr (Bits == 16) {
        int16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<float>(v);
    } else {
        return static_cast<float>(static_cast<int>(p[0]) - 128) * 256.0f;
    }
}

inline float Fraction(uint64_t position) {
    return static_cast<float>(static_cast<uint32_t>(position)) * kFraction;
}

inline float Lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// Adds n frames in which frame idx + 1 exists for every position.
template <int In, int Bits, int Out>
void Span(const uint8_t* data, uint64_t& position, uint64_t step, float gainLeft, float gainRight,
          float* acc, int n) {
    constexpr size_t kFrameBytes = In * Bits / 8;
    constexpr size_t kSampleBytes = Bits / 8;
    const float gainMono = (gainLeft + gainRight) * 0.5f;
    uint64_t pos = position;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = data + static_cast<size_t>(pos >> kFractionBits) * kFrameBytes;
        const float f = Fraction(pos);
        if constexpr (In == 1) {
            const float s = Lerp(SampleAt<Bits>(p), SampleAt<Bits>(p + kFrameBytes), f);
            if constexpr (Out == 2) {
                acc[0] += s * gainLeft;
                acc[1] += s * gainRight;
            } else {
                acc[0] += s * gainMono;
            }
        } else {
            const float l = Lerp(SampleAt<Bits>(p), SampleAt<Bits>(p + kFrameBytes), f);
            const float r = Lerp(SampleAt<Bits>(p + kSampleBytes),
                                 SampleAt<Bits>(p + kFrameBytes + kSampleBytes), f);
            if constexpr (Out == 2) {
                acc[0] += l * gainLeft;
                acc[1] += r * gainRight;
            } else {
                acc[0] += (l * gainLeft + r * gainRight) * 0.5f;
            }
        }
        acc += Out;
        pos += step;
    }
    position = pos;
}

using SpanFunction = void (*)(const uint8_t*, uint64_t&, uint64_t, float, float, float*, int);

SpanFunction SpanFor(int in, int bits, int out) {
    static constexpr SpanFunction kSpans[2][2][2] = {
        {{Span<1, 8, 1>, Span<1, 8, 2>}, {Span<1, 16, 1>, Span<1, 16, 2>}},
        {{Span<2, 8, 1>, Span<2, 8, 2>}, {Span<2, 16, 1>, Span<2, 16, 2>}}};
    return kSpans[in == 2][bits == 16][out == 2];
}

float SampleOf(const Voice& v, uint32_t frame, int channel) {
    const uint8_t* p = v.data + (static_cast<size_t>(frame) * v.channels + channel) * (v.bits / 8);
    return v.bits == 16 ? SampleAt<16>(p) : SampleAt<8>(p);
}

// The frame after `frame`: the buffer's first for a looping voice, silence after a one-shot.
float NextSampleOf(const Voice& v, uint32_t frame, int channel) {
    if (frame + 1 < v.frames) return SampleOf(v, frame + 1, channel);
    return v.looping ? SampleOf(v, 0, channel) : 0.0f;
}

// One output frame at the voice's position, with every check.
void MixOneFrame(Voice& v, float* acc, int outputChannels) {
    const uint32_t frame = static_cast<uint32_t>(v.position >> kFractionBits);
    const float f = Fraction(v.position);
    const float l = Lerp(SampleOf(v, frame, 0), NextSampleOf(v, frame, 0), f);
    if (v.channels == 1) {
        if (outputChannels == 2) {
            acc[0] += l * v.gainLeft;
            acc[1] += l * v.gainRight;
        } else {
            acc[0] += l * ((v.gainLeft + v.gainRight) * 0.5f);
        }
    } else {
        const float r = Lerp(SampleOf(v, frame, 1), NextSampleOf(v, frame, 1), f);
        if (outputChannels == 2) {
            acc[0] += l * v.gainLeft;
            acc[1] += r * v.gainRight;
        } else {
            acc[0] += (l * v.gainLeft + r * v.gainRight) * 0.5f;
        }
    }
    v.position += v.step;
}

// Wraps or ends a voice whose position has passed its last frame; false when it has ended.
bool KeepInside(Voice& v) {
    const uint64_t end = uint64_t{v.frames} << kFractionBits;
    if (v.position < end) return true;
    if (v.looping) {
        v.position %= end;
        return true;
    }
    v.playing = false;
    v.position = 0;
    return false;
}

// An empty buffer cannot play; a held one waits.
bool Audible(Voice& v) {
    if (v.playing && (v.frames == 0 || !v.data)) {
        v.playing = false;
        v.position = 0;
    }
    return v.playing && !v.held;
}

}  // namespace

uint64_t StepFor(uint32_t frequency, uint32_t outputRate) {
    if (outputRate == 0 || frequency == 0) return kOneFrame;
    return (uint64_t{frequency} << kFractionBits) / outputRate;
}

float Gain(int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= -10000) return 0.0f;
    if (hundredthsOfDecibel >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

void PanGains(int32_t volume, int32_t pan, float* left, float* right) {
    const int64_t l = int64_t{volume} - std::max<int64_t>(pan, 0);
    const int64_t r = int64_t{volume} + std::min<int64_t>(pan, 0);
    *left = Gain(static_cast<int32_t>(std::max<int64_t>(l, -10000)));
    *right = Gain(static_cast<int32_t>(std::max<int64_t>(r, -10000)));
}

void MixVoice(Voice& v, float* acc, int frames, int outputChannels) {
    if (!Audible(v)) return;
    const SpanFunction span = SpanFor(v.channels, v.bits, outputChannels);
    const uint64_t spanLimit = uint64_t{v.frames - 1} << kFractionBits;
    const uint64_t step = std::max<uint64_t>(v.step, 1);
    while (frames > 0) {
        if (!KeepInside(v)) return;
        if (v.position < spanLimit) {
            const uint64_t reach = (spanLimit - v.position + step - 1) / step;
            const int n =
                static_cast<int>(std::min<uint64_t>(reach, static_cast<uint64_t>(frames)));
            span(v.data, v.position, step, v.gainLeft, v.gainRight, acc, n);
            acc += n * outputChannels;
            frames -= n;
        } else {
            MixOneFrame(v, acc, outputChannels);
            acc += outputChannels;
            --frames;
        }
    }
    KeepInside(v);
}

void MixVoicePlain(Voice& v, float* acc, int frames, int outputChannels) {
    for (int i = 0; i < frames; ++i) {
        if (!Audible(v) || !KeepInside(v)) return;
        MixOneFrame(v, acc + i * outputChannels, outputChannels);
    }
    if (Audible(v)) KeepInside(v);
}

void WriteSamples(const float* acc, int samples, int bits, uint8_t* out) {
    if (bits == 16) {
        for (int i = 0; i < samples; ++i) {
            const float v = std::clamp(acc[i], -32768.0f, 32767.0f);
            const auto s = static_cast<int16_t>(std::lrint(v));
            std::memcpy(out + 2 * i, &s, 2);
        }
    } else {
        for (int i = 0; i < samples; ++i) {
            const float v = std::clamp(acc[i] * (1.0f / 256.0f) + 128.0f, 0.0f, 255.0f);
            out[i] = static_cast<uint8_t>(std::lrint(v));
        }
    }
}

}  // namespace os::mixer
