// Sound tests: the display set up as the game does (which opens the sound device), the headless
// output kept in memory, a folder beside the program for the tests' own WAVE, pack and MIDI
// files, and helpers that read levels out of the rendered samples.
#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/el_sound.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_folders.h"

struct WaveShape {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
};

// Little-endian bytes of a PCM WAVE file holding `frames` frames made by `sample(frame, ch)`
// (full scale ±32767; 8-bit files keep the top byte).
template <typename Sample>
std::vector<uint8_t> WaveBytes(const WaveShape& shape, int frames, Sample sample) {
    std::vector<uint8_t> data;
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < shape.channels; ++ch) {
            const int v = sample(i, ch);
            if (shape.bits == 16) {
                data.push_back(static_cast<uint8_t>(v));
                data.push_back(static_cast<uint8_t>(v >> 8));
            } else {
                data.push_back(static_cast<uint8_t>((v >> 8) + 128));
            }
        }
    const uint32_t align = static_cast<uint32_t>(shape.channels * shape.bits / 8);
    std::vector<uint8_t> out;
    auto put = [&out](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&put](uint32_t v) { put(&v, 4); };
    auto u16 = [&put](uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    u32(static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()));
    put("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(shape.channels));
    u32(static_cast<uint32_t>(shape.rate));
    u32(static_cast<uint32_t>(shape.rate) * align);
    u16(static_cast<uint16_t>(align));
    u16(static_cast<uint16_t>(shape.bits));
    put("data", 4);
    u32(static_cast<uint32_t>(data.size()));
    put(data.data(), data.size());
    return out;
}

// A constant level: the easiest signal to read a gain from.
inline std::vector<uint8_t> FlatWave(const WaveShape& shape, int frames, int level) {
    return WaveBytes(shape, frames, [level](int, int) { return level; });
}

class SoundTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
        headless::CaptureSound(true);
    }

    // Writes a file into the test folder; returns its engine name relative to the program.
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
        files.Write(name, bytes);
        return dirName + "\\" + name;
    }
    // Makes a folder in the test folder.
    void Folder(const std::string& name) { files.MakeFolder(name); }
    std::string UnixPath(const std::string& name) const { return files.PathOf(name); }

    static void AdvanceMs(double ms) { headless::Advance(static_cast<uint64_t>(ms * 1000.0)); }

    // The output so far as 16-bit samples, interleaved by channel.
    static std::vector<int16_t> Output() {
        const auto& c = headless::CapturedSound();
        std::vector<int16_t> s(c.bytes.size() / 2);
        std::memcpy(s.data(), c.bytes.data(), s.size() * 2);
        return s;
    }
    // The output frame index of a moment, counted from the start of the capture.
    static size_t FrameAt(double ms) { return static_cast<size_t>(ms * 44.1); }
    // The largest magnitude of one channel over [fromMs, toMs) of the output.
    static int Peak(const std::vector<int16_t>& out, int channel, double fromMs, double toMs) {
        int peak = 0;
        for (size_t f = FrameAt(fromMs); f < FrameAt(toMs) && 2 * f + 1 < out.size(); ++f)
            peak = std::max(peak, std::abs(static_cast<int>(out[2 * f + channel])));
        return peak;
    }
    static void ClearOutput() { headless::CaptureSound(true); }

    // The tests' files, in a folder of this process's own beside the program.
    FolderBesideProgram files{"snd-" + std::to_string(::getpid())};
    const std::string dirName = files.name();
};
