// The Standard MIDI File check: the header, the track chunks one after another (the synthesizer
// reads the announced tracks as consecutive MTrk chunks and plays nothing otherwise), and each
// track's events, walked to its end for the piece's length and for the values the synthesizer
// cannot take (a tempo of 0, ticks past the 31 bits it counts in).
#include "platform/formats/midi_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace os::midi {
namespace {

constexpr uint64_t kMaxTicks = 0x7FFFFFFF;
constexpr uint32_t kDefaultTempo = 500000;  // microseconds a beat: 120 beats a minute

struct TempoChange {
    uint64_t tick;
    uint32_t tempo;
};

uint32_t Big32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
uint16_t Big16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

std::string Say(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// One track's bytes, read forward; every read stays inside them.
struct Cursor {
    const uint8_t* p;
    const uint8_t* end;
    size_t Left() const { return static_cast<size_t>(end - p); }
    // A variable-length number: at most 4 bytes of 7 bits, as the file format allows.
    bool Number(uint32_t* value) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (p == end) return false;
            const uint8_t b = *p++;
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                *value = v;
                return true;
            }
        }
        return false;
    }
};

// Walks one track's events; its length in ticks, and its tempo changes, when it is well formed.
bool WalkTrack(Cursor c, int track, uint64_t* ticks, std::vector<TempoChange>* tempos,
               std::string* why) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (c.Left() > 0) {
        uint32_t delta = 0;
        if (!c.Number(&delta)) {
            *why = Say("track %d holds a time that runs past its end or over 4 bytes", track);
            return false;
        }
        tick += delta;
        if (tick > kMaxTicks) {
            *why = Say("track %d lasts more than %llu ticks", track,
                       static_cast<unsigned long long>(kMaxTicks));
            return false;
        }
        if (c.Left() == 0) {
            *why = Say("track %d ends inside an event", track);
            return false;
        }
        uint8_t status = running;
        if (*c.p & 0x80) status = *c.p++;
        if (status == 0) {
            *why = Say("track %d holds data bytes before any status byte", track);
            return false;
        }
        if (status < 0xF0) {
            running = status;
            const size_t bytes = (status & 0xE0) == 0xC0 ? 1 : 2;  // program, channel pressure: 1
            if (c.Left() < bytes) {
                *why = Say("track %d ends inside an event", track);
                return false;
            }
            c.p += bytes;
            continue;
        }
        if (status != 0xFF && status != 0xF0 && status != 0xF7) {
            *why = Say("track %d holds the status byte 0x%02X, which no file may hold", track,
                       static_cast<unsigned>(status));
            return false;
        }
        uint8_t type = 0;
        if (status == 0xFF) {
            if (c.Left() == 0) {
                *why = Say("track %d ends inside an event", track);
                return false;
            }
            type = *c.p++;
        }
        uint32_t length = 0;
        if (!c.Number(&length) || length > c.Left()) {
            *why = Say("track %d holds an event longer than the rest of the track", track);
            return false;
        }
        if (status == 0xFF && type == 0x51 && length == 3) {
            const uint32_t tempo = uint32_t{c.p[0]} << 16 | uint32_t{c.p[1]} << 8 | c.p[2];
            if (tempo == 0) {
                *why = Say("track %d sets a tempo of 0", track);
                return false;
            }
            tempos->push_back({tick, tempo});
        }
        c.p += length;
        if (status == 0xFF && type == 0x2F) break;  // the end of the track: what follows is unread
    }
    *ticks = tick;
    return true;
}

uint64_t DurationMs(std::vector<TempoChange>& tempos, uint64_t ticks, int division) {
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    // Tick counts stay below 2^31 and tempos below 2^24: the sum of their products fits.
    uint64_t tickMicroseconds = 0, at = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& t : tempos) {
        if (t.tick >= ticks) break;
        tickMicroseconds += (t.tick - at) * tempo;
        at = t.tick;
        tempo = t.tempo;
    }
    tickMicroseconds += (ticks - at) * tempo;
    return tickMicroseconds / static_cast<uint64_t>(division) / 1000;
}

}  // namespace

bool CheckMidiFile(const uint8_t* bytes, size_t size, PieceShape* shape, std::string* why) {
    if (size < 14 || std::memcmp(bytes, "MThd", 4) != 0) {
        *why = "no MIDI header (MThd) at its start";
        return false;
    }
    if (const uint32_t length = Big32(bytes + 4); length != 6) {
        *why = Say("a header chunk of %u bytes instead of 6", length);
        return false;
    }
    PieceShape s;
    s.format = Big16(bytes + 8);
    s.tracks = Big16(bytes + 10);
    const uint16_t division = Big16(bytes + 12);
    if (s.format > 2) {
        *why = Say("format %d, which is none of 0, 1 and 2", s.format);
        return false;
    }
    if (s.tracks == 0) {
        *why = "a header that announces no track";
        return false;
    }
    if (division & 0x8000) {
        *why = "time in frames of film (SMPTE), which the synthesizer does not play";
        return false;
    }
    if (division == 0) {
        *why = "0 ticks a beat";
        return false;
    }
    s.division = division;
    std::vector<TempoChange> tempos;
    size_t at = 14;
    for (int track = 1; track <= s.tracks; ++track) {
        if (size - at < 8 || std::memcmp(bytes + at, "MTrk", 4) != 0) {
            *why =
                Say("track %d of %d is missing (no MTrk chunk at byte %zu)", track, s.tracks, at);
            return false;
        }
        const uint32_t length = Big32(bytes + at + 4);
        if (length > size - at - 8) {
            *why =
                Say("track %d of %d runs past the end of the file (%u bytes announced, %zu "
                    "there)",
                    track, s.tracks, length, size - at - 8);
            return false;
        }
        uint64_t ticks = 0;
        if (!WalkTrack({bytes + at + 8, bytes + at + 8 + length}, track, &ticks, &tempos, why))
            return false;
        s.ticks = std::max(s.ticks, ticks);
        at += 8 + size_t{length};
    }
    s.lengthMs = DurationMs(tempos, s.ticks, s.division);
    *shape = s;
    return true;
}

}  // namespace os::midi
