// The sound object table: loading a WAVE file, a WAVE resource or a sound pack record into an
// entry's copies, the pack's converter, releasing an entry, and the format change that reloads
// every entry (also after the wave player has had the device).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"
#include "engine/sound/sound_reading.h"
#include "engine/sound/sound_table.h"
#include "engine/system/el_system.h"
#include "platform/files.h"

namespace elSound {

namespace detail {

int Refuse(const char* operation, const char* message) {
    elSystem::Error(operation, message, 0);
    return -1;
}

bool InUse(int sound) {
    return soundState.soundAvailable && sound >= 0 && sound < kSoundCount &&
           soundState.sounds[sound].inUse;
}

void DropBuffers(SoundObject& entry, int count) {
    for (int i = 0; i < count && i < kCopyCount; ++i) {
        SoundCopy& c = entry.copy[i];
        if (!c.buffer) continue;
        os::Stop(c.buffer);
        os::Release(c.buffer);
        c.buffer = nullptr;
    }
}

int TakeEntry() {
    if (soundState.reloading)
        return soundState.reloadEntry >= 0 && soundState.reloadEntry < kSoundCount
                   ? soundState.reloadEntry
                   : -1;
    for (int i = 0; i < kSoundCount; ++i) {
        if (soundState.sounds[i].inUse) continue;
        DropBuffers(soundState.sounds[i], kCopyCount);
        return i;
    }
    return -1;
}

bool MakeCopies(const char* operation, SoundObject& entry, const os::WaveFormat& format,
                uint32_t bufferBytes, const uint8_t* samples, uint32_t sampleBytes, int copies,
                uint32_t flags) {
    os::SoundBufferDesc desc;
    desc.flags = flags;
    desc.bufferBytes = bufferBytes;
    desc.format = &format;
    for (int i = 0; i < copies && i < kCopyCount; ++i) {
        SoundCopy& c = entry.copy[i];
        if (os::CreateSoundBuffer(soundState.directSound, desc, &c.buffer) != os::DS_OK) {
            c.buffer = nullptr;
            elSystem::Error(operation, "サウンドバッファが生成できません", 0);
            return false;
        }
        void *part1 = nullptr, *part2 = nullptr;
        uint32_t bytes1 = 0, bytes2 = 0;
        if (sampleBytes &&
            os::Lock(c.buffer, 0, sampleBytes, &part1, &bytes1, &part2, &bytes2, 0) == os::DS_OK) {
            std::memcpy(part1, samples, bytes1);
            if (bytes2) std::memcpy(part2, samples + bytes1, bytes2);
            os::Unlock(c.buffer, part1, bytes1, part2, bytes2);
        }
        if (soundState.reloading) {
            os::SetVolume(c.buffer, c.volume);
            os::SetFrequency(c.buffer, static_cast<uint32_t>(c.frequency));
            os::SetPan(c.buffer, c.pan);
        } else {
            uint32_t frequency = 0;
            os::GetFrequency(c.buffer, &frequency);
            c.frequency = static_cast<int32_t>(frequency);
            entry.baseFrequency = static_cast<int32_t>(frequency);
            c.volume = 0;
            c.pan = 0;
        }
    }
    return true;
}

void ClearStream(SoundObject& entry) {
    StreamRecord& r = entry.streamRecord;
    r.totalSize = 0;
    std::string().swap(r.file);
    std::vector<uint8_t>().swap(r.chunk);
}

bool StoreName(SoundObject& entry, const char* name) {
    entry.name[0] = 0;
    if (std::strlen(name) >= static_cast<size_t>(kNameCapacity)) return false;
    std::strcpy(entry.name, name);
    return true;
}

}  // namespace detail

using namespace detail;

namespace {

constexpr uint32_t kStaticFlags =
    os::DSBCAPS_STATIC | os::DSBCAPS_CTRLFREQUENCY | os::DSBCAPS_CTRLPAN | os::DSBCAPS_CTRLVOLUME;

std::string InProgramFolder(const char* name) {
    return std::string(elDraw::ProgramFolder()) + (name ? name : "");
}

bool TooManyMixes(int mixes) {
    return mixes > kCopyCount || mixes < -kCopyCount;
}

// Steps shared by the loaders once the sound is read: the copies, the entry's state.
bool FillEntry(const char* operation, int index, const WaveImage& wave, int mixes) {
    SoundObject& e = soundState.sounds[index];
    const int copies = mixes < 0 ? -mixes : mixes;
    e.copies = copies;
    e.echoCounter = mixes > 1 ? 0 : -1;
    if (!soundState.reloading) e.nextCopy = 0;
    const os::WaveFormat format = os::WaveFormatFromBytes(wave.format.data(), wave.format.size());
    const auto bytes = static_cast<uint32_t>(wave.data.size());
    if (!MakeCopies(operation, e, format, bytes, wave.data.data(), bytes, copies, kStaticFlags))
        return false;
    e.inUse = 1;
    e.stream = 0;
    ClearStream(e);
    return true;
}

}  // namespace

void ResetTable() {
    for (SoundObject& e : soundState.sounds) {
        e.inUse = 0;
        e.copies = 1;
        e.name[0] = 0;
        e.fromPack = 0;
        e.stream = 0;
        e.baseFrequency = 0;
        e.nextCopy = 0;
        e.echoCounter = -1;
        e.echoTimer = 0;
        e.echoPan = 0;
        e.echoLooping = 0;
        e.echoPanDirection = 1;
        e.looping = 0;
        for (SoundCopy& c : e.copy) c = SoundCopy{c.buffer, 0, 0, 0, 0};
        ClearStream(e);
        std::string().swap(e.packPath);
    }
}

int LoadObject(const char* name, int mixes) {
    constexpr const char* kOperation = "elSound::LoadObject";
    if (!soundState.soundAvailable) return -1;
    if (!name) name = "";
    if (TooManyMixes(mixes)) return Refuse(kOperation, "ミックス数が多過ぎます");
    const int index = TakeEntry();
    if (index < 0) return Refuse(kOperation, "オブジェクト数が多過ぎます");
    WaveImage wave;
    if (!ReadWaveFile(InProgramFolder(name).c_str(), &wave)) {
        const uint8_t* image = nullptr;
        size_t size = 0;
        const bool found = os::FindResource(name, "WAVE", &image, &size) ||
                           os::FindResource(name, os::RT_RCDATA, &image, &size);
        if (!found || !ReadWaveImage(image, size, &wave))
            return Refuse(kOperation, "WAVEリソースが見つかりません");
    }
    if (!FillEntry(kOperation, index, wave, mixes)) return -1;
    soundState.sounds[index].fromPack = 0;
    if (soundState.reloading) return index;
    if (!StoreName(soundState.sounds[index], name))
        return Refuse(kOperation, "ファイル名またはリソース名が長すぎます");
    return index;
}

int LoadPack(const char* name, int mixes) {
    constexpr const char* kOperation = "elSound::LoadPack";
    if (!soundState.soundAvailable) return -1;
    if (!name) name = "";
    if (TooManyMixes(mixes)) return Refuse(kOperation, "ミックス数が多過ぎます");
    const int index = TakeEntry();
    if (index < 0) return Refuse(kOperation, "オブジェクト数が多過ぎます");
    FILE* pack = soundState.packFile[0] ? os::OpenFile(soundState.packFile, "rb") : nullptr;
    if (!pack) return Refuse(kOperation, "パックファイル名が指定されていません");
    char upper[kPathCapacity];
    UpperCase(name, upper, sizeof upper);
    PackRecord record;
    WaveImage wave;
    const bool found =
        FindPackRecord(pack, upper, &record) && ReadPackRecord(pack, record, true, &wave);
    std::fclose(pack);
    if (!found) return Refuse(kOperation, "WAVEファイルを読み込めません");
    if (!FillEntry(kOperation, index, wave, mixes)) return -1;
    soundState.sounds[index].fromPack = 1;
    if (soundState.reloading) return index;
    soundState.sounds[index].packPath = soundState.packFile;
    if (!StoreName(soundState.sounds[index], name))
        return Refuse(kOperation, "ファイル名が長すぎます");
    return index;
}

void SetPackFile(const char* name) {
    elSystem::CopyCut(soundState.packFile, kPathCapacity, InProgramFolder(name).c_str());
}

int Convert(const char* pack, const char* folder, int fresh) {
    if (!soundState.soundAvailable) return 1;
    const std::string packPath = InProgramFolder(pack);
    if (fresh) std::remove(os::ResolvePath(packPath.c_str()).c_str());
    const std::string sub = folder ? folder : "";
    const std::string pattern = InProgramFolder(sub.empty() ? "*.WAV" : (sub + "\\*.WAV").c_str());
    for (const std::string& file : os::FindFiles(pattern.c_str())) {
        char path[kPathCapacity], upperFile[kPathCapacity];
        UpperCase((sub.empty() ? file : sub + "\\" + file).c_str(), path, sizeof path);
        UpperCase(file.c_str(), upperFile, sizeof upperFile);
        WaveImage wave;
        const bool valid = ReadWaveFile(InProgramFolder(path).c_str(), &wave);
        FILE* out = os::OpenFile(packPath.c_str(), "ab");
        if (!out) continue;
        WritePackRecord(out, upperFile, valid ? &wave : nullptr);
        std::fclose(out);
    }
    return 1;
}

void ReleaseObject(int sound) {
    if (!InUse(sound)) return;
    SoundObject& e = soundState.sounds[sound];
    e.inUse = 0;
    e.baseFrequency = 0;
    e.name[0] = 0;
    e.fromPack = 0;
    e.stream = 0;
    for (SoundCopy& c : e.copy) c.volume = c.frequency = c.pan = 0;
    DropBuffers(e, kCopyCount);
    e.copies = 1;
    ClearStream(e);  // so that the refills never take the next sound in this entry for a stream
    std::string().swap(e.packPath);
}

namespace {

// Step 4 of the format change: every entry in use is loaded again into itself, a pack sound or
// a stream from the file it came from. The program's own pack file is current again afterwards.
void ReloadEntries() {
    const std::string current = soundState.packFile;
    soundState.reloading = 1;
    for (int i = 0; i < kSoundCount; ++i) {
        SoundObject& e = soundState.sounds[i];
        if (!e.inUse) continue;
        soundState.reloadEntry = i;
        // An entry that could not echo keeps that: its copies are asked for as a negative count.
        const int mixes = e.echoCounter < 0 ? -e.copies : e.copies;
        if (e.stream) {
            elSystem::CopyCut(soundState.packFile, kPathCapacity, e.streamRecord.file.c_str());
            LoadStream(e.name, e.streamRecord.loopStart);
        } else if (e.fromPack) {
            if (!e.packPath.empty())
                elSystem::CopyCut(soundState.packFile, kPathCapacity, e.packPath.c_str());
            LoadPack(e.name, mixes);
        } else {
            LoadObject(e.name, mixes);
        }
    }
    soundState.reloadEntry = -1;
    soundState.reloading = 0;
    elSystem::CopyCut(soundState.packFile, kPathCapacity, current.c_str());
}

}  // namespace

int SelectFormat(int channels, int rate, int bits) {
    if (!soundState.soundAvailable) return 1;
    for (SoundObject& e : soundState.sounds)
        if (e.inUse) DropBuffers(e, e.copies);
    const uint32_t hz = rate == 8    ? 8000
                        : rate == 11 ? 11025
                        : rate == 22 ? 22050
                        : rate == 44 ? 44100
                                     : static_cast<uint32_t>(rate);
    os::WaveFormat format;
    format.formatTag = os::WAVE_FORMAT_PCM;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = hz;
    format.bitsPerSample = static_cast<uint16_t>(bits);
    format.blockAlign = static_cast<uint16_t>(channels * (bits / 8));
    format.avgBytesPerSec = static_cast<uint32_t>(uint64_t{format.blockAlign} * hz);
    format.cbSize = 18;
    if (!soundState.primaryBuffer || os::SetFormat(soundState.primaryBuffer, format) != os::DS_OK)
        return elSystem::Error("elSound::SelectFormat", "再生フォーマットを変更できません", 0);
    ReloadEntries();
    return 1;
}

void Reload() {
    // Without a device, as with every operation here, nothing happens: no device is looked for.
    if (!soundState.soundAvailable) return;
    Init();
    ReloadEntries();
}

void PlayWave(const char* file) {
    if (!soundState.soundAvailable) return;
    Release();
    os::PlaySoundSync(file ? file : "");
    Init();
    ReloadEntries();
}

}  // namespace elSound
