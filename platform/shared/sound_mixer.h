// The mixer's inner work: a voice (the playing state of one buffer of PCM frames) is resampled
// to the output rate by linear interpolation between neighbouring frames, scaled by its two
// channel gains and added to a float accumulator; the accumulator is then written out in the
// output's sample format, saturating instead of wrapping.
#pragma once
#include <cstdint>

namespace os::mixer {

constexpr int kFractionBits = 32;  // positions and steps are frames in 32.32 fixed point
constexpr uint64_t kOneFrame = uint64_t{1} << kFractionBits;

struct Voice {
    const uint8_t* data = nullptr;
    uint32_t frames = 0;   // whole frames in `data`
    uint8_t channels = 1;  // 1 or 2, interleaved
    uint8_t bits = 16;     // 8 (unsigned) or 16 (signed, little-endian)
    bool playing = false;
    bool looping = false;
    bool held = false;      // skipped (neither heard nor advanced) while its bytes are written
    uint64_t position = 0;  // the next output frame's place in the buffer
    uint64_t step = kOneFrame;
    uint32_t frequency = 0;  // Hz; the step follows it and the output's rate
    float gainLeft = 1.0f, gainRight = 1.0f;
};

// Frames of the buffer per output frame for a buffer played at `frequency` Hz.
uint64_t StepFor(uint32_t frequency, uint32_t outputRate);
// Linear gain of an attenuation in hundredths of a decibel: 10^(v/2000); 0 from -10000 down.
float Gain(int32_t hundredthsOfDecibel);
// Channel gains of a volume and a pan: the far side is attenuated by |pan| hundredths of a
// decibel on top of the volume, the near side by the volume alone.
void PanGains(int32_t volume, int32_t pan, float* left, float* right);

// Adds `frames` output frames of the voice to `accumulator` (interleaved, 1 or 2 channels) and
// moves the voice on. A looping voice wraps to its start; another stops at its end and goes back
// to the start, as a finished buffer does.
void MixVoice(Voice& voice, float* accumulator, int frames, int outputChannels);
// The same result computed one sample at a time with every check inside the loop; the yardstick
// that the tests and the benchmark hold MixVoice against.
void MixVoicePlain(Voice& voice, float* accumulator, int frames, int outputChannels);

// Writes `samples` accumulated samples as 16-bit signed or 8-bit unsigned PCM, rounded to the
// nearest step and held at the format's limits.
void WriteSamples(const float* accumulator, int samples, int bits, uint8_t* out);

}  // namespace os::mixer
