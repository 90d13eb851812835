// elSound: the sound device and the MIDI player, the table of sound objects loaded from WAVE
// files, resources and sound packs, streamed sounds refilled from a pack, and the playback
// controls with the echo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace elSound {

constexpr int kSoundCount = 70;
constexpr int kCopyCount = 10;
constexpr int kNameCapacity = 31;  // at most 30 characters and the NUL
constexpr int kPathCapacity = 4096;

struct SoundCopy {
    os::SoundBuffer* buffer;
    int32_t volume;     // hundredths of a decibel, -10000 … 0
    int32_t frequency;  // Hz, 100 … 100000
    int32_t pan;        // -10000 … 10000
    int32_t savedPosition;
};

// A streamed sound's place in its pack record and in its four-second buffer.
struct StreamRecord {
    uint32_t dataStart;
    uint32_t loopOffset;
    uint32_t readPosition;
    uint32_t totalSize;  // non-zero marks the entry as a stream
    uint32_t consumed;
    uint32_t trigger;
    uint32_t writeOffset;
    uint32_t halfSize;
    uint32_t bufferSize;
    int32_t wrapMark;
    uint32_t lastCursor;
    uint8_t endCountdown;
    int32_t loopStart;
    std::string file;            // kept only by streams, so the table stays small
    std::vector<uint8_t> chunk;  // one refill's bytes, sized when the stream is loaded
};

struct SoundObject {
    int32_t inUse;
    int32_t copies;
    char name[kNameCapacity];
    int32_t fromPack;
    int32_t stream;
    int32_t baseFrequency;
    int32_t nextCopy;
    int32_t echoCounter;  // -1 no echo possible, 0 idle, 1 … n while an echo runs
    float echoTimer;      // milliseconds
    float echoPan;
    int32_t echoLooping;
    int32_t echoPanDirection;
    int32_t looping;
    SoundCopy copy[kCopyCount];
    StreamRecord streamRecord;
    std::string packPath;  // the pack file a pack sound came from, which its reload reads again
};

// Every variable of elSound, with its start value; programs reach them as
// elSound::soundState.name.
struct SoundState {
    // Set-up and MIDI state.
    os::SoundDevice* directSound = nullptr;
    os::SoundBuffer* primaryBuffer = nullptr;
    int32_t soundAvailable = 0;
    int32_t reloading = 0;
    int32_t reloadEntry = -1;  // the entry being reloaded while reloading is set
    int32_t midiOpen = 0;
    int32_t midiLoop = 1;
    bool toldCommandTooLong = false;  // a piece's open command too long for its buffer was said

    SoundObject sounds[kSoundCount] = {};
    char packFile[kPathCapacity] = {};  // the pack or stream file, program folder included
};
extern SoundState soundState;

// Lets go of the device with its buffers and of an open MIDI piece, then gives every variable
// of elSound its start value.
void Reset();

// Set-up and release, MIDI.
int Init();
void Release();
void ResetTable();
void InitMidi();
void PlayMidi(const char* name, int loop);
void StopMidi();
void CloseMidi();
void MidiNotify();
void StopMidiLoop();

// Sound objects.
int LoadObject(const char* name, int mixes);
int LoadPack(const char* name, int mixes);
void SetPackFile(const char* name);
int Convert(const char* pack, const char* folder, int fresh);
void ReleaseObject(int sound);
int SelectFormat(int channels, int rate, int bits);
void Reload();
void PlayWave(const char* file);

// Streaming.
int LoadStream(const char* name, int loopStart);
int Streaming();
int ResetStream(int sound);

// Playback.
void Play(int sound, int copy);
void PlayLoop(int sound, int copy);
void Stop(int sound, int copy);
void Pause(int sound, int copy);
void AddFrequency(int sound, int amount, int copy);
void SetFrequency(int sound, int amount, int copy);
void ResetFrequency(int sound, int copy);
void AddPan(int sound, int amount, int copy);
void SetPan(int sound, int amount, int copy);
void CenterPan(int sound, int copy);
void PanLeft(int sound, int copy);
void PanRight(int sound, int copy);
void AddVolume(int sound, int amount, int copy);
void SetVolume(int sound, int amount, int copy);
void ResetVolume(int sound, int copy);
void Echo(int sound, int delay, int repeats, int step);
void EchoPan(int sound, int delay, int repeats, int step, int panSpeed);
int GetPosition(int sound);

}  // namespace elSound
