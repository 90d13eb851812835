// The sound service: one output device into which secondary buffers of PCM sound are mixed, the
// primary buffer that carries the output format, the MIDI sequencer driven by command strings,
// and the synchronous wave player. Volumes are hundredths of a decibel (-10000 … 0), pans
// -10000 (left) … 10000 (right), frequencies the buffer's playback rate in Hz.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/display.h"

namespace os {

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);

constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;

constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_STATIC = 0x2;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr uint32_t DSBPLAY_LOOPING = 0x1;
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;
constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 200000;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// WAVEFORMATEX: 18 bytes in files, little-endian, in this order.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t cbSize = 0;
};
constexpr uint32_t kWaveFormatBytes = 18;
// Reads and writes the 18-byte file form (the first `size` bytes, the rest zero).
WaveFormat WaveFormatFromBytes(const uint8_t* bytes, size_t size);
void WaveFormatToBytes(const WaveFormat& format, uint8_t out[kWaveFormatBytes]);

struct SoundBufferDesc {
    uint32_t size = 36;
    uint32_t flags = 0;  // DSBCAPS_*
    uint32_t bufferBytes = 0;
    const WaveFormat* format = nullptr;  // nullptr for the primary buffer
};

struct SoundDevice;
struct SoundBuffer;

// The default output device; DSERR_NODRIVER (and one line on stderr saying why) when there is
// none.
HRESULT DirectSoundCreate(SoundDevice** device);
HRESULT SetCooperativeLevel(SoundDevice* device, uint32_t level);
HRESULT CreateSoundBuffer(SoundDevice* device, const SoundBufferDesc& desc, SoundBuffer** buffer);
// Releasing the device releases the buffers it still has.
void Release(SoundDevice* device);
void Release(SoundBuffer* buffer);

HRESULT Play(SoundBuffer* buffer, uint32_t flags);
HRESULT Stop(SoundBuffer* buffer);
HRESULT GetStatus(SoundBuffer* buffer, uint32_t* status);
// Byte offsets: the play cursor, and the write cursor, the first byte that is safe to write.
HRESULT GetCurrentPosition(SoundBuffer* buffer, uint32_t* play, uint32_t* write);
HRESULT SetCurrentPosition(SoundBuffer* buffer, uint32_t position);
HRESULT GetBufferBytes(SoundBuffer* buffer, uint32_t* bytes);
// The region from `offset` (or the write cursor) of `bytes` bytes, in one part or, across the
// buffer's end, two; Unlock with the byte counts actually written.
HRESULT Lock(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
             void** part2, uint32_t* bytes2, uint32_t flags);
HRESULT Unlock(SoundBuffer* buffer, void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);
HRESULT SetVolume(SoundBuffer* buffer, int32_t volume);
HRESULT GetVolume(SoundBuffer* buffer, int32_t* volume);
HRESULT SetPan(SoundBuffer* buffer, int32_t pan);
HRESULT GetPan(SoundBuffer* buffer, int32_t* pan);
HRESULT SetFrequency(SoundBuffer* buffer, uint32_t frequency);  // 0: the buffer's own rate
HRESULT GetFrequency(SoundBuffer* buffer, uint32_t* frequency);
// The primary buffer's format is the output's; setting it needs the priority level.
HRESULT SetFormat(SoundBuffer* primary, const WaveFormat& format);
HRESULT GetFormat(SoundBuffer* buffer, WaveFormat* format);

// MIDI sequencer commands ("open \"file\" type sequencer alias midi", "play midi notify",
// "status midi mode", "status midi position" and "length" in milliseconds, ...). Returns 0 or an
// MCIERR_* code; the reply (if any) goes into `reply`. A play with "notify" posts MM_MCINOTIFY to
// the application window when it ends.
constexpr uint32_t MCI_NOTIFY_SUCCESSFUL = 1;
constexpr uint32_t MCI_NOTIFY_SUPERSEDED = 2;
constexpr uint32_t MCI_NOTIFY_ABORTED = 4;
constexpr uint32_t MCIERR_INVALID_DEVICE_ID = 257;
constexpr uint32_t MCIERR_UNRECOGNIZED_KEYWORD = 259;
constexpr uint32_t MCIERR_UNRECOGNIZED_COMMAND = 261;
constexpr uint32_t MCIERR_HARDWARE = 262;
constexpr uint32_t MCIERR_INVALID_DEVICE_NAME = 263;
constexpr uint32_t MCIERR_DEVICE_OPEN = 265;
constexpr uint32_t MCIERR_CANNOT_LOAD_DRIVER = 266;
constexpr uint32_t MCIERR_MISSING_PARAMETER = 273;
constexpr uint32_t MCIERR_FILE_NOT_FOUND = 275;
constexpr uint32_t MCIERR_OUTOFRANGE = 282;
constexpr uint32_t MCIERR_DUPLICATE_ALIAS = 289;
constexpr uint32_t MCIERR_INVALID_FILE = 296;
uint32_t MciSendString(const char* commandSjis, char* reply, uint32_t replySize, bool notify);

// Plays a WAVE file (resolved like every engine path) to its end, then returns. False when the
// file is missing or not a PCM WAVE; the default sound is played instead.
bool PlaySoundSync(const char* fileSjis);

// A WAVE or other resource bound into the program under `name` and `type` ("WAVE", RT_RCDATA);
// the program carries none, so tests bind their own (os::testing::AddResource).
inline constexpr const char* RT_RCDATA = "RCDATA";
bool FindResource(const char* name, const char* type, const uint8_t** data, size_t* size);

}  // namespace os
