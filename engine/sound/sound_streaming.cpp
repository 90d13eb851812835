// Streamed sounds: a pack record of five seconds or more plays through one looping buffer of
// four seconds, refilled half by half from the file once per frame, behind the play cursor. A
// stream loops from its loop start to its end, or ends on a chunk of silence.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/sound/el_sound.h"
#include "engine/sound/sound_reading.h"
#include "engine/sound/sound_table.h"
#include "engine/system/el_system.h"
#include "platform/files.h"

namespace elSound {

using namespace detail;

namespace {

constexpr uint32_t kStreamFlags = os::DSBCAPS_GETCURRENTPOSITION2 | os::DSBCAPS_GLOBALFOCUS |
                                  os::DSBCAPS_STATIC | os::DSBCAPS_CTRLFREQUENCY |
                                  os::DSBCAPS_CTRLPAN | os::DSBCAPS_CTRLVOLUME;

// Reads n bytes into the record's chunk; what the file no longer holds reads as silence.
void ReadChunk(FILE* f, StreamRecord& r, uint32_t n, uint8_t silence) {
    const size_t got = std::fread(r.chunk.data(), 1, n, f);
    if (got < n) std::fill(r.chunk.begin() + static_cast<long>(got), r.chunk.begin() + n, silence);
}

// Copies the chunk (or silence) into the buffer at `offset`, across its end if need be.
void WriteChunk(os::SoundBuffer* buffer, uint32_t offset, const StreamRecord& r, uint32_t n,
                bool silent, uint8_t silence) {
    void *part1 = nullptr, *part2 = nullptr;
    uint32_t bytes1 = 0, bytes2 = 0;
    if (n == 0 || os::Lock(buffer, offset, n, &part1, &bytes1, &part2, &bytes2, 0) != os::DS_OK)
        return;
    if (silent) {
        std::memset(part1, silence, bytes1);
        if (bytes2) std::memset(part2, silence, bytes2);
    } else {
        std::memcpy(part1, r.chunk.data(), bytes1);
        if (bytes2) std::memcpy(part2, r.chunk.data() + bytes1, bytes2);
    }
    os::Unlock(buffer, part1, bytes1, part2, bytes2);
}

uint8_t SilenceOf(os::SoundBuffer* buffer) {
    os::WaveFormat f;
    return os::GetFormat(buffer, &f) == os::DS_OK && f.bitsPerSample == 8 ? 0x80 : 0x00;
}

// From the file at the data's start: the first half read, the refills as at the start.
void StartOver(FILE* f, StreamRecord& r, uint8_t silence) {
    r.trigger = 0;
    r.writeOffset = r.halfSize;
    ReadChunk(f, r, r.halfSize, silence);
    r.readPosition = static_cast<uint32_t>(std::ftell(f));
    r.consumed = r.halfSize;
    r.wrapMark = -1;
    r.lastCursor = 0;
    r.endCountdown = 0;
}

// The loop start as a whole number of frames, so that a loop never plays the samples shifted by
// part of a frame. One outside the data (negative, or at or past its end) is the caller's slip:
// the stream then loops from the start, which keeps its music playing, and says so on stderr.
uint32_t LoopStartInside(const char* name, int loopStart, uint32_t total, uint32_t blockAlign) {
    if (loopStart < 0 || static_cast<uint32_t>(loopStart) >= total) {
        std::fprintf(stderr,
                     "elSound::LoadStream: the loop start %d of %s lies outside its %u bytes of "
                     "sound; the stream loops from 0\n",
                     loopStart, name, total);
        return 0;
    }
    const uint32_t align = blockAlign ? blockAlign : 1;
    return static_cast<uint32_t>(loopStart) / align * align;
}

// A refill that cannot read the stream's file stops the stream before the report, so that the
// error is raised once and the frames after it go on without the stream.
int RefillFails(int sound, const char* message) {
    Stop(sound, -1);
    return elSystem::Error("elSound::Streaming", message, 0) + 1;
}

}  // namespace

int LoadStream(const char* name, int loopStart) {
    constexpr const char* kOperation = "elSound::LoadStream";
    if (!soundState.soundAvailable) return -1;
    if (!name) name = "";
    const int index = TakeEntry();
    if (index < 0) return Refuse(kOperation, "オブジェクト数が多過ぎます");
    SoundObject& e = soundState.sounds[index];
    StreamRecord& r = e.streamRecord;
    r.file = soundState.packFile;
    FILE* f = r.file.empty() ? nullptr : os::OpenFile(r.file.c_str(), "rb");
    if (!f) return Refuse(kOperation, "パックファイル名が指定されていません");
    char upper[kPathCapacity];
    UpperCase(name, upper, sizeof upper);
    PackRecord record;
    WaveImage head;
    if (!FindPackRecord(f, upper, &record) || !ReadPackRecord(f, record, false, &head)) {
        std::fclose(f);
        return Refuse(kOperation, "WAVEファイルを読み込めません");
    }
    r.totalSize = record.dataSize;
    const os::WaveFormat format = os::WaveFormatFromBytes(head.format.data(), head.format.size());
    const uint32_t perSecond = format.avgBytesPerSec;
    if (perSecond == 0 || r.totalSize / perSecond < 5) {
        std::fclose(f);
        return LoadPack(name, 1);
    }
    const uint64_t bufferSize = uint64_t{perSecond} * 4;
    if (bufferSize > os::DSBSIZE_MAX) {
        std::fclose(f);
        return Refuse(kOperation, "サウンドバッファが生成できません");
    }
    r.bufferSize = static_cast<uint32_t>(bufferSize);
    r.halfSize = r.bufferSize / 2;
    r.dataStart = static_cast<uint32_t>(record.formatOffset) + record.formatSize;
    r.loopStart =
        static_cast<int32_t>(LoopStartInside(name, loopStart, r.totalSize, format.blockAlign));
    r.loopOffset = r.dataStart + static_cast<uint32_t>(r.loopStart);
    r.chunk.assign(r.halfSize, 0);
    std::fseek(f, static_cast<long>(r.dataStart), SEEK_SET);
    StartOver(f, r, format.bitsPerSample == 8 ? 0x80 : 0);
    std::fclose(f);
    e.copies = 1;
    e.echoCounter = -1;
    if (!soundState.reloading) e.nextCopy = 0;
    if (!MakeCopies(kOperation, e, format, r.bufferSize, r.chunk.data(), r.halfSize, 1,
                    kStreamFlags))
        return -1;
    e.inUse = 1;
    e.fromPack = 1;
    e.stream = 1;
    if (soundState.reloading) return index;
    if (!StoreName(e, name)) return Refuse(kOperation, "ファイル名が長すぎます");
    return index;
}

int ResetStream(int sound) {
    constexpr const char* kOperation = "elSound::ResetStream";
    if (!InUse(sound) || !soundState.sounds[sound].stream ||
        !soundState.sounds[sound].copy[0].buffer)
        return 0;
    SoundObject& e = soundState.sounds[sound];
    StreamRecord& r = e.streamRecord;
    FILE* f = os::OpenFile(r.file.c_str(), "rb");
    if (!f) return elSystem::Error(kOperation, "パックファイル名が指定されていません", 0);
    if (std::fseek(f, static_cast<long>(r.dataStart), SEEK_SET) != 0) {
        std::fclose(f);
        return elSystem::Error(kOperation, "ストリーミング再生できません", 0);
    }
    const uint8_t silence = SilenceOf(e.copy[0].buffer);
    StartOver(f, r, silence);
    std::fclose(f);
    WriteChunk(e.copy[0].buffer, 0, r, r.halfSize, false, silence);
    return 1;
}

int Streaming() {
    if (!soundState.soundAvailable) return 0;
    for (int i = 0; i < kSoundCount; ++i) {
        SoundObject& e = soundState.sounds[i];
        StreamRecord& r = e.streamRecord;
        os::SoundBuffer* buffer = e.copy[0].buffer;
        uint32_t status = 0;
        if (!e.inUse || r.totalSize == 0 || !buffer ||
            os::GetStatus(buffer, &status) != os::DS_OK || !(status & os::DSBSTATUS_PLAYING))
            continue;
        uint32_t play = 0;
        os::GetCurrentPosition(buffer, &play, nullptr);
        const int64_t p = play;
        bool refill;
        if (r.wrapMark == -1)
            refill = p >= r.trigger || p < r.lastCursor;
        else if (r.trigger < static_cast<uint32_t>(r.wrapMark))
            refill = p >= r.trigger && p < r.wrapMark;
        else
            refill = p >= r.trigger;
        if (!refill) continue;
        r.lastCursor = play;
        if (r.endCountdown > 0 && --r.endCountdown == 0) {
            Stop(i, -1);
            continue;
        }
        const uint8_t silence = SilenceOf(buffer);
        uint32_t n = r.halfSize;
        if (r.endCountdown == 1) {
            // After a once-played stream's last data comes a whole chunk of silence, which the
            // cursor reaches before the stop, however little data lies past the loop start.
            WriteChunk(buffer, r.writeOffset, r, n, true, silence);
        } else {
            FILE* f = os::OpenFile(r.file.c_str(), "rb");
            if (!f) return RefillFails(i, "パックファイル名が指定されていません");
            if (std::fseek(f, static_cast<long>(r.readPosition), SEEK_SET) != 0) {
                std::fclose(f);
                return RefillFails(i, "ストリーミング再生できません");
            }
            const uint32_t left = r.totalSize - std::min(r.consumed, r.totalSize);
            if (n > left)
                n = left;
            else if (left - n < n)
                n = left / 2;  // the last two chunks share the rest
            ReadChunk(f, r, n, silence);
            r.readPosition = static_cast<uint32_t>(std::ftell(f));
            std::fclose(f);
            r.consumed += n;
            if (r.consumed >= r.totalSize) {
                r.readPosition = r.loopOffset;
                r.consumed = r.loopOffset - r.dataStart;
                if (!e.looping) r.endCountdown = 2;
            }
            WriteChunk(buffer, r.writeOffset, r, n, false, silence);
        }
        r.wrapMark = r.writeOffset < r.trigger ? static_cast<int32_t>(play) : -1;
        r.trigger = r.writeOffset;
        r.writeOffset += n;
        if (r.writeOffset >= r.bufferSize) r.writeOffset -= r.bufferSize;
    }
    return 1;
}

}  // namespace elSound
