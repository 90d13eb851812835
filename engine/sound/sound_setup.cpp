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

SoundState soundState;

namespace {

void Send(const char* command, bool notify = false) {
    os::MciSendString(command, nullptr, 0, notify);
}

// A command too long for its buffer is not sent cut: the piece plays nothing, which is said once.
void RefuseTooLong(int length) {
    if (soundState.toldCommandTooLong) return;
    soundState.toldCommandTooLong = true;
    std::fprintf(stderr,
                 "midi: the command to open a piece is %d bytes, longer than the %d that fit its "
                 "buffer (the program's folder is %zu bytes); such pieces play nothing\n",
                 length, elSystem::kTextBufferSize - 1, std::strlen(elDraw::ProgramFolder()));
}

}  // namespace

int Init() {
    // A device left from an earlier set-up goes first, with its buffers, so none is lost.
    if (soundState.directSound) Release();
    soundState.directSound = nullptr;
    soundState.primaryBuffer = nullptr;
    if (os::DirectSoundCreate(&soundState.directSound) != os::DS_OK) {
        soundState.directSound = nullptr;
        soundState.soundAvailable = 0;
        return 0;
    }
    if (os::SetCooperativeLevel(soundState.directSound, os::DSSCL_PRIORITY) != os::DS_OK)
        os::SetCooperativeLevel(soundState.directSound, os::DSSCL_NORMAL);
    os::SoundBufferDesc primary;
    primary.flags = os::DSBCAPS_PRIMARYBUFFER;
    if (os::CreateSoundBuffer(soundState.directSound, primary, &soundState.primaryBuffer) !=
        os::DS_OK)
        soundState.primaryBuffer = nullptr;
    for (SoundObject& s : soundState.sounds)
        for (SoundCopy& c : s.copy) c.buffer = nullptr;
    soundState.reloading = 0;
    soundState.soundAvailable = 1;
    return 1;
}

void Release() {
    if (!soundState.soundAvailable) return;
    for (SoundObject& s : soundState.sounds)
        if (s.inUse) detail::DropBuffers(s, s.copies);
    if (soundState.primaryBuffer) {
        os::Release(soundState.primaryBuffer);
        soundState.primaryBuffer = nullptr;
    }
    if (soundState.directSound) {
        os::Release(soundState.directSound);  // and any buffer still held by an entry not in use
        soundState.directSound = nullptr;
    }
    for (SoundObject& s : soundState.sounds)
        for (SoundCopy& c : s.copy) c.buffer = nullptr;
    // Without the device, the operations do nothing until the next set-up.
    soundState.soundAvailable = 0;
}

void Reset() {
    Release();
    StopMidi();
    soundState = SoundState{};
}

void InitMidi() {
    soundState.midiOpen = 0;
    soundState.midiLoop = 1;
    soundState.toldCommandTooLong = false;
}

void PlayMidi(const char* name, int loop) {
    char command[elSystem::kTextBufferSize];
    const int n = std::snprintf(command, sizeof command, "open \"%s%s\" type sequencer alias midi",
                                elDraw::ProgramFolder(), name ? name : "");
    if (soundState.midiOpen) StopMidi();
    if (n >= 0 && n < static_cast<int>(sizeof command))
        Send(command);
    else
        RefuseTooLong(n);
    Send("seek midi to start");
    Send("play midi notify", true);
    soundState.midiOpen = 1;
    soundState.midiLoop = loop;
}

void MidiNotify() {
    if (soundState.midiLoop) {
        Send("seek midi to start");
        Send("play midi notify", true);
    } else {
        StopMidi();
    }
}

void StopMidi() {
    if (!soundState.midiOpen) return;
    Send("stop midi");
    Send("close midi");
    soundState.midiOpen = 0;
}

void CloseMidi() {
    Send("stop midi");
    Send("close midi");
}

void StopMidiLoop() {
    soundState.midiLoop = 0;
}

}  // namespace elSound
