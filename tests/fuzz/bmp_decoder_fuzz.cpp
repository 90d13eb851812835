// libFuzzer target for the BMP decoder: any input must be decoded or refused without a memory
// error; a decoded picture holds exactly width * height pixels within the size limits, and a
// buffer reused from an earlier decode gives the same result as a fresh one.
#include <cstdint>
#include <cstdlib>

#include "platform/formats/bmp_decoder.h"

namespace {

void Check(bool ok, const os::DecodedBmp& out) {
    if (!ok) {
        if (!out.pixels.empty() || out.width != 0 || out.height != 0) std::abort();
        return;
    }
    if (out.width <= 0 || out.height <= 0 || out.width > 32768 || out.height > 32768 ||
        out.pixels.size() != size_t(out.width) * size_t(out.height) ||
        out.pixels.size() > (size_t{1} << 26)) {
        std::abort();
    }
    for (uint32_t px : out.pixels) {
        if (px > 0xFFFFFF) std::abort();  // colours are 0x00RRGGBB
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    os::DecodedBmp reused;
    Check(os::DecodeBmp(data, size, reused), reused);

    // Decode the input again with its last byte dropped, into the used buffer and a fresh one.
    if (size == 0) return 0;
    os::DecodedBmp fresh;
    const bool freshOk = os::DecodeBmp(data, size - 1, fresh);
    Check(freshOk, fresh);
    if (os::DecodeBmp(data, size - 1, reused) != freshOk || reused.width != fresh.width ||
        reused.height != fresh.height || reused.pixels != fresh.pixels) {
        std::abort();
    }
    return 0;
}
