// The 18-byte file form of a wave format, little-endian whatever the machine.
#include <cstring>

#include "platform/sound.h"

namespace os {

WaveFormat WaveFormatFromBytes(const uint8_t* p, size_t size) {
    // Zero-filled first, so a short or null input still gives a format: with 16 bytes, cbSize
    // reads as 0. Bytes past the 18th are ignored.
    uint8_t b[kWaveFormatBytes] = {};
    if (p && size) std::memcpy(b, p, size < kWaveFormatBytes ? size : kWaveFormatBytes);
    auto u16 = [&](int at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    // Low half first: the bytes 44 AC 00 00 give 0xAC44 | 0 << 16, which is 44100.
    auto u32 = [&](int at) { return uint32_t{u16(at)} | uint32_t{u16(at + 2)} << 16; };
    return WaveFormat{u16(0), u16(2), u32(4), u32(8), u16(12), u16(14), u16(16)};
}

void WaveFormatToBytes(const WaveFormat& f, uint8_t out[kWaveFormatBytes]) {
    // Shifts fix the byte order on any machine; the caller's buffer must have room for all 18
    // bytes.
    auto put16 = [&](int at, uint16_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](int at, uint32_t v) {
        put16(at, static_cast<uint16_t>(v));
        put16(at + 2, static_cast<uint16_t>(v >> 16));
    };
    put16(0, f.formatTag);
    put16(2, f.channels);
    put32(4, f.samplesPerSec);
    put32(8, f.avgBytesPerSec);
    put16(12, f.blockAlign);
    put16(14, f.bitsPerSample);
    put16(16, f.cbSize);
}

}  // namespace os
