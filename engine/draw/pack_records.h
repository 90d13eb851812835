// The picture pack file's records, back to back, little-endian: width and height (2 bytes each),
// the upper-case file name with its NUL, then width × height 15-bit pixels 0RRRRRGGGGGBBBBB, rows
// from the top. Pixel 0 is kept for pure black. Reading a pack is reading outside input: a record
// that runs past the end of the file is never read from.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/draw/el_draw.h"

namespace elDraw::pack {

constexpr int kMaxName = 255;  // longer record names are read past and never match

struct Record {
    uint16_t width = 0, height = 0;
};

enum class Lookup {
    kFound,      // the file stands at the record's first pixel
    kNotFound,   // no record of that name before the end of the file
    kTruncated,  // the record of that name has fewer pixels in the file than its size says
};

// The letters of the single-byte characters of a Shift-JIS name in upper case, in place.
void UpperCase(char* name);

// Reads records from the file's current position until one is named `wanted` (which the caller
// has upper-cased).
Lookup FindRecord(FILE* f, const char* wanted, Record* record);

// The next `count` pixels of the record; false when the file ends first.
bool ReadPixels(FILE* f, uint16_t* pixels, int count);

// A colour (COLORREF 0x00BBGGRR) as it is stored: five bits each, and a colour that is not pure
// black never 0.
uint16_t PackPixel(uint32_t colorref);

// A stored pixel in the display's format. 16-bit displays take the five bits at the top of each
// component (green's lowest bit stays 0 on 5-6-5); 32-bit displays get each five bits widened to
// eight, so that the picture looks the same on both.
uint32_t DisplayPixel(uint16_t stored, const PixelFormatDescription& format, int bitsPerPixel);

// Writes a record's width, height and name (the pixels follow); false on a write failure.
bool WriteRecordHead(FILE* f, uint16_t width, uint16_t height, const char* name);

}  // namespace elDraw::pack
