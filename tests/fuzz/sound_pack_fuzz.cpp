// libFuzzer target for the sound pack reader. The input is a name (up to its first NUL) and then
// a pack file: the lookup must find that record or none without a memory error, and a record it
// finds must lie inside the file, its format and samples read in full.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/sound/sound_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!nul) return 0;
    const std::string name(reinterpret_cast<const char*>(data), nul - data);
    const uint8_t* pack = nul + 1;
    const size_t packSize = size - (nul + 1 - data);
    // fmemopen needs a buffer of at least a byte.
    std::string bytes(reinterpret_cast<const char*>(pack), packSize);
    bytes.push_back(0);
    FILE* f = fmemopen(bytes.data(), packSize ? packSize : 1, "rb");
    if (!f) return 0;
    char upper[300];
    elSound::detail::UpperCase(name.c_str(), upper, sizeof upper);
    elSound::detail::PackRecord record;
    if (elSound::detail::FindPackRecord(f, upper, &record)) {
        if (record.formatOffset < 0 ||
            uint64_t(record.formatOffset) + record.formatSize + record.dataSize > packSize)
            std::abort();
        elSound::detail::WaveImage wave;
        if (!elSound::detail::ReadPackRecord(f, record, true, &wave) ||
            wave.format.size() != record.formatSize || wave.data.size() != record.dataSize)
            std::abort();
    }
    std::fclose(f);
    return 0;
}
