// WAVE files, WAVE images and sound pack records, read with every size held to the input's.
#include "engine/sound/sound_reading.h"

#include <cstring>

namespace elSound::detail {
namespace {

constexpr uint32_t kRiff = os::MakeFourCC('W', 'A', 'V', 'E');
constexpr uint32_t kFormatChunk = os::MakeFourCC('f', 'm', 't', ' ');
constexpr uint32_t kDataChunk = os::MakeFourCC('d', 'a', 't', 'a');

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool ReadU32(FILE* f, uint32_t* value) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *value = Le32(b);
    return true;
}

bool WriteU32(FILE* f, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool ReadFormat(os::RiffFile* file, const os::RiffChunk& riff, WaveImage* out) {
    os::RiffChunk fmt;
    fmt.id = kFormatChunk;
    uint8_t head[16];
    if (!os::MmioDescend(file, &fmt, &riff, os::MMIO_FINDCHUNK) || fmt.size < 16 ||
        os::MmioRead(file, head, 16) != 16)
        return false;
    uint16_t extra = 0;
    if ((head[0] | head[1] << 8) != os::WAVE_FORMAT_PCM) {
        uint8_t e[2];
        if (fmt.size < 18 || os::MmioRead(file, e, 2) != 2) return false;
        extra = static_cast<uint16_t>(e[0] | e[1] << 8);
        if (uint32_t{extra} > fmt.size - 18) return false;  // shorter than it claims
    }
    out->format.assign(18 + size_t{extra}, 0);
    std::memcpy(out->format.data(), head, 16);
    out->format[16] = static_cast<uint8_t>(extra);
    out->format[17] = static_cast<uint8_t>(extra >> 8);
    if (extra && os::MmioRead(file, out->format.data() + 18, extra) != extra) return false;
    return os::MmioAscend(file, fmt);
}

}  // namespace

bool ReadWave(os::RiffFile* file, WaveImage* out) {
    *out = WaveImage{};
    os::RiffChunk riff, data;
    riff.formType = kRiff;
    data.id = kDataChunk;
    const bool ok = file && os::MmioDescend(file, &riff, nullptr, os::MMIO_FINDRIFF) &&
                    ReadFormat(file, riff, out) &&
                    os::MmioSeek(file, static_cast<int64_t>(riff.dataOffset + 4), SEEK_SET) >= 0 &&
                    os::MmioDescend(file, &data, &riff, os::MMIO_FINDCHUNK) &&
                    data.size <= kMaxSampleBytes;
    if (ok) {
        out->data.resize(data.size);
        if (os::MmioRead(file, out->data.data(), data.size) == static_cast<int64_t>(data.size))
            return true;
    }
    *out = WaveImage{};
    return false;
}

bool ReadWaveFile(const char* enginePath, WaveImage* out) {
    os::RiffFile* file = os::MmioOpen(enginePath);
    const bool ok = ReadWave(file, out);
    os::MmioClose(file);
    return ok;
}

bool ReadWaveImage(const uint8_t* bytes, size_t size, WaveImage* out) {
    *out = WaveImage{};
    if (!bytes || size < 44) return false;
    const uint32_t dataSize = Le32(bytes + 40);
    if (dataSize > size - 44 || dataSize > kMaxSampleBytes) return false;
    // The plain header has room for the 16 bytes of a PCM format only.
    out->format.assign(18, 0);
    std::memcpy(out->format.data(), bytes + 20, 16);
    out->data.assign(bytes + 44, bytes + 44 + dataSize);
    return true;
}

bool FindPackRecord(FILE* pack, const char* upperName, PackRecord* record) {
    if (!pack || std::fseek(pack, 0, SEEK_END) != 0) return false;
    const long fileSize = std::ftell(pack);
    if (fileSize < 0 || std::fseek(pack, 0, SEEK_SET) != 0) return false;
    char name[kMaxPackName + 1];
    for (;;) {
        uint32_t dataSize = 0, formatSize = 0;
        if (!ReadU32(pack, &dataSize)) return false;
        size_t n = 0;
        int c;
        while ((c = std::fgetc(pack)) > 0) {
            if (n == kMaxPackName) return false;
            name[n++] = static_cast<char>(c);
        }
        if (c != 0) return false;
        name[n] = 0;
        if (!ReadU32(pack, &formatSize)) return false;
        const long here = std::ftell(pack);
        if (here < 0 || formatSize > kMaxFormatBytes ||
            uint64_t{formatSize} + dataSize > static_cast<uint64_t>(fileSize - here))
            return false;  // the record claims more than the file holds
        if (std::strcmp(name, upperName) == 0) {
            *record = PackRecord{dataSize, formatSize, here};
            return true;
        }
        if (std::fseek(pack, here + static_cast<long>(formatSize) + static_cast<long>(dataSize),
                       SEEK_SET) != 0)
            return false;
    }
}

bool ReadPackRecord(FILE* pack, const PackRecord& record, bool withData, WaveImage* out) {
    *out = WaveImage{};
    if (!pack || record.formatSize > kMaxFormatBytes || record.dataSize > kMaxSampleBytes ||
        std::fseek(pack, record.formatOffset, SEEK_SET) != 0)
        return false;
    out->format.resize(record.formatSize);
    if (std::fread(out->format.data(), 1, record.formatSize, pack) != record.formatSize)
        return false;
    if (!withData) return true;
    out->data.resize(record.dataSize);
    return std::fread(out->data.data(), 1, record.dataSize, pack) == record.dataSize;
}

bool WritePackRecord(FILE* pack, const char* upperName, const WaveImage* wave) {
    const uint32_t dataSize = wave ? static_cast<uint32_t>(wave->data.size()) : 0;
    const uint32_t formatSize = wave ? static_cast<uint32_t>(wave->format.size()) : 0;
    bool ok =
        WriteU32(pack, dataSize) &&
        std::fwrite(upperName, 1, std::strlen(upperName) + 1, pack) == std::strlen(upperName) + 1 &&
        WriteU32(pack, formatSize);
    if (ok && wave) {
        ok = std::fwrite(wave->format.data(), 1, formatSize, pack) == formatSize &&
             std::fwrite(wave->data.data(), 1, dataSize, pack) == dataSize;
    }
    return ok;
}

void UpperCase(const char* text, char* out, size_t capacity) {
    if (capacity == 0) return;
    size_t n = 0;
    while (text[n] && n + 1 < capacity) {
        const auto c = static_cast<unsigned char>(text[n]);
        if (IsLeadByte(c)) {
            if (!text[n + 1] || n + 2 >= capacity) break;  // never split a character
            out[n] = text[n];
            out[n + 1] = text[n + 1];
            n += 2;
            continue;
        }
        out[n] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : text[n];
        ++n;
    }
    out[n] = 0;
}

}  // namespace elSound::detail
