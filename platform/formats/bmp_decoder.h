#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace os {

struct DecodedBmp {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // width*height, rows top-down, 0x00RRGGBB
};

// True and `out` filled when `data` is a well-formed BMP file (starting with "BM" file header);
// false for anything malformed, truncated, unsupported or absurdly large, and `out` is then
// emptied. Never reads outside [data, data+size), never crashes, never allocates absurd amounts.
// `why` (optional) gets nullptr, or a few words on what is wrong ("not a BMP file",
// "truncated in its pixels", ...).
bool DecodeBmp(const uint8_t* data, size_t size, DecodedBmp& out, const char** why = nullptr);

}  // namespace os
