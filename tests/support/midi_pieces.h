// Standard MIDI Files for the tests, byte by byte: a header, track chunks around events, and
// the 22-byte file whose missing track once kept the synthesizer from ever returning.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace midi_pieces {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& to, std::initializer_list<int> values) {
    for (int v : values) to.push_back(static_cast<uint8_t>(v));
}
inline void Put(Bytes& to, const Bytes& more) {
    for (uint8_t b : more) to.push_back(b);
}
inline void Put32(Bytes& to, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<uint8_t>(v >> shift));
}

// A variable-length number, most significant 7 bits first.
inline Bytes Number(uint32_t v) {
    Bytes b;
    int shift = 28;
    while (shift > 0 && (v >> shift) == 0) shift -= 7;
    for (; shift > 0; shift -= 7) b.push_back(static_cast<uint8_t>(0x80 | ((v >> shift) & 0x7F)));
    b.push_back(static_cast<uint8_t>(v & 0x7F));
    return b;
}

inline Bytes Header(int format, int tracks, int division, uint32_t length = 6) {
    Bytes b;
    Put(b, {'M', 'T', 'h', 'd'});
    Put32(b, length);
    Put(b, {format >> 8, format, tracks >> 8, tracks, division >> 8, division});
    return b;
}

// An MTrk chunk around `events`; `length` other than the events' own when given.
inline Bytes Track(const Bytes& events, int64_t length = -1) {
    Bytes b;
    Put(b, {'M', 'T', 'r', 'k'});
    Put32(b, static_cast<uint32_t>(length < 0 ? static_cast<int64_t>(events.size()) : length));
    Put(b, events);
    return b;
}

// Events: one note of `key`, `ticks` long, on the piano, then the end of the track.
inline Bytes OneNote(int key, uint32_t ticks) {
    Bytes e;
    Put(e, {0x00, 0xC0, 0x00, 0x00, 0x90, key, 100});
    Put(e, Number(ticks));
    Put(e, {0x80, key, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    return e;
}

// A tempo change to `microseconds` a beat after `delta` ticks.
inline Bytes Tempo(uint32_t delta, uint32_t microseconds) {
    Bytes e = Number(delta);
    Put(e, {0xFF, 0x51, 0x03, static_cast<int>(microseconds >> 16),
            static_cast<int>(microseconds >> 8), static_cast<int>(microseconds)});
    return e;
}

// A format-0 piece of one note, 480 ticks a beat at 120 beats a minute: 0.5 s a beat.
inline Bytes Piece(int key, int beats) {
    Bytes b = Header(0, 1, 480);
    Put(b, Track(OneNote(key, 480u * static_cast<uint32_t>(beats))));
    return b;
}

// A header announcing one track, then 8 bytes where its chunk should be.
inline Bytes MissingTrack() {
    Bytes b = Header(0, 1, 16);
    Put(b, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF9});
    return b;
}

}  // namespace midi_pieces
