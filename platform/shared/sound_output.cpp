// The shared sound output: its users, its format, its voices, and the render that the backend
// calls for every block of samples: the MIDI piece, then every playing voice, summed and written
// in the output's format.
#include "platform/shared/sound_output.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/shared/backend.h"
#include "platform/shared/midi_sequencer.h"

namespace os::sound {
namespace {

constexpr uint32_t kBlockFrames = 1024;

// The output and its voices, as long as the process: its users open and close it, and the voices
// are their owners' (no reset could take them away).
struct Output {
    uint32_t users = 0;
    bool open = false;
    OutputFormat format;
    uint32_t periodFrames = 512;
    std::vector<mixer::Voice*> voices;
    std::string lastComplaint;
    std::mutex mixerLock;
    // Blocks of the render, used by one caller at a time (the device's thread or the headless
    // clock).
    float accumulator[kBlockFrames * 2] = {};
    float midi[kBlockFrames * 2] = {};
};

Output& TheOutput() {
    static Output output;
    return output;
}

void Complain(const std::string& why) {
    Output& o = TheOutput();
    if (why == o.lastComplaint) return;  // said once is enough
    o.lastComplaint = why;
    std::fprintf(stderr, "sound: no audio output (%s); the program runs without sound\n",
                 why.c_str());
}

}  // namespace

bool Attach(User user) {
    Output& o = TheOutput();
    if (!o.open) {
        std::string why;
        uint32_t period = 0;
        if (!backend::OpenSoundOutput(o.format, &period, &why)) {
            Complain(why.empty() ? "the device could not be opened" : why);
            return false;
        }
        o.open = true;
        o.periodFrames = period ? period : 512;
        midi::RateChanged(o.format.rate);
    }
    o.users |= user;
    return true;
}

void Detach(User user) {
    Output& o = TheOutput();
    o.users &= ~static_cast<uint32_t>(user);
    if (o.users || !o.open) return;
    backend::CloseSoundOutput();
    o.open = false;
}

bool IsOpen() {
    return TheOutput().open;
}

const OutputFormat& Format() {
    return TheOutput().format;
}

bool ChangeFormat(const OutputFormat& format) {
    Output& o = TheOutput();
    if (format == o.format) return true;
    if (!o.open) {
        o.format = format;
        return true;
    }
    CatchUp();
    backend::CloseSoundOutput();
    const OutputFormat before = o.format;
    o.format = format;
    std::string why;
    uint32_t period = 0;
    if (!backend::OpenSoundOutput(o.format, &period, &why)) {
        o.format = before;
        if (!backend::OpenSoundOutput(o.format, &period, &why)) {
            o.open = false;
            o.users = 0;
            Complain(why);
        }
        return false;
    }
    o.periodFrames = period ? period : 512;
    {
        // Every voice's step depends on the output rate.
        std::lock_guard<std::mutex> lock(TheOutput().mixerLock);
        for (mixer::Voice* v : o.voices) v->step = mixer::StepFor(v->frequency, o.format.rate);
    }
    midi::RateChanged(o.format.rate);
    if (Busy()) backend::RunSoundOutput();
    return true;
}

uint32_t PeriodFrames() {
    return TheOutput().periodFrames;
}

std::mutex& MixerLock() {
    return TheOutput().mixerLock;
}

void CatchUp() {
    if (TheOutput().open) backend::CatchUpSoundOutput();
}

void AddVoice(mixer::Voice* voice) {
    std::lock_guard<std::mutex> lock(TheOutput().mixerLock);
    TheOutput().voices.push_back(voice);
}

void RemoveVoice(mixer::Voice* voice) {
    std::lock_guard<std::mutex> lock(TheOutput().mixerLock);
    auto& v = TheOutput().voices;
    v.erase(std::remove(v.begin(), v.end(), voice), v.end());
}

void Started() {
    if (TheOutput().open) backend::RunSoundOutput();
}

bool Busy() {
    if (midi::Audible()) return true;
    std::lock_guard<std::mutex> lock(TheOutput().mixerLock);
    for (const mixer::Voice* v : TheOutput().voices)
        if (v->playing) return true;
    return false;
}

void Render(uint8_t* out, uint32_t frames) {
    Output& o = TheOutput();
    const int channels = o.format.channels;
    while (frames > 0) {
        const uint32_t n = std::min(frames, kBlockFrames);
        const uint32_t samples = n * channels;
        std::fill(o.accumulator, o.accumulator + samples, 0.0f);
        const bool midiHeard = midi::Render(o.midi, n);
        {
            std::lock_guard<std::mutex> lock(TheOutput().mixerLock);
            for (mixer::Voice* v : o.voices)
                mixer::MixVoice(*v, o.accumulator, static_cast<int>(n), channels);
        }
        if (midiHeard) {
            for (uint32_t i = 0; i < n; ++i) {
                const float l = o.midi[2 * i] * 32768.0f, r = o.midi[2 * i + 1] * 32768.0f;
                if (channels == 2) {
                    o.accumulator[2 * i] += l;
                    o.accumulator[2 * i + 1] += r;
                } else {
                    o.accumulator[i] += (l + r) * 0.5f;
                }
            }
        }
        mixer::WriteSamples(o.accumulator, static_cast<int>(samples), o.format.bits, out);
        out += n * o.format.FrameBytes();
        frames -= n;
    }
}

}  // namespace os::sound
