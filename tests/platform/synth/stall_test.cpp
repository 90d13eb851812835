// A synthesizer that never returns from a block (it once did so on reading a file whose
// announced track is missing, which the sequencer now refuses before the synthesizer sees it):
// its caller waits no longer than the stall limit, then never again. A process of its own, as
// the stuck thread stays until the process ends.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/shared/midi_synth.h"
#include "tests/support/midi_pieces.h"

namespace {

using namespace os::midi;
using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

TEST(SynthStall, ASynthesizerThatNeverReturnsIsGivenUpAndNotWaitedForAgain) {
    if (!*SoundFontPath()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    Synth synth;
    ASSERT_TRUE(MakeSynth(44100, &synth));
    float out[2 * kSynthBlockFrames];
    Heard heard;
    Cue cue{synth, std::make_shared<const midi_pieces::Bytes>(midi_pieces::Piece(60, 1)), 1, true};
    ASSERT_TRUE(Play(cue, out, kSynthBlockFrames, &heard));
    EXPECT_TRUE(heard.sounded);

    cue.piece = std::make_shared<const midi_pieces::Bytes>(midi_pieces::MissingTrack());
    cue.start = 2;
    testing::internal::CaptureStderr();
    const Clock::time_point asked = Clock::now();
    EXPECT_FALSE(Play(cue, out, kSynthBlockFrames, &heard));
    const long waited = MsSince(asked);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GE(waited, static_cast<long>(kStallMs) - 10);
    EXPECT_NE(said.find("has not finished a block of sound"), std::string::npos) << said;
    EXPECT_TRUE(Stalled());

    const Clock::time_point again = Clock::now();
    EXPECT_FALSE(Play(cue, out, kSynthBlockFrames, &heard));
    EXPECT_LT(MsSince(again), static_cast<long>(kStallMs) / 2);
    Synth another;
    EXPECT_TRUE(MakeSynth(22050, &another));  // the program's thread still makes one
    FreeSynth(another);
}

}  // namespace
