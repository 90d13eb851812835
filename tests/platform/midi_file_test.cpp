// The MIDI file check: pieces the synthesizer plays pass with their length; every fault that
// would make it play nothing, misread the file or never return is refused with its reason.
#include "platform/formats/midi_file.h"

#include <gtest/gtest.h>

#include "tests/support/midi_pieces.h"

namespace {

using namespace midi_pieces;

// One input and the outcome expected of it. `reason` is a part of the message rather than the
// whole, and `name` marks the case in a failure.
struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;  // nullptr: the piece passes
};

// Appends the parts in the order given with nothing between them, so calls nest: events into a
// track, tracks behind a header.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) Put(b, p);
    return b;
}

// Takes ints so that status bytes, character codes and lengths mix without casts; each value
// becomes one byte.
Bytes Events(std::initializer_list<int> values) {
    Bytes b;
    Put(b, values);
    return b;
}

// Some cases sit on a boundary. A track length of 0xFFFFFFF9 plus its 8-byte chunk head wraps to 1
// in 32 bits, so adding before comparing would let it through. Eight times of 0x0FFFFFFF make
// 2147483640 ticks, still within 31 bits, and the ninth makes 2415919095. In the running status
// case, 62 and 100 follow a time without a status byte and take the 0x90 before them.
std::vector<Case> Cases() {
    // A track body of 16 bytes with its own end of track. The case announcing 1000 bytes has that
    // size in its expected text, so the two must change together.
    const Bytes note = OneNote(60, 480);
    return {
        {"one note", Piece(60, 1), nullptr},
        {"format 1, two tracks", Join({Header(1, 2, 96), Track(note), Track(note)}), nullptr},
        {"bytes after the last track", Join({Piece(60, 1), Events({0xFF, 0xFF, 0xFF})}), nullptr},
        {"running status and a sysex",
         Join({Header(0, 1, 480),
               Track(Join({Events({0, 0x90, 60, 100, 10, 62, 100, 0, 0xF0, 2, 0x7E, 0xF7}),
                           Events({0, 0xF7, 1, 0x01, 0, 0xFF, 0x2F, 0})}))}),
         nullptr},
        {"bytes after the end of track are not read",
         Join({Header(0, 1, 480), Track(Join({note, Events({0x80})}))}), nullptr},
        {"the 22 bytes of a missing track", MissingTrack(), "track 1 of 1 is missing"},
        {"no header", Events({'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}),
         "no MIDI header"},
        {"too short for a header", Events({'M', 'T', 'h', 'd', 0, 0, 0, 6}), "no MIDI header"},
        {"header of 8 bytes", Join({Header(0, 1, 96, 8), Events({0, 0}), Track(note)}),
         "header chunk of 8 bytes"},
        {"format 3", Join({Header(3, 1, 96), Track(note)}), "format 3"},
        {"no track", Join({Header(1, 0, 96), Track(note)}), "announces no track"},
        {"SMPTE time", Join({Header(0, 1, 0xE728), Track(note)}), "SMPTE"},
        {"0 ticks a beat", Join({Header(0, 1, 0), Track(note)}), "0 ticks a beat"},
        {"a track fewer than announced", Join({Header(1, 3, 96), Track(note), Track(note)}),
         "track 3 of 3 is missing"},
        {"another chunk before the track",
         Join({Header(0, 1, 96), Events({'X', 'F', 'I', 'H', 0, 0, 0, 0}), Track(note)}),
         "track 1 of 1 is missing"},
        {"a track past the end", Join({Header(0, 1, 96), Track(note, 1000)}),
         "track 1 of 1 runs past the end of the file (1000 bytes announced, 16 there)"},
        {"a length of nearly 4 GiB", Join({Header(0, 1, 96), Track(note, 0xFFFFFFF9)}),
         "runs past the end"},
        {"data before any status", Join({Header(0, 1, 96), Track(Events({0, 60, 100}))}),
         "data bytes before any status byte"},
        {"a time of 5 bytes",
         Join({Header(0, 1, 96), Track(Events({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1}))}),
         "over 4 bytes"},
        {"a time cut by the track's end", Join({Header(0, 1, 96), Track(Events({0x81}))}),
         "runs past its end"},
        {"a note cut by the track's end", Join({Header(0, 1, 96), Track(Events({0, 0x90, 60}))}),
         "ends inside an event"},
        {"a meta event longer than the track",
         Join({Header(0, 1, 96), Track(Events({0, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 'a'}))}),
         "longer than the rest of the track"},
        {"a sysex longer than the track",
         Join({Header(0, 1, 96), Track(Events({0, 0xF0, 0x05, 1, 2}))}),
         "longer than the rest of the track"},
        {"a tempo of 0", Join({Header(0, 1, 96), Track(Join({Tempo(0, 0), note}))}),
         "track 1 sets a tempo of 0"},
        {"a status byte no file holds",
         Join({Header(1, 2, 96), Track(note), Track(Events({0, 0xF4}))}),
         "track 2 holds the status byte 0xF4"},
        {"ticks past 31 bits",
         Join({Header(0, 1, 96),
               Track(Join({Number(0x0FFFFFFF), Events({0x90, 60, 1}), Number(0x0FFFFFFF),
                           Events({0x80, 60, 0}), Number(0x0FFFFFFF), Events({0x90, 60, 1}),
                           Number(0x0FFFFFFF), Events({0x80, 60, 0}), Number(0x0FFFFFFF),
                           Events({0x90, 60, 1}), Number(0x0FFFFFFF), Events({0x80, 60, 0}),
                           Number(0x0FFFFFFF), Events({0x90, 60, 1}), Number(0x0FFFFFFF),
                           Events({0x80, 60, 0}), Number(0x0FFFFFFF), Events({0x90, 60, 1})}))}),
         "lasts more than 2147483647 ticks"},
    };
}

TEST(MidiFileCheck, PassesPlayablePiecesAndRefusesEachFaultWithItsReason) {
    for (const Case& c : Cases()) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search
        // below.
        os::midi::PieceShape shape;
        std::string why;
        const bool passed = os::midi::CheckMidiFile(c.bytes.data(), c.bytes.size(), &shape, &why);
        // A null reason has to leave the loop body here: find() needs a real string.
        if (!c.reason) {
            EXPECT_TRUE(passed) << c.name << ": " << why;
            continue;
        }
        EXPECT_FALSE(passed) << c.name;
        // Being refused is not enough: a piece turned down for a different fault fails here.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

// Every piece cut short is refused, and no cut is read past its end (under the sanitizer).
TEST(MidiFileCheck, RefusesEveryCutOfAPiece) {
    // Cut at 14 bytes, this keeps its header intact but loses both of the tracks it announces.
    const Bytes whole = Join({Header(1, 2, 96), Track(Join({Tempo(0, 400000), OneNote(60, 96)})),
                              Track(OneNote(64, 192))});
    for (size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly this size makes a read past its end leave the allocation, where the
        // sanitizer sees it. Passing whole.data() with a smaller size would hide such a read
        // inside the longer buffer.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        os::midi::PieceShape shape;
        std::string why;
        EXPECT_FALSE(os::midi::CheckMidiFile(cut.data(), cut.size(), &shape, &why)) << size;
    }
}

// The length follows every tempo change of every track, in the order of their ticks.
TEST(MidiFileCheck, MeasuresThePieceThroughItsTempoChanges) {
    // Track 1: 480 ticks a beat; 120 a minute, after 960 ticks 60 a minute, after 480 more 240.
    const Bytes tempos = Join(
        {Tempo(0, 500000), Tempo(960, 1000000), Tempo(480, 250000), Events({0, 0xFF, 0x2F, 0})});
    // Track 2: a note of 2400 ticks, which sets the piece's length.
    const Bytes piece = Join({Header(1, 2, 480), Track(tempos), Track(OneNote(60, 2400))});
    // Track 1 sets its tempos at ticks 0, 960 and 1440 and ends there, so the last 960 ticks of
    // the note in track 2 are timed by a track already over.
    os::midi::PieceShape shape;
    std::string why;
    ASSERT_TRUE(os::midi::CheckMidiFile(piece.data(), piece.size(), &shape, &why)) << why;
    EXPECT_EQ(shape.format, 1);
    EXPECT_EQ(shape.tracks, 2);
    EXPECT_EQ(shape.division, 480);
    // The longest track counts, 2400 against 1440; adding the tracks up would give 3840.
    EXPECT_EQ(shape.ticks, 2400u);
    // 960 ticks at 0.5 s, 480 at 1 s, 960 at 0.25 s a beat.
    EXPECT_EQ(shape.lengthMs, 1000u + 1000u + 500u);
    // Without a tempo: 120 a minute.
    const Bytes plain = Piece(60, 3);
    // Reuses the shape of the first piece, so the length must be set anew, three beats of 500 ms,
    // and not added to the 2500 ms before.
    ASSERT_TRUE(os::midi::CheckMidiFile(plain.data(), plain.size(), &shape, &why)) << why;
    EXPECT_EQ(shape.lengthMs, 1500u);
}

}  // namespace
