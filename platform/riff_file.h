// RIFF files read chunk by chunk, from a file or from bytes in memory: descend into a chunk found
// by its identifier (or a RIFF chunk by its form type), read inside it, ascend past its end.
// Every chunk must lie inside its parent and inside the file, so a size that claims more than
// is there fails the descent instead of sending a reader past the end.
#pragma once
#include <cstddef>
#include <cstdint>

namespace os {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t{static_cast<uint8_t>(a)} | uint32_t{static_cast<uint8_t>(b)} << 8 |
           uint32_t{static_cast<uint8_t>(c)} << 16 | uint32_t{static_cast<uint8_t>(d)} << 24;
}

constexpr uint32_t MMIO_FINDCHUNK = 0x10;
constexpr uint32_t MMIO_FINDRIFF = 0x20;

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;        // bytes of content (a RIFF chunk's form type included)
    uint32_t formType = 0;    // RIFF chunks only
    uint64_t dataOffset = 0;  // file offset of the content (of the form type for RIFF)
};

struct RiffFile;

// nullptr when the file cannot be opened.
RiffFile* MmioOpen(const char* enginePath);
// Reads `size` bytes at `data`, which must outlive the handle.
RiffFile* MmioOpenMemory(const uint8_t* data, size_t size);
void MmioClose(RiffFile* file);

// From the current position, within `parent` when given: finds the chunk whose id is chunk->id
// (MMIO_FINDCHUNK), or the "RIFF" chunk whose form type is chunk->formType (MMIO_FINDRIFF), and
// leaves the position at its content (after the form type of a RIFF chunk). False when there is
// none or a chunk does not fit.
bool MmioDescend(RiffFile* file, RiffChunk* chunk, const RiffChunk* parent, uint32_t flags);
// Moves past the end of the chunk (and its pad byte).
bool MmioAscend(RiffFile* file, const RiffChunk& chunk);
// Reads up to `bytes` bytes; the number read, or -1.
int64_t MmioRead(RiffFile* file, void* out, int64_t bytes);
// SEEK_SET or SEEK_CUR; the new position, or -1 (a position past the end is refused).
int64_t MmioSeek(RiffFile* file, int64_t offset, int origin);

}  // namespace os
