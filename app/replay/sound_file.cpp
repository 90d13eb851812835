#include "app/replay/sound_file.h"

#include <cstdint>
#include <cstdio>

#include "platform/output_files.h"

namespace {

void Put16(FILE* f, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void Put32(FILE* f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool WriteSound(const std::string& path, const headless::SoundCapture& sound, int* error) {
    os::WholeFileWriter file;
    if (!file.Open(path, os::ExistingFile::Replace, error)) return false;
    FILE* f = file.stream();
    const auto size = static_cast<uint32_t>(sound.bytes.size());
    const auto channels = static_cast<uint16_t>(sound.channels ? sound.channels : 2);
    const auto bits = static_cast<uint16_t>(sound.bits ? sound.bits : 16);
    const uint32_t rate = sound.rate ? sound.rate : 44100;
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + size);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * align);
    Put16(f, align);
    Put16(f, bits);
    std::fwrite("data", 1, 4, f);
    Put32(f, size);
    std::fwrite(sound.bytes.data(), 1, size, f);
    return file.Commit(error);
}
