// The sound device and its buffers over the shared output: secondary buffers hold PCM frames and
// play through a voice of the mixer; the primary buffer carries the output's format. Writing into
// a playing buffer goes through a staging copy, so the mixer never reads bytes while the game
// writes them; the game thread holds the mixer's lock only for short copies and changes.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/shared/sound_output.h"
#include "platform/shared/surface.h"
#include "platform/sound.h"
#include "platform/testing.h"

namespace os {

// Owns the buffers in its list: releasing the device deletes those still there, so their pointers
// end with it. A level of 0 means none was set yet, and CreateSoundBuffer refuses until one is.
struct SoundDevice {
    uint32_t level = 0;
    std::vector<SoundBuffer*> buffers;
};

// The voice is registered with the mixer by address and points into data, so a secondary buffer
// must stay in place until FreeBuffer has removed its voice.
struct SoundBuffer {
    SoundDevice* device = nullptr;
    bool primary = false;
    uint32_t flags = 0;
    WaveFormat format;
    uint32_t bytes = 0;
    uint32_t ringBytes = 0;  // whole frames only: where the cursors wrap
    std::unique_ptr<uint8_t[]> data;
    std::unique_ptr<uint8_t[]> staging;  // same layout as data; pages touched only when used
    mixer::Voice voice;
    int32_t volume = 0, pan = 0;
    bool locked = false, staged = false;
    // The range handed out by Lock, checked again by Unlock; the second part starts at byte 0,
    // where the range wrapped.
    uint32_t lockOffset = 0, lockBytes1 = 0, lockBytes2 = 0;
};

namespace {

// Devices alive: the first sets the default format, and releasing the last detaches from the
// output.
int gDevices = 0;

using Guard = std::lock_guard<std::mutex>;

// The voice's position is in fixed-point frames; the shift drops the fraction, so frame 10.5 of
// 4-byte frames gives byte 40. Callers hold the mixer's lock.
uint32_t PlayCursor(const SoundBuffer& b) {
    return static_cast<uint32_t>(b.voice.position >> mixer::kFractionBits) * b.format.blockAlign;
}

// The first byte the mixer has not yet claimed: one device period ahead of a playing buffer.
uint32_t WriteCursor(const SoundBuffer& b) {
    const uint32_t play = PlayCursor(b);
    if (!b.voice.playing || b.ringBytes == 0) return play;
    // Source frames used up in one period, rounded up: 441 output frames at a step of 1.5 take
    // 661.5, counted as 662.
    const uint64_t lead =
        ((uint64_t{sound::PeriodFrames()} * b.voice.step + mixer::kOneFrame - 1) >>
         mixer::kFractionBits) *
        b.format.blockAlign;
    // A lead longer than the ring goes round it: in a ring of 1000 bytes, play 900 and lead 300
    // give 200.
    return static_cast<uint32_t>((play + lead % b.ringBytes) % b.ringBytes);
}

// Needs the mixer's lock once the voice is registered; CreateSoundBuffer calls it before that and
// so goes without.
void UpdateGains(SoundBuffer& b) {
    mixer::PanGains(b.volume, b.pan, &b.voice.gainLeft, &b.voice.gainRight);
}

// The voice leaves the mixer before its samples are freed. A primary buffer never had one
// registered.
void FreeBuffer(SoundBuffer* b) {
    if (!b->primary) sound::RemoveVoice(&b->voice);
    delete b;
}

// A primary buffer has no samples, cursors or gains of its own, so the calls that work on those
// refuse it.
bool Usable(const SoundBuffer* b) {
    return b && !b->primary;
}

}  // namespace

// The derived fields must agree with the others: 16-bit stereo at 44100 needs a blockAlign of 4
// and an avgBytesPerSec of 176400.
bool sound::PlayablePcm(const WaveFormat& f) {
    return f.formatTag == WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= DSBFREQUENCY_MIN &&
           f.samplesPerSec <= DSBFREQUENCY_MAX &&
           f.blockAlign == f.channels * (f.bitsPerSample / 8) &&
           f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

HRESULT DirectSoundCreate(SoundDevice** device) {
    *device = nullptr;
    if (Faulted("DirectSoundCreate")) return DSERR_NODRIVER;
    // A new device starts from the default output format, as its primary buffer does.
    if (gDevices == 0) sound::ChangeFormat(sound::OutputFormat{});
    if (!sound::Attach(sound::kDevice)) return DSERR_NODRIVER;
    auto* d = new (std::nothrow) SoundDevice;
    if (!d) return DSERR_OUTOFMEMORY;
    ++gDevices;
    *device = d;
    return DS_OK;
}

HRESULT SetCooperativeLevel(SoundDevice* device, uint32_t level) {
    if (!device || !WindowExists() || (level != DSSCL_NORMAL && level != DSSCL_PRIORITY))
        return DSERR_INVALIDPARAM;
    if (level == DSSCL_PRIORITY && Faulted("SoundPriorityLevel")) return DSERR_INVALIDPARAM;
    device->level = level;
    return DS_OK;
}

// The new buffer stays in a unique_ptr until the end, so each refusal frees it. The checks that
// can refuse all come before AddVoice, which means no error return leaves the mixer with a deleted
// voice.
HRESULT CreateSoundBuffer(SoundDevice* device, const SoundBufferDesc& desc, SoundBuffer** out) {
    *out = nullptr;
    if (!device || desc.size != 36) return DSERR_INVALIDPARAM;
    if (device->level == 0) return DSERR_PRIOLEVELNEEDED;
    auto b = std::unique_ptr<SoundBuffer>(new (std::nothrow) SoundBuffer);
    if (!b) return DSERR_OUTOFMEMORY;
    b->device = device;
    b->flags = desc.flags;
    if (desc.flags & DSBCAPS_PRIMARYBUFFER) {
        // A primary buffer takes neither size nor format here; its format is the output's, changed
        // through SetFormat.
        if (desc.bufferBytes != 0 || desc.format) return DSERR_INVALIDPARAM;
        if (Faulted("CreatePrimarySoundBuffer")) return DSERR_OUTOFMEMORY;
        b->primary = true;
    } else {
        if (!desc.format) return DSERR_INVALIDPARAM;
        if (!sound::PlayablePcm(*desc.format)) return DSERR_BADFORMAT;
        if (desc.bufferBytes < DSBSIZE_MIN || desc.bufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        if (Faulted("CreateSoundBuffer")) return DSERR_OUTOFMEMORY;
        b->format = *desc.format;
        b->bytes = desc.bufferBytes;
        // With 4-byte frames, 1003 bytes give a ring of 1000. The last 3 can still be locked and
        // written but are never part of a frame.
        b->ringBytes = b->bytes / b->format.blockAlign * b->format.blockAlign;
        b->data.reset(new (std::nothrow) uint8_t[b->bytes]);
        b->staging.reset(new (std::nothrow) uint8_t[b->bytes]);
        if (!b->data || !b->staging) return DSERR_OUTOFMEMORY;
        // Silence: 8-bit PCM is unsigned around 0x80, 16-bit PCM is signed around 0.
        std::memset(b->data.get(), b->format.bitsPerSample == 8 ? 0x80 : 0, b->bytes);
        mixer::Voice& v = b->voice;
        v.data = b->data.get();
        v.frames = b->bytes / b->format.blockAlign;
        v.channels = static_cast<uint8_t>(b->format.channels);
        v.bits = static_cast<uint8_t>(b->format.bitsPerSample);
        v.frequency = b->format.samplesPerSec;
        v.step = mixer::StepFor(v.frequency, sound::Format().rate);
        UpdateGains(*b);
        sound::AddVoice(&v);
    }
    device->buffers.push_back(b.get());
    *out = b.release();
    return DS_OK;
}

void Release(SoundBuffer* buffer) {
    if (!buffer) return;
    // The buffer leaves its device's list first, or releasing the device later would delete it a
    // second time.
    if (SoundDevice* d = buffer->device) {
        auto& list = d->buffers;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == buffer) {
                list.erase(list.begin() + static_cast<long>(i));
                break;
            }
    }
    sound::CatchUp();
    FreeBuffer(buffer);
}

void Release(SoundDevice* device) {
    if (!device) return;
    testing::Observe("Release sound");
    sound::CatchUp();
    // Buffers are freed directly, because Release on each would erase from the list being walked.
    for (SoundBuffer* b : device->buffers) FreeBuffer(b);
    delete device;
    if (--gDevices == 0) sound::Detach(sound::kDevice);
}

// The position is left alone, so a stopped buffer goes on from where it was; on a playing one only
// the looping choice changes.
HRESULT Play(SoundBuffer* b, uint32_t flags) {
    if (!b) return DSERR_INVALIDPARAM;
    if (b->primary) return DS_OK;  // the output runs whenever something plays
    sound::CatchUp();
    {
        // The lock ends with this block, before Started is called. Likewise CatchUp is called
        // before locking throughout: the mutex is not recursive, so nothing that might take it may
        // run while it is held.
        Guard g(sound::MixerLock());
        b->voice.playing = true;
        b->voice.looping = (flags & DSBPLAY_LOOPING) != 0;
    }
    sound::Started();
    return DS_OK;
}

HRESULT Stop(SoundBuffer* b) {
    if (!b) return DSERR_INVALIDPARAM;
    if (b->primary) return DS_OK;
    sound::CatchUp();
    Guard g(sound::MixerLock());
    b->voice.playing = false;
    return DS_OK;
}

HRESULT GetStatus(SoundBuffer* b, uint32_t* status) {
    if (!b || !status) return DSERR_INVALIDPARAM;
    *status = 0;
    if (b->primary) return DS_OK;
    sound::CatchUp();
    Guard g(sound::MixerLock());
    // Looping is reported only together with playing, so a stopped buffer reads 0 even if it was
    // last played looping.
    if (b->voice.playing) *status = DSBSTATUS_PLAYING | (b->voice.looping ? DSBSTATUS_LOOPING : 0u);
    return DS_OK;
}

HRESULT GetCurrentPosition(SoundBuffer* b, uint32_t* play, uint32_t* write) {
    if (!Usable(b)) return DSERR_INVALIDCALL;
    sound::CatchUp();
    // Both cursors are read under one lock and so belong to the same moment.
    Guard g(sound::MixerLock());
    if (play) *play = PlayCursor(*b);
    if (write) *write = WriteCursor(*b);
    return DS_OK;
}

HRESULT SetCurrentPosition(SoundBuffer* b, uint32_t position) {
    if (!Usable(b)) return DSERR_INVALIDCALL;
    if (position > b->ringBytes) return DSERR_INVALIDPARAM;
    sound::CatchUp();
    Guard g(sound::MixerLock());
    // A position equal to ringBytes wraps to 0, and one inside a frame goes back to its start:
    // byte 10 of 4-byte frames becomes frame 2. The test for an empty ring avoids dividing by
    // zero.
    const uint32_t frame = b->ringBytes ? position % b->ringBytes / b->format.blockAlign : 0;
    b->voice.position = uint64_t{frame} << mixer::kFractionBits;
    return DS_OK;
}

HRESULT GetBufferBytes(SoundBuffer* b, uint32_t* bytes) {
    if (!Usable(b) || !bytes) return DSERR_INVALIDPARAM;
    *bytes = b->bytes;
    return DS_OK;
}

// Hands out a range that may wrap round the end as two parts. One lock is held at a time, until a
// matching Unlock; the mixer's mutex itself is released on return.
HRESULT Lock(SoundBuffer* b, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
             void** part2, uint32_t* bytes2, uint32_t flags) {
    if (!Usable(b) || !part1 || !bytes1) return DSERR_INVALIDPARAM;
    if (b->locked) return DSERR_INVALIDCALL;
    sound::CatchUp();
    Guard g(sound::MixerLock());
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = WriteCursor(*b);
    // Only the length is replaced; the range still starts at offset and wraps round to cover the
    // whole buffer.
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = b->bytes;
    if (offset >= b->bytes || bytes == 0 || bytes > b->bytes) return DSERR_INVALIDPARAM;
    // In a buffer of 1000 bytes, 300 from offset 900 split into 100 at the end and 200 from the
    // start.
    const uint32_t first = bytes < b->bytes - offset ? bytes : b->bytes - offset;
    const uint32_t second = bytes - first;
    if (second && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
    // A playing buffer is written through the staging copy, which starts as its contents.
    b->staged = b->voice.playing;
    uint8_t* base = b->data.get();
    if (b->staged) {
        base = b->staging.get();
        // The current bytes are needed because Unlock copies the range back whole, including what
        // the caller left unwritten.
        std::memcpy(base + offset, b->data.get() + offset, first);
        std::memcpy(base, b->data.get(), second);
    } else {
        // A stopped buffer is written in place. Play does not look at locked, so held marks the
        // voice until Unlock clears it.
        b->voice.held = true;
    }
    b->locked = true;
    b->lockOffset = offset;
    b->lockBytes1 = first;
    b->lockBytes2 = second;
    *part1 = base + offset;
    *bytes1 = first;
    if (part2) *part2 = second ? base : nullptr;
    if (bytes2) *bytes2 = second;
    return DS_OK;
}

// The pointers must be those Lock gave, while the sizes may be smaller. A mismatch leaves the
// buffer locked, so the caller can try again.
HRESULT Unlock(SoundBuffer* b, void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) {
    if (!Usable(b) || !b->locked) return DSERR_INVALIDCALL;
    // The choice made by Lock counts, not whether the buffer plays now: it may have been stopped
    // or started in between.
    uint8_t* base = b->staged ? b->staging.get() : b->data.get();
    if (part1 != base + b->lockOffset || bytes1 > b->lockBytes1 || bytes2 > b->lockBytes2 ||
        (bytes2 && part2 != base))
        return DSERR_INVALIDPARAM;
    sound::CatchUp();
    Guard g(sound::MixerLock());
    if (b->staged) {
        std::memcpy(b->data.get() + b->lockOffset, base + b->lockOffset, bytes1);
        // With bytes2 at 0 this copies nothing, which covers a range that did not wrap.
        std::memcpy(b->data.get(), base, bytes2);
    }
    b->voice.held = false;
    b->locked = b->staged = false;
    return DS_OK;
}

HRESULT SetVolume(SoundBuffer* b, int32_t volume) {
    if (!Usable(b)) return DSERR_INVALIDPARAM;
    if (!(b->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    sound::CatchUp();
    Guard g(sound::MixerLock());
    // Volume and pan are both kept because the two gains are worked out from the pair; changing
    // one needs the other.
    b->volume = volume;
    UpdateGains(*b);
    return DS_OK;
}

HRESULT GetVolume(SoundBuffer* b, int32_t* volume) {
    if (!Usable(b) || !volume) return DSERR_INVALIDPARAM;
    *volume = b->volume;
    return DS_OK;
}

HRESULT SetPan(SoundBuffer* b, int32_t pan) {
    if (!Usable(b)) return DSERR_INVALIDPARAM;
    if (!(b->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    sound::CatchUp();
    Guard g(sound::MixerLock());
    b->pan = pan;
    UpdateGains(*b);
    return DS_OK;
}

HRESULT GetPan(SoundBuffer* b, int32_t* pan) {
    if (!Usable(b) || !pan) return DSERR_INVALIDPARAM;
    *pan = b->pan;
    return DS_OK;
}

HRESULT SetFrequency(SoundBuffer* b, uint32_t frequency) {
    if (!Usable(b)) return DSERR_INVALIDPARAM;
    if (!(b->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // Replaced before the range check, so the request for the original rate is not itself judged
    // as a frequency.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = b->format.samplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    sound::CatchUp();
    Guard g(sound::MixerLock());
    b->voice.frequency = frequency;
    // Position counts source frames, so a new step changes the speed from here on without moving
    // the cursor.
    b->voice.step = mixer::StepFor(frequency, sound::Format().rate);
    return DS_OK;
}

HRESULT GetFrequency(SoundBuffer* b, uint32_t* frequency) {
    if (!Usable(b) || !frequency) return DSERR_INVALIDPARAM;
    *frequency = b->voice.frequency;
    return DS_OK;
}

HRESULT SetFormat(SoundBuffer* primary, const WaveFormat& f) {
    if (!primary || !primary->primary) return DSERR_INVALIDCALL;
    // Changing the output's format needs the priority level; a device at the normal level can
    // create a primary buffer but not set its format.
    if (primary->device->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (!sound::PlayablePcm(f)) return DSERR_BADFORMAT;
    if (Faulted("SetSoundFormat")) return DSERR_BADFORMAT;
    const sound::OutputFormat out{f.samplesPerSec, f.channels, f.bitsPerSample};
    return sound::ChangeFormat(out) ? DS_OK : DSERR_BADFORMAT;
}

HRESULT GetFormat(SoundBuffer* b, WaveFormat* format) {
    if (!b || !format) return DSERR_INVALIDPARAM;
    if (!b->primary) {
        *format = b->format;
        return DS_OK;
    }
    const sound::OutputFormat& o = sound::Format();
    // The primary's format is built from the output's current one: frames of 4 bytes at 22050 give
    // 88200 bytes per second.
    const uint16_t align = static_cast<uint16_t>(o.FrameBytes());
    *format = WaveFormat{WAVE_FORMAT_PCM, o.channels, o.rate, o.rate * align, align, o.bits, 0};
    return DS_OK;
}

}  // namespace os
