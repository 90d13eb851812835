// The MIDI player through the sequencer and the window procedure: a piece is heard in the
// output, its end arrives as MM_MCINOTIFY, and a looping piece starts again from its beginning.
#include <dirent.h>
#include <sys/stat.h>

#include "platform/shared/midi_synth.h"
#include "tests/engine/sound_fixture.h"
#include "tests/support/midi_pieces.h"

namespace {

using namespace elSound;
using midi_pieces::Piece;

class SoundMidiTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        if (!*os::midi::SoundFontPath()) GTEST_SKIP() << "no General MIDI SoundFont installed";
        Messages();  // the notice of a piece an earlier test left playing, aborted by its close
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

// The threads of this process.
int Threads() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(d)) n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

// The first piece the process plays makes the synthesizer: it plays on one thread of its own,
// and the loading of its SoundFont leaves no team of threads behind. (First in this file, so
// that no earlier test has made the synthesizer.)
TEST_F(SoundMidiTest, TheSynthesizerAddsOneThreadAtMost) {
    const int before = Threads();
    const std::string name = File("one.mid", Piece(60, 1));
    PlayMidi(name.c_str(), 0);
    RunMs(300);
    EXPECT_GT(Loudness(Output(), 50, 300), 1000);
    EXPECT_LE(Threads(), before + 1);
}

// A header announcing a track that is not there once kept the synthesizer from ever returning
// from its first block. The piece is refused before the synthesizer sees it, the refusal says
// why, and the program goes on: its clock advances, its MIDI commands answer, the next piece
// plays. (Also a test of its own, with a short time limit.)
TEST_F(SoundMidiTest, APieceWithoutItsAnnouncedTrackIsRefusedAndTheProgramGoesOn) {
    const std::string bad = File("missing-track.mid", midi_pieces::MissingTrack());
    ASSERT_EQ(midi_pieces::MissingTrack().size(), 22u);
    const uint32_t started = os::TimeGetTime();
    testing::internal::CaptureStderr();
    PlayMidi(bad.c_str(), 1);
    const auto notices = RunMs(500);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("missing-track.mid: track 1 of 1 is missing"), std::string::npos) << said;
    EXPECT_GE(os::TimeGetTime() - started, 490u);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Loudness(Output(), 0, 500), 0);
    char mode[32] = {};
    EXPECT_EQ(os::MciSendString("status midi mode", mode, sizeof mode, false),
              os::MCIERR_INVALID_DEVICE_NAME);
    StopMidi();
    EXPECT_EQ(soundState.midiOpen, 0);
    const std::string good = File("one.mid", Piece(60, 1));
    ClearOutput();
    PlayMidi(good.c_str(), 0);
    RunMs(400);
    EXPECT_GT(Loudness(Output(), 50, 400), 1000);
}

TEST_F(SoundMidiTest, APieceIsHeardAndItsEndIsPostedAndClosesIt) {
    const std::string name = File("one.mid", Piece(60, 1));
    PlayMidi(name.c_str(), 0);
    EXPECT_EQ(soundState.midiOpen, 1);
    EXPECT_EQ(soundState.midiLoop, 0);
    const auto notices = RunMs(1200);
    const auto out = Output();
    EXPECT_GT(Loudness(out, 50, 450), 1000);
    EXPECT_EQ(notices, (std::vector<uintptr_t>{os::MCI_NOTIFY_SUCCESSFUL}));
    EXPECT_EQ(soundState.midiOpen, 0);  // the window procedure saw it stopped and closed it
    EXPECT_LT(Loudness(out, 1100, 1200), 50);
}

TEST_F(SoundMidiTest, ALoopingPieceStartsAgainEachTimeItEnds) {
    const std::string name = File("one.mid", Piece(67, 1));
    PlayMidi(name.c_str(), 1);
    const auto notices = RunMs(2000);
    EXPECT_GE(notices.size(), 3u);
    EXPECT_EQ(soundState.midiOpen, 1);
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
    EXPECT_EQ(soundState.midiOpen, 1);
    StopMidiLoop();
    RunMs(600);
    EXPECT_EQ(soundState.midiOpen, 0);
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
    EXPECT_EQ(soundState.midiOpen, 1);
    const auto notices = RunMs(1000);
    // The first piece's pending notice is aborted; the second ends and is closed.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), os::MCI_NOTIFY_ABORTED);
    EXPECT_EQ(notices.back(), os::MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(soundState.midiOpen, 0);
}

TEST_F(SoundMidiTest, StopMidiSilencesAndClosesAtOnce) {
    const std::string name = File("long.mid", Piece(55, 8));
    PlayMidi(name.c_str(), 1);
    RunMs(300);
    StopMidi();
    EXPECT_EQ(soundState.midiOpen, 0);
    ClearOutput();
    RunMs(800);
    EXPECT_LT(Loudness(Output(), 400, 800), 50);
    StopMidi();  // nothing open: nothing sent
}

TEST_F(SoundMidiTest, APieceThatCannotBeOpenedPlaysNothingAndReportsNothing) {
    PlayMidi("no-such.mid", 1);
    const std::string junk = File("junk.mid", {'M', 'T', 'h', 'x', 1, 2, 3});
    PlayMidi(junk.c_str(), 0);
    EXPECT_EQ(soundState.midiOpen, 1);
    RunMs(500);
    EXPECT_EQ(Loudness(Output(), 0, 500), 0);
    EXPECT_TRUE(ErrorTexts().empty());
}

// A pipe under a piece's name is never opened for reading, which would wait for a writer.
TEST_F(SoundMidiTest, APipeNamedAsAPieceIsNotReadFrom) {
    ASSERT_EQ(::mkfifo(UnixPath("pipe.mid").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    PlayMidi((dirName + "\\pipe.mid").c_str(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("pipe.mid: not a regular file"), std::string::npos) << said;
    char mode[32] = {};
    EXPECT_EQ(os::MciSendString("status midi mode", mode, sizeof mode, false),
              os::MCIERR_INVALID_DEVICE_NAME);
}

// A program in a long folder: the command does not fit its 260-byte buffer, and is not sent cut.
// That is said once, with the command's length.
TEST_F(SoundMidiTest, AnOverlongCommandIsNotSentCutAndIsSaidOnce) {
    const std::string name(300, 'x');
    const size_t length = std::string("open \"").size() + std::strlen(elDraw::ProgramFolder()) +
                          name.size() + std::string("\" type sequencer alias midi").size();
    testing::internal::CaptureStderr();
    PlayMidi(name.c_str(), 0);
    RunMs(200);
    PlayMidi(name.c_str(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Loudness(Output(), 0, 200), 0);
    EXPECT_TRUE(ErrorTexts().empty());
    const size_t at = said.find(" is " + std::to_string(length) + " bytes, longer than the 259");
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find("longer than", at + 20), std::string::npos) << said;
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
    EXPECT_EQ(os::MciSendString("status tune length", reply, sizeof reply, false), 0u);
    EXPECT_STREQ(reply, "1000");  // two beats at 120 a minute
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
