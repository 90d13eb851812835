// What the sound modules share about the table's entries: which entry a loader fills, how an
// entry's buffers are made from one sound, and the checks every operation makes on a sound number.
#pragma once
#include <cstdint>

#include "engine/sound/el_sound.h"
#include "platform/sound.h"

namespace elSound::detail {

// Reports the error through elSystem::Error and gives a loader's failure, -1.
int Refuse(const char* operation, const char* message);
// A sound number inside the table whose entry is in use (and sound available).
bool InUse(int sound);
// The entry a loader fills: the first free one from 0 upward, or while reloading the entry being
// reloaded; -1 when none is free. Buffers that a failed load left in a free entry are released.
int TakeEntry();
// Makes `copies` buffers of `bufferBytes` in the entry, each filled from its start with the
// samples; volume, frequency and pan are the entry's stored values while reloading, else the
// buffer's own frequency, 0 and 0. Reports `operation`'s error and returns false when a buffer
// cannot be made (the buffers made so far stay).
bool MakeCopies(const char* operation, SoundObject& entry, const os::WaveFormat& format,
                uint32_t bufferBytes, const uint8_t* samples, uint32_t sampleBytes, int copies,
                uint32_t flags);
// Stops and releases the first `count` copies' buffers (those that exist) and forgets them.
void DropBuffers(SoundObject& entry, int count);
// The stream record back to none (the entry is no stream).
void ClearStream(SoundObject& entry);
// Stores `name` as the entry's name; false (the name left empty) when it is 31 bytes or longer.
bool StoreName(SoundObject& entry, const char* name);

}  // namespace elSound::detail
