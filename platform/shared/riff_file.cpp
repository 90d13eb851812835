// RIFF chunk reading over a file or a block of memory, every chunk checked against its parent and
// the file's size.
#include "platform/riff_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/files.h"

namespace os {

// Exactly one source serves a reader: file when it was opened by name, bytes when it was opened
// over memory. Memory opened from a null pointer has neither, and its size of 0 keeps reads away
// from it.
struct RiffFile {
    FILE* file = nullptr;  // or, for memory:
    const uint8_t* bytes = nullptr;
    uint64_t size = 0;
    // Never beyond size: descending, ascending, reading and seeking each keep to that, so MmioRead
    // can subtract it from size without wrapping.
    uint64_t position = 0;
};

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The range is checked by subtraction because at + n could wrap. A file is sought anew for each
// read, so its own offset need not follow position.
bool ReadAt(RiffFile* f, uint64_t at, void* out, uint64_t n) {
    if (at > f->size || n > f->size - at) return false;
    if (f->bytes) {
        std::memcpy(out, f->bytes + at, n);
    } else if (::fseeko(f->file, static_cast<off_t>(at), SEEK_SET) != 0 ||
               std::fread(out, 1, n, f->file) != n) {
        return false;
    }
    return true;
}

}  // namespace

RiffFile* MmioOpen(const char* enginePath) {
    FILE* file = OpenFile(enginePath, "rb");
    if (!file) return nullptr;
    if (::fseeko(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return nullptr;
    }
    const off_t size = ::ftello(file);
    auto* f = new (std::nothrow) RiffFile;
    if (!f || size < 0) {
        delete f;
        std::fclose(file);
        return nullptr;
    }
    f->file = file;
    f->size = static_cast<uint64_t>(size);
    return f;
}

// The block is not copied: the caller keeps it alive for as long as the reader is used.
RiffFile* MmioOpenMemory(const uint8_t* data, size_t size) {
    auto* f = new (std::nothrow) RiffFile;
    if (!f) return nullptr;
    f->bytes = data;
    f->size = data ? size : 0;
    return f;
}

void MmioClose(RiffFile* f) {
    if (!f) return;
    if (f->file) std::fclose(f->file);
    delete f;
}

// Searches forward from the current position, among siblings inside parent. chunk->id or
// chunk->formType says what to find, and a match overwrites them. On failure neither chunk nor
// position changes.
bool MmioDescend(RiffFile* f, RiffChunk* chunk, const RiffChunk* parent, uint32_t flags) {
    if (!f || !chunk) return false;
    const uint64_t end = parent ? parent->dataOffset + parent->size : f->size;
    if (end > f->size) return false;
    const uint32_t wantId = (flags & MMIO_FINDRIFF) ? MakeFourCC('R', 'I', 'F', 'F') : chunk->id;
    const bool anyId = !(flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF));
    uint64_t at = f->position;
    while (at + 8 <= end) {
        uint8_t header[8];
        if (!ReadAt(f, at, header, 8)) return false;
        const uint32_t id = Le32(header), size = Le32(header + 4);
        const uint64_t content = at + 8;
        if (size > end - content) return false;  // the chunk claims more than its parent holds
        const bool isRiff = id == MakeFourCC('R', 'I', 'F', 'F');
        uint32_t form = 0;
        if (isRiff) {
            uint8_t type[4];
            if (size < 4 || !ReadAt(f, content, type, 4)) return false;
            form = Le32(type);
        }
        if (anyId || (id == wantId && (!(flags & MMIO_FINDRIFF) || form == chunk->formType))) {
            chunk->id = id;
            chunk->size = size;
            chunk->formType = form;
            chunk->dataOffset = content;
            // A RIFF chunk is entered behind its form type, where its first child starts;
            // dataOffset still points at the form type, which size counts.
            f->position = isRiff ? content + 4 : content;
            return true;
        }
        // Chunks start on even offsets: 5 bytes of content at 20 put the next header at 26, not
        // 25.
        at = content + size + (size & 1);
    }
    return false;
}

bool MmioAscend(RiffFile* f, const RiffChunk& chunk) {
    if (!f) return false;
    const uint64_t next = chunk.dataOffset + chunk.size + (chunk.size & 1);
    f->position = next < f->size ? next : f->size;  // the last chunk's pad byte may be missing
    return chunk.dataOffset + chunk.size <= f->size;
}

int64_t MmioRead(RiffFile* f, void* out, int64_t bytes) {
    if (!f || bytes < 0) return -1;
    const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(bytes), f->size - f->position);
    // An empty read must not reach ReadAt, which for null memory would go on to seek a file that
    // is not there.
    if (n && !ReadAt(f, f->position, out, n)) return -1;
    f->position += n;
    return static_cast<int64_t>(n);
}

int64_t MmioSeek(RiffFile* f, int64_t offset, int origin) {
    if (!f) return -1;
    int64_t base = origin == SEEK_CUR ? static_cast<int64_t>(f->position) : 0;
    if (origin != SEEK_SET && origin != SEEK_CUR) return -1;
    // At position 40 of 100 a relative offset may run from -40 to 60; the end itself is a valid
    // position.
    if (offset < -base || offset > static_cast<int64_t>(f->size) - base) return -1;
    f->position = static_cast<uint64_t>(base + offset);
    return static_cast<int64_t>(f->position);
}

}  // namespace os
