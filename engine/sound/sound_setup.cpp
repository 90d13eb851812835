// The sound device's set-up and release with the display, and the MIDI player: one piece at a
// time through the sequencer's command strings, played again from its start when it ends while
// looping is on.
#include <cstdio>
#include <cstring>

#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"
#include "engine/sound/sound_table.h"
#include "engine/system/el_system.h"

namespace elSound {

os::SoundDevice* directSound = nullptr;
os::SoundBuffer* primaryBuffer = nullptr;
int32_t soundAvailable = 0;
int32_t reloading = 0;
int32_t midiOpen = 0;
int32_t midiLoop = 1;

namespace {

// Whether the MIDI set-up has said that a piece's command does not fit its buffer.
bool toldTooLong = false;

void Send(const char* command, bool notify = false) {
    os::MciSendString(command, nullptr, 0, notify);
}

// A command too long for its buffer is not sent cut: the piece plays nothing, which is said once.
void RefuseTooLong(int length) {
    if (toldTooLong) return;
    toldTooLong = true;
    std::fprintf(stderr,
                 "midi: the command to open a piece is %d bytes, longer than the %d that fit its "
                 "buffer (the program's folder is %zu bytes); such pieces play nothing\n",
                 length, elSystem::kTextBufferSize - 1, std::strlen(elDraw::ProgramFolder()));
}

}  // namespace

int Init() {
    // A device left from an earlier set-up goes first, with its buffers, so none is lost.
    if (directSound) Release();
    directSound = nullptr;
    primaryBuffer = nullptr;
    if (os::DirectSoundCreate(&directSound) != os::DS_OK) {
        directSound = nullptr;
        soundAvailable = 0;
        return 0;
    }
    if (os::SetCooperativeLevel(directSound, os::DSSCL_PRIORITY) != os::DS_OK)
        os::SetCooperativeLevel(directSound, os::DSSCL_NORMAL);
    os::SoundBufferDesc primary;
    primary.flags = os::DSBCAPS_PRIMARYBUFFER;
    if (os::CreateSoundBuffer(directSound, primary, &primaryBuffer) != os::DS_OK)
        primaryBuffer = nullptr;
    for (SoundObject& s : sounds)
        for (SoundCopy& c : s.copy) c.buffer = nullptr;
    reloading = 0;
    soundAvailable = 1;
    return 1;
}

void Release() {
    if (!soundAvailable) return;
    for (SoundObject& s : sounds)
        if (s.inUse) detail::DropBuffers(s, s.copies);
    if (primaryBuffer) {
        os::Release(primaryBuffer);
        primaryBuffer = nullptr;
    }
    if (directSound) {
        os::Release(directSound);  // and any buffer still held by an entry not in use
        directSound = nullptr;
    }
    for (SoundObject& s : sounds)
        for (SoundCopy& c : s.copy) c.buffer = nullptr;
    // Without the device, the operations do nothing until the next set-up.
    soundAvailable = 0;
}

void InitMidi() {
    midiOpen = 0;
    midiLoop = 1;
    toldTooLong = false;
}

void PlayMidi(const char* name, int loop) {
    char command[elSystem::kTextBufferSize];
    const int n = std::snprintf(command, sizeof command, "open \"%s%s\" type sequencer alias midi",
                                elDraw::ProgramFolder(), name ? name : "");
    if (midiOpen) StopMidi();
    if (n >= 0 && n < static_cast<int>(sizeof command))
        Send(command);
    else
        RefuseTooLong(n);
    Send("seek midi to start");
    Send("play midi notify", true);
    midiOpen = 1;
    midiLoop = loop;
}

void MidiNotify() {
    if (midiLoop) {
        Send("seek midi to start");
        Send("play midi notify", true);
    } else {
        StopMidi();
    }
}

void StopMidi() {
    if (!midiOpen) return;
    Send("stop midi");
    Send("close midi");
    midiOpen = 0;
}

void CloseMidi() {
    Send("stop midi");
    Send("close midi");
}

void StopMidiLoop() {
    midiLoop = 0;
}

}  // namespace elSound
