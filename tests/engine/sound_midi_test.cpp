// The MIDI player through the sequencer and the window procedure: a piece is heard in the
// output, its end arrives as MM_MCINOTIFY, and a looping piece starts again from its beginning.
#include "platform/common/midi_sequencer.h"
#include "tests/engine/sound_fixture.h"

namespace {

using namespace elSound;

// A format-0 piece: one note of `ticks` (480 a beat at 120 beats a minute: 0.5 s a beat).
std::vector<uint8_t> Piece(int key, int beats) {
    const uint32_t ticks = 480u * static_cast<uint32_t>(beats);
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00, 0x00, 0x90, static_cast<uint8_t>(key), 100};
    // The note-off's delta as a variable-length number.
    std::vector<uint8_t> delta;
    for (uint32_t v = ticks;; v >>= 7) {
        delta.insert(delta.begin(), static_cast<uint8_t>((v & 0x7F) | (delta.empty() ? 0 : 0x80)));
        if (v < 0x80) break;
    }
    track.insert(track.end(), delta.begin(), delta.end());
    track.insert(track.end(), {0x80, static_cast<uint8_t>(key), 0x00, 0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> midi = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                 0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const auto n = static_cast<uint32_t>(track.size());
    midi.insert(midi.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                             static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    midi.insert(midi.end(), track.begin(), track.end());
    return midi;
}

class SoundMidiTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        if (!*os::midi::SoundFontPath()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    // Takes every waiting message, dispatching it; returns the MCI notices among them.
    std::vector<uintptr_t> Messages() {
        std::vector<uintptr_t> notices;
        os::Message m;
        while (os::PeekMessage(&m) && m.id != os::WM_QUIT) {
            if (m.id == os::MM_MCINOTIFY) notices.push_back(m.wParam);
            os::DispatchMessage(m);
        }
        return notices;
    }
    // Advances the clock in frames of 1/60 s, taking the messages after each.
    std::vector<uintptr_t> RunMs(double ms) {
        std::vector<uintptr_t> notices;
        for (double t = 0; t < ms; t += 1000.0 / 60.0) {
            AdvanceMs(1000.0 / 60.0);
            for (uintptr_t n : Messages()) notices.push_back(n);
        }
        return notices;
    }
    static int Loudness(const std::vector<int16_t>& out, double fromMs, double toMs) {
        return std::max(Peak(out, 0, fromMs, toMs), Peak(out, 1, fromMs, toMs));
    }
};

TEST_F(SoundMidiTest, APieceIsHeardAndItsEndIsPostedAndClosesIt) {
    const std::string name = File("one.mid", Piece(60, 1));
    PlayMidi(name.c_str(), 0);
    EXPECT_EQ(midiOpen, 1);
    EXPECT_EQ(midiLoop, 0);
    const auto notices = RunMs(1200);
    const auto out = Output();
    EXPECT_GT(Loudness(out, 50, 450), 1000);
    EXPECT_EQ(notices, (std::vector<uintptr_t>{os::MCI_NOTIFY_SUCCESSFUL}));
    EXPECT_EQ(midiOpen, 0);  // the window procedure saw it stopped and closed it
    EXPECT_LT(Loudness(out, 1100, 1200), 50);
}

TEST_F(SoundMidiTest, ALoopingPieceStartsAgainEachTimeItEnds) {
    const std::string name = File("one.mid", Piece(67, 1));
    PlayMidi(name.c_str(), 1);
    const auto notices = RunMs(2000);
    EXPECT_GE(notices.size(), 3u);
    EXPECT_EQ(midiOpen, 1);
    const auto out = Output();
    // The note starts anew in every pass: each half second has its attack.
    for (int pass = 0; pass < 3; ++pass) {
        const double start = pass * 500.0;
        EXPECT_GT(Loudness(out, start + 20, start + 200), 1000) << pass;
    }
    char mode[32] = {};
    os::MciSendString("status midi mode", mode, sizeof mode, false);
    EXPECT_STREQ(mode, "playing");
}

TEST_F(SoundMidiTest, AfterStopMidiLoopThePieceClosesAtItsNextEnd) {
    const std::string name = File("one.mid", Piece(64, 1));
    PlayMidi(name.c_str(), 1);
    RunMs(700);
    EXPECT_EQ(midiOpen, 1);
    StopMidiLoop();
    RunMs(600);
    EXPECT_EQ(midiOpen, 0);
    ClearOutput();
    RunMs(500);
    EXPECT_LT(Loudness(Output(), 200, 500), 50);
}

TEST_F(SoundMidiTest, ASecondPieceClosesTheFirstBeforeItOpens) {
    const std::string longer = File("long.mid", Piece(48, 8));
    const std::string shorter = File("short.mid", Piece(72, 1));
    PlayMidi(longer.c_str(), 0);
    RunMs(300);
    PlayMidi(shorter.c_str(), 0);
    EXPECT_EQ(midiOpen, 1);
    const auto notices = RunMs(1000);
    // The first piece's pending notice is aborted; the second ends and is closed.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), os::MCI_NOTIFY_ABORTED);
    EXPECT_EQ(notices.back(), os::MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(midiOpen, 0);
}

TEST_F(SoundMidiTest, StopMidiSilencesAndClosesAtOnce) {
    const std::string name = File("long.mid", Piece(55, 8));
    PlayMidi(name.c_str(), 1);
    RunMs(300);
    StopMidi();
    EXPECT_EQ(midiOpen, 0);
    ClearOutput();
    RunMs(800);
    EXPECT_LT(Loudness(Output(), 400, 800), 50);
    StopMidi();  // nothing open: nothing sent
}

TEST_F(SoundMidiTest, APieceThatCannotBeOpenedPlaysNothingAndReportsNothing) {
    PlayMidi("no-such.mid", 1);
    const std::string junk = File("junk.mid", {'M', 'T', 'h', 'x', 1, 2, 3});
    PlayMidi(junk.c_str(), 0);
    EXPECT_EQ(midiOpen, 1);
    RunMs(500);
    EXPECT_EQ(Loudness(Output(), 0, 500), 0);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(SoundMidiTest, AnOverlongNameIsNotSentCut) {
    const std::string name(300, 'x');
    PlayMidi(name.c_str(), 0);
    RunMs(200);
    EXPECT_EQ(Loudness(Output(), 0, 200), 0);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(SoundMidiTest, MidiSoundsThroughAFormatChangeAndAnEightBitMonoOutput) {
    EXPECT_EQ(SelectFormat(1, 22, 8), 1);
    const std::string name = File("one.mid", Piece(60, 1));
    PlayMidi(name.c_str(), 0);
    RunMs(400);
    const auto& c = headless::CapturedSound();
    ASSERT_EQ(c.bits, 8);
    int peak = 0;
    for (size_t i = 22; i < c.bytes.size() && i < 22050 * 4 / 10; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(c.bytes[i]) - 128));
    EXPECT_GT(peak, 4);
}

TEST_F(SoundMidiTest, TheSequencerAnswersItsCommands) {
    const std::string name = File("one.mid", Piece(60, 2));
    const std::string open =
        "open \"" + std::string(elDraw::ProgramFolder()) + name + "\" type sequencer alias tune";
    char reply[32];
    EXPECT_EQ(os::MciSendString(open.c_str(), reply, sizeof reply, false), 0u);
    EXPECT_EQ(os::MciSendString(open.c_str(), reply, sizeof reply, false),
              os::MCIERR_DUPLICATE_ALIAS);
    EXPECT_EQ(os::MciSendString("status tune mode", reply, sizeof reply, false), 0u);
    EXPECT_STREQ(reply, "stopped");
    EXPECT_EQ(os::MciSendString("play tune", reply, sizeof reply, false), 0u);
    EXPECT_EQ(os::MciSendString("status tune mode", reply, sizeof reply, false), 0u);
    EXPECT_STREQ(reply, "playing");
    char tiny[4];
    EXPECT_NE(os::MciSendString("status tune mode", tiny, sizeof tiny, false), 0u);
    EXPECT_EQ(os::MciSendString("status midi mode", reply, sizeof reply, false),
              os::MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(os::MciSendString("dance tune", reply, sizeof reply, false),
              os::MCIERR_UNRECOGNIZED_COMMAND);
    EXPECT_EQ(os::MciSendString("open \"x.mid\" type cdaudio alias cd", reply, sizeof reply, false),
              os::MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(os::MciSendString("close tune", reply, sizeof reply, false), 0u);
    EXPECT_EQ(os::MciSendString("close tune", reply, sizeof reply, false),
              os::MCIERR_INVALID_DEVICE_NAME);
}

}  // namespace
