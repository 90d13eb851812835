// libFuzzer target for the WAVE readers: any input must be read or refused without a memory
// error. A file that is read holds a format block of 18 bytes and its extra bytes, and samples
// that fit the input; a readable PCM format is then mixed, to the end of the samples and round a
// loop, by both mixing loops, which must agree.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/sound/sound_reading.h"
#include "platform/riff_file.h"
#include "platform/shared/sound_mixer.h"
#include "platform/sound.h"

namespace {

using elSound::detail::WaveImage;

void CheckShape(bool ok, const WaveImage& w, size_t size) {
    if (!ok) {
        if (!w.format.empty() || !w.data.empty()) std::abort();
        return;
    }
    if (w.format.size() < 18 || w.data.size() > size) std::abort();
    const size_t extra = w.format[16] | w.format[17] << 8;
    if (w.format.size() != 18 + extra) std::abort();
}

void Mix(const WaveImage& w) {
    const os::WaveFormat f = os::WaveFormatFromBytes(w.format.data(), w.format.size());
    const bool pcm = f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
                     (f.bitsPerSample == 8 || f.bitsPerSample == 16);
    if (!pcm) return;
    const uint32_t align = f.channels * f.bitsPerSample / 8u;
    os::mixer::Voice v;
    v.data = w.data.data();
    v.frames = static_cast<uint32_t>(w.data.size() / align);
    v.channels = static_cast<uint8_t>(f.channels);
    v.bits = static_cast<uint8_t>(f.bitsPerSample);
    v.playing = true;
    v.looping = (w.data.size() & 1) != 0;
    v.step = os::mixer::StepFor(f.samplesPerSec % 200000 + 100, 44100);
    os::mixer::Voice plain = v;
    std::vector<float> a(2 * 512), b(2 * 512);
    os::mixer::MixVoice(v, a.data(), 512, 2);
    os::mixer::MixVoicePlain(plain, b.data(), 512, 2);
    if (a != b || v.position != plain.position) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveImage wave;
    os::RiffFile* file = os::MmioOpenMemory(data, size);
    const bool ok = elSound::detail::ReadWave(file, &wave);
    os::MmioClose(file);
    CheckShape(ok, wave, size);
    if (ok) Mix(wave);
    WaveImage image;
    const bool imageOk = elSound::detail::ReadWaveImage(data, size, &image);
    CheckShape(imageOk, image, size);
    return 0;
}
