// The MIDI synthesizer: made (with its SoundFont) by the program's thread, then played only on a
// thread of its own, one block of sound at a time, for a caller that waits no longer than
// kStallMs. A synthesizer that overruns that is given up for the rest of the run: it may never
// return, and neither the output's thread nor the program's must wait for it again.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace os::midi {

constexpr uint32_t kStallMs = 2000;
constexpr uint32_t kSynthBlockFrames = 1024;

struct Synth {
    _fluid_hashtable_t* settings = nullptr;
    _fluid_synth_t* synth = nullptr;
    uint32_t rate = 0;
};

// The SoundFont a synthesizer loads (or would load): the environment's MILTERRA_SOUNDFONT when
// it names a file, else the first General MIDI font found among the system's; empty when none.
const char* SoundFontPath();
// The program's thread: a synthesizer at `rate` with the SoundFont loaded (false, with a line on
// stderr the first time, when there is no library or SoundFont); frees one never handed to Play.
bool MakeSynth(uint32_t rate, Synth* out);
void FreeSynth(Synth& synth);

// What the sequencer wants heard: this synthesizer, this piece from its start `start` (a new
// number each time it is sought), playing or not.
struct Cue {
    Synth synth;
    std::shared_ptr<const std::vector<uint8_t>> piece;
    uint64_t start = 0;
    bool playing = false;
};

struct Heard {
    bool sounded = false;   // `out` holds the block; else it is untouched
    bool finished = false;  // the piece of this start has played its last event
    bool ringing = false;   // notes still sound after the block
};

// Renders `frames` (at most kSynthBlockFrames) stereo frames of the cue into `out` on the
// synthesizer's thread. False when the thread gave up: now, or in an earlier call.
bool Play(const Cue& cue, float* out, uint32_t frames, Heard* heard);
bool Stalled();

}  // namespace os::midi
