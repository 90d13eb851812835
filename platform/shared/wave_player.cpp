// The synchronous wave player: a PCM WAVE file becomes one voice of the shared output, and the
// call returns once that voice has played to its end and the output has sent it out.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/riff_file.h"
#include "platform/shared/sound_output.h"
#include "platform/sound.h"
#include "platform/system.h"

namespace os {
namespace {

bool ReadPcmWave(const char* file, WaveFormat* format, std::vector<uint8_t>* data) {
    RiffFile* f = MmioOpen(file);
    if (!f) return false;
    bool ok = false;
    RiffChunk riff, fmt, chunk;
    riff.formType = MakeFourCC('W', 'A', 'V', 'E');
    fmt.id = MakeFourCC('f', 'm', 't', ' ');
    chunk.id = MakeFourCC('d', 'a', 't', 'a');
    uint8_t head[16];
    if (MmioDescend(f, &riff, nullptr, MMIO_FINDRIFF) &&
        MmioDescend(f, &fmt, &riff, MMIO_FINDCHUNK) && fmt.size >= 16 &&
        MmioRead(f, head, 16) == 16) {
        *format = WaveFormatFromBytes(head, 16);
        format->cbSize = 0;
        if (sound::PlayablePcm(*format) && MmioSeek(f, riff.dataOffset + 4, SEEK_SET) >= 0 &&
            MmioDescend(f, &chunk, &riff, MMIO_FINDCHUNK) && chunk.size <= DSBSIZE_MAX) {
            data->resize(chunk.size);
            ok = MmioRead(f, data->data(), chunk.size) == static_cast<int64_t>(chunk.size);
        }
    }
    MmioClose(f);
    return ok && data->size() >= format->blockAlign;
}

}  // namespace

bool PlaySoundSync(const char* file) {
    WaveFormat format;
    std::vector<uint8_t> data;
    if (!file || !ReadPcmWave(file, &format, &data)) {
        MessageBeep(0);  // the default sound stands in for one that cannot be played
        return false;
    }
    if (!sound::Attach(sound::kWavePlayer)) return false;
    mixer::Voice voice;
    voice.data = data.data();
    voice.frames = static_cast<uint32_t>(data.size() / format.blockAlign);
    voice.channels = static_cast<uint8_t>(format.channels);
    voice.bits = static_cast<uint8_t>(format.bitsPerSample);
    voice.frequency = format.samplesPerSec;
    voice.step = mixer::StepFor(voice.frequency, sound::Format().rate);
    voice.playing = true;
    sound::CatchUp();
    sound::AddVoice(&voice);
    sound::Started();
    // The sound's own length, and once more as much again for a device that runs late.
    const uint64_t lengthMs = uint64_t{voice.frames} * 1000 / format.samplesPerSec;
    const uint64_t periodMs = uint64_t{sound::PeriodFrames()} * 1000 / sound::Format().rate + 1;
    for (uint64_t waited = 0; waited <= 2 * lengthMs + 1000; waited += 5) {
        Sleep(5);
        sound::CatchUp();
        std::lock_guard<std::mutex> g(sound::MixerLock());
        if (!voice.playing) break;
    }
    Sleep(static_cast<uint32_t>(periodMs));  // the last block leaves the device
    sound::CatchUp();
    sound::RemoveVoice(&voice);
    sound::Detach(sound::kWavePlayer);
    return true;
}

}  // namespace os
