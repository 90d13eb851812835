// Reading and writing the records of picture pack files, and their pixel conversions.
#include "engine/draw/pack_records.h"

#include <cstring>

namespace elDraw::pack {
namespace {

bool IsLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool ReadWord(FILE* f, uint16_t* v) {
    uint8_t b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

// Bytes left from the current position to the end of the file, or -1 when it cannot be told.
long long Remaining(FILE* f) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    if (end < 0 || std::fseek(f, here, SEEK_SET) != 0) return -1;
    return static_cast<long long>(end) - here;
}

// Five bits spread over a component of `max` levels, the ends kept (0 stays 0, 31 becomes max).
uint32_t Widen5(uint32_t v, uint32_t max) {
    if (max == 255) return (v << 3) | (v >> 2);
    return (v * max + 15) / 31;
}

}  // namespace

void UpperCase(char* name) {
    for (size_t i = 0; name[i]; ++i) {
        if (IsLead(static_cast<unsigned char>(name[i]))) {
            if (!name[i + 1]) break;
            ++i;
        } else if (name[i] >= 'a' && name[i] <= 'z') {
            name[i] = static_cast<char>(name[i] - 'a' + 'A');
        }
    }
}

Lookup FindRecord(FILE* f, const char* wanted, Record* record) {
    for (;;) {
        Record r;
        if (!ReadWord(f, &r.width) || !ReadWord(f, &r.height)) return Lookup::kNotFound;
        char name[kMaxName + 1];
        size_t length = 0;
        bool fits = true;
        for (;;) {
            const int c = std::fgetc(f);
            if (c == EOF) return Lookup::kNotFound;  // the name runs past the end
            if (c == 0) break;
            if (length < kMaxName)
                name[length++] = static_cast<char>(c);
            else
                fits = false;
        }
        name[length] = 0;
        const long long bytes = static_cast<long long>(r.width) * r.height * 2;
        if (fits && std::strcmp(name, wanted) == 0) {
            // The size is believed only as far as the file bears it out.
            const long long left = Remaining(f);
            if (left < bytes) return Lookup::kTruncated;
            *record = r;
            return Lookup::kFound;
        }
        if (std::fseek(f, static_cast<long>(bytes), SEEK_CUR) != 0) return Lookup::kNotFound;
    }
}

bool ReadPixels(FILE* f, uint16_t* pixels, int count) {
    uint8_t bytes[512];
    int done = 0;
    while (done < count) {
        const int n = count - done < 256 ? count - done : 256;
        if (std::fread(bytes, 2, static_cast<size_t>(n), f) != static_cast<size_t>(n)) return false;
        for (int i = 0; i < n; ++i)
            pixels[done + i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        done += n;
    }
    return true;
}

uint16_t PackPixel(uint32_t colorref) {
    const uint32_t r = (colorref & 0xFF) >> 3, g = ((colorref >> 8) & 0xFF) >> 3,
                   b = ((colorref >> 16) & 0xFF) >> 3;
    const uint16_t p = static_cast<uint16_t>((r << 10) | (g << 5) | b);
    return p == 0 && (colorref & 0xFFFFFF) != 0 ? 1 : p;
}

uint32_t DisplayPixel(uint16_t stored, const PixelFormatDescription& f, int bitsPerPixel) {
    const uint32_t c[3] = {(stored >> 10) & 31u, (stored >> 5) & 31u, stored & 31u};
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        if (bitsPerPixel == 16)
            v |= c[i] << f.shift5[i];
        else
            v |= Widen5(c[i], f.max[i]) << f.shift[i];
    }
    return v;
}

bool WriteRecordHead(FILE* f, uint16_t width, uint16_t height, const char* name) {
    const uint8_t head[4] = {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                             static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
    return std::fwrite(head, 1, 4, f) == 4 &&
           std::fwrite(name, 1, std::strlen(name) + 1, f) == std::strlen(name) + 1;
}

}  // namespace elDraw::pack
