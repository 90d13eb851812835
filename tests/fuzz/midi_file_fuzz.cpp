// libFuzzer target for MIDI files, played as the engine plays them: each input is written beside
// the program and played looping through the sequencer and the real synthesizer for a second of
// the headless clock, with the window procedure restarting it at each end and the status asked
// along the way, then stopped. Any input must be refused or played without a memory error; the
// sequencer opens exactly the pieces its file check passes; and the synthesizer never stalls (a
// block that takes it longer than its limit is given up, and is a finding here, as a hang past
// libFuzzer's -timeout is).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"
#include "engine/system/el_system.h"
#include "platform/formats/midi_file.h"
#include "platform/headless/headless.h"
#include "platform/shared/midi_synth.h"
#include "platform/system.h"
#include "platform/window.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

constexpr int kFrames = 60;  // one second at 60 frames a second
std::string gPiecePath;      // beside the program, where the MIDI player looks

bool SetUpOnce() {
    if (!*os::midi::SoundFontPath()) {
        std::fprintf(stderr, "no General MIDI SoundFont: nothing to play the pieces through\n");
        std::exit(1);
    }
    const std::string folder = fuzz::StartEngine(64, 64);
    gPiecePath = folder + "midi-fuzz.mid";
    return true;
}

void TakeMessages() {
    os::Message m;
    while (os::PeekMessage(&m) && m.id != os::WM_QUIT) os::DispatchMessage(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUpOnce();
    (void)ready;
    FILE* f = std::fopen(gPiecePath.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    os::midi::PieceShape shape;
    std::string why;
    const bool playable = os::midi::CheckMidiFile(data, size, &shape, &why);
    elSound::PlayMidi("midi-fuzz.mid", 1);
    char reply[32];
    const bool opened = os::MciSendString("status midi mode", reply, sizeof reply, false) == 0;
    if (opened != playable) std::abort();
    for (int frame = 0; frame < kFrames; ++frame) {
        headless::Advance(1000000 / 60);
        TakeMessages();
        if (frame % 15 == 0) {
            os::MciSendString("status midi position", reply, sizeof reply, false);
            os::MciSendString("status midi length", reply, sizeof reply, false);
        }
    }
    elSound::StopMidi();
    TakeMessages();
    if (os::midi::Stalled()) std::abort();
    return 0;
}
