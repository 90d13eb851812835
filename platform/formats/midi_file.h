// The shape of a Standard MIDI File, checked before the synthesizer sees it: a header chunk of 6
// bytes (format 0, 1 or 2, its track count, ticks a beat), then every announced track as an MTrk
// chunk inside the file, each a well-formed run of events. Whatever fails here would make the
// synthesizer play nothing, misread the file, or never return from reading it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace os::midi {

struct PieceShape {
    int format = 0;
    int tracks = 0;
    int division = 0;       // ticks a beat
    uint64_t ticks = 0;     // the longest track's length
    uint64_t lengthMs = 0;  // the piece's duration, with every tempo change
};

// True when the bytes are a piece the synthesizer can play; otherwise false and `why` says what
// is wrong, in a few words ("track 2 of 3 is missing").
bool CheckMidiFile(const uint8_t* bytes, size_t size, PieceShape* shape, std::string* why);

}  // namespace os::midi
