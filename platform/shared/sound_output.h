// The one sound output that the sound device, the MIDI sequencer and the wave player share. It
// is opened by its first user and closed after its last; it keeps the voices mixed into it; the
// backend asks it for samples (the real device from its audio thread, the headless one as its
// virtual clock advances). The game thread holds the mixer's lock only to change voices.
#pragma once
#include <cstdint>
#include <mutex>

#include "platform/shared/sound_mixer.h"
#include "platform/sound.h"

namespace os::sound {

struct OutputFormat {
    uint32_t rate = 44100;
    uint16_t channels = 2;
    uint16_t bits = 16;
    uint32_t FrameBytes() const { return channels * (bits / 8u); }
    bool operator==(const OutputFormat&) const = default;
};

// A PCM format the mixer plays: 1 or 2 channels of 8 or 16 bits, 100 … 200000 Hz, with the block
// alignment and byte rate that these imply.
bool PlayablePcm(const WaveFormat& format);

enum User : uint32_t { kDevice = 1, kSequencer = 2, kWavePlayer = 4 };

// False, with one line on stderr saying why, when there is no output to open.
bool Attach(User user);
void Detach(User user);
bool IsOpen();
const OutputFormat& Format();
// Reopens the output in another format (the MIDI synthesizer follows its rate).
bool ChangeFormat(const OutputFormat& format);
// Output frames the device takes at a time: how far the mix runs ahead of the play cursor.
uint32_t PeriodFrames();

// Held while voices are changed or mixed.
std::mutex& MixerLock();
// Brings the mix up to now before a voice is looked at (the headless clock; nothing for the
// real device, whose thread keeps it current).
void CatchUp();
void AddVoice(mixer::Voice* voice);
void RemoveVoice(mixer::Voice* voice);
// A voice has started: the device must be taking samples.
void Started();

// For the backends: renders `frames` output frames into `out` in the output's format.
void Render(uint8_t* out, uint32_t frames);
// Whether anything can be heard: a playing voice or a MIDI piece.
bool Busy();

}  // namespace os::sound
