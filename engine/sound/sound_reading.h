// Reading sounds, shared by the loaders, the converter and the streams: a WAVE file chunk by
// chunk, a WAVE image bound into the program as a resource, and the records of a sound pack file.
// Every size read from the input is checked against what the input holds before anything is
// allocated for it, so a malformed file is a failed read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/riff_file.h"
#include "platform/sound.h"

namespace elSound::detail {

// Larger sample data can never become a sound buffer.
constexpr uint32_t kMaxSampleBytes = os::DSBSIZE_MAX;
// A format block holds 18 bytes and at most 65535 extra bytes.
constexpr uint32_t kMaxFormatBytes = 18 + 65535;
// Longer names in a pack are taken as a damaged file.
constexpr size_t kMaxPackName = 259;

struct WaveImage {
    std::vector<uint8_t> format;  // the WAVEFORMATEX block, its extra bytes included
    std::vector<uint8_t> data;
};

// The format block and the samples of a RIFF "WAVE" file.
bool ReadWave(os::RiffFile* file, WaveImage* out);
bool ReadWaveFile(const char* enginePath, WaveImage* out);
// A WAVE file image with the plain 44-byte header: format at byte 20, data size at byte 40.
bool ReadWaveImage(const uint8_t* bytes, size_t size, WaveImage* out);

struct PackRecord {
    uint32_t dataSize = 0;
    uint32_t formatSize = 0;
    long formatOffset = 0;  // file offset of the format block; the data follows it
};
// Scans `pack` from its start for the record named `upperName`. Records are stepped over by
// their stored format size, so records of any format block size are found. False when there is
// none, or when a record claims more bytes than the file holds.
bool FindPackRecord(FILE* pack, const char* upperName, PackRecord* record);
// The record's format block (and its samples when `withData`), read from the file.
bool ReadPackRecord(FILE* pack, const PackRecord& record, bool withData, WaveImage* out);
// Appends one record; a wave that could not be read gives a record with both sizes 0.
bool WritePackRecord(FILE* pack, const char* upperName, const WaveImage* wave);

// Upper-cases the single-byte letters of a Shift-JIS string (the second byte of a double-byte
// character is left as it is), into `out` of `capacity` bytes, cut to fit.
void UpperCase(const char* text, char* out, size_t capacity);

}  // namespace elSound::detail
