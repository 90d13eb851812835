// The MIDI piece: the showcase's own eight bars played through the sequencer; looping, it starts
// again each time the window hears that it has ended (Enter ends the loop after this pass), or
// it plays once and closes.
#include <cstdio>
#include <cstdlib>

#include "app/showcase/scenes/sound_common.h"
#include "app/showcase/showcase.h"
#include "engine/sound/el_sound.h"

namespace {

struct State {
    int passes = 0;
    long lastPosition = 0;
    char mode[32] = "";
    long position = 0, length = 0;
} state;

long Query(const char* what) {
    char reply[32] = {};
    os::MciSendString(what, reply, sizeof reply, false);
    return std::atol(reply);
}

void Enter(int variant) {
    showcaseSound::Quiet();
    showcaseSound::Effects();
    elSound::PlayMidi("showcase\\theme.mid", variant == 0 ? 1 : 0);
    state.passes = 1;
    state.lastPosition = 0;
}

void Frame(int variant) {
    state.mode[0] = 0;
    os::MciSendString("status midi mode", state.mode, sizeof state.mode, false);
    state.position = Query("status midi position");
    state.length = Query("status midi length");
    if (state.position + 500 < state.lastPosition) ++state.passes;
    state.lastPosition = state.position;
    showcaseSound::Label(40, 70, 0xFFE0A0, "%s",
                         variant == 0 ? "PlayMidi(theme.mid, loop 1); Enter: StopMidiLoop"
                                      : "PlayMidi(theme.mid, loop 0); Enter: play it again");
    showcaseSound::Label(40, 110, elSound::soundState.midiOpen ? 0x80FF80 : 0xA0A0A0, "%s, pass %d, loop %d",
                         state.mode[0] ? state.mode : "closed", state.passes, elSound::soundState.midiLoop);
    showcaseSound::Label(40, 150, 0xFFFFFF, "%.1f s of %.1f s", state.position / 1000.0,
                         state.length / 1000.0);
    showcaseSound::DrawPointer(
        40, 180, 720, state.length > 0 ? static_cast<float>(state.position) / state.length : 0.0f);
    showcase.readout[0] = elSound::soundState.midiOpen;
    showcase.readout[1] = elSound::soundState.midiLoop;
    showcase.readout[2] = static_cast<int32_t>(state.position);
    showcase.readout[3] = static_cast<int32_t>(state.length);
    showcase.readout[4] = state.passes;
}

void Run(int variant) {
    if (variant == 0) {
        elSound::StopMidiLoop();
    } else {
        elSound::PlayMidi("showcase\\theme.mid", 0);
        state.passes = 1;
    }
}

void Status(int, char* line) {
    std::snprintf(line, 120, "MIDI %s, pass %d, %.1f s of %.1f s",
                  state.mode[0] ? state.mode : "closed", state.passes, state.position / 1000.0,
                  state.length / 1000.0);
}

}  // namespace

extern const ShowcaseScene soundMidiScene{
    "sound_midi", "MIDIのループ再生", "MIDI piece, looping", 2, Enter, Frame, Run,
    Status,       [] { state = {}; },
};
