// Streams heard through the headless output: every second of a marked record arrives in order,
// the refills come in the sizes the chunk rule gives, a stream ends on its silence or loops from
// its loop start, and its errors are reported.
#include "tests/engine/sound_fixture.h"

namespace {

using namespace elSound;

constexpr WaveShape kMono8k{8000, 1, 16};  // 16000 bytes a second
constexpr uint32_t kSecond = 16000;
constexpr double kFrameMs = 1000.0 / 60.0;

// Second k of the record holds the level 1000 × (k + 1).
int Marker(int second) {
    return 1000 * (second + 1);
}

class SoundStreamingTest : public SoundTest {
  protected:
    // A pack holding "music.wav" of `seconds` marked seconds, set as the pack file.
    void MakePack(double seconds) {
        Folder("wavs");
        const int frames = static_cast<int>(seconds * kMono8k.rate);
        File("wavs/music.wav",
             WaveBytes(kMono8k, frames, [](int f, int) { return Marker(f / kMono8k.rate); }));
        Convert((dirName + "\\music.pak").c_str(), (dirName + "\\wavs").c_str(), 1);
        SetPackFile((dirName + "\\music.pak").c_str());
    }
    // Runs frames of 1/60 s with a refill each, up to `limit` frames or until the stream
    // stops; returns the refills' sizes in bytes.
    std::vector<uint32_t> RunFrames(int sound, int limit, int* framesRun = nullptr) {
        std::vector<uint32_t> chunks;
        const StreamRecord& r = soundState.sounds[sound].streamRecord;
        int frame = 0;
        for (; frame < limit; ++frame) {
            const uint32_t before = r.writeOffset;
            Streaming();
            if (r.writeOffset != before)
                chunks.push_back((r.writeOffset + r.bufferSize - before) % r.bufferSize);
            if (!Playing(sound)) break;
            AdvanceMs(kFrameMs);
        }
        if (framesRun) *framesRun = frame;
        return chunks;
    }
    static bool Playing(int sound) {
        uint32_t status = 0;
        os::GetStatus(soundState.sounds[sound].copy[0].buffer, &status);
        return (status & os::DSBSTATUS_PLAYING) != 0;
    }
    // The level heard in the middle of second `second` of the output.
    static int LevelAt(const std::vector<int16_t>& out, double second) {
        return Peak(out, 0, second * 1000.0 + 100, second * 1000.0 + 900);
    }
};

TEST_F(SoundStreamingTest, AFourSecondRecordLoadsAsAnOrdinarySound) {
    MakePack(4);
    const int s = LoadStream("MUSIC.WAV", 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(soundState.sounds[s].stream, 0);
    EXPECT_EQ(soundState.sounds[s].streamRecord.totalSize, 0u);
    EXPECT_EQ(soundState.sounds[s].copies, 1);
    EXPECT_EQ(soundState.sounds[s].fromPack, 1);
    Play(s, 0);
    AdvanceMs(3900);
    EXPECT_TRUE(Playing(s));
    AdvanceMs(200);
    EXPECT_FALSE(Playing(s));
    Streaming();  // no stream: nothing refilled
    const auto out = Output();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(LevelAt(out, k), Marker(k)) << k;
}

TEST_F(SoundStreamingTest, TenSecondsArriveAsTwoTwoTwoOneOneAndStopAtTheSilence) {
    MakePack(10);
    const int s = LoadStream("music.wav", 0);
    ASSERT_GE(s, 0);
    const StreamRecord& r = soundState.sounds[s].streamRecord;
    EXPECT_EQ(soundState.sounds[s].stream, 1);
    EXPECT_EQ(r.totalSize, 10 * kSecond);
    EXPECT_EQ(r.bufferSize, 4 * kSecond);
    EXPECT_EQ(r.halfSize, 2 * kSecond);
    Play(s, 0);
    int frames = 0;
    const auto chunks = RunFrames(s, 1200, &frames);
    const std::vector<uint32_t> expected = {2 * kSecond, 2 * kSecond, 2 * kSecond, kSecond,
                                            kSecond,     2 * kSecond};  // the last one silence
    EXPECT_EQ(chunks, expected);
    // The stop comes on the refill after the cursor has entered the silence, at ten seconds.
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 602);
    EXPECT_FALSE(Playing(s));
    const auto out = Output();
    for (int k = 0; k < 10; ++k) EXPECT_EQ(LevelAt(out, k), Marker(k)) << k;
    EXPECT_EQ(Peak(out, 0, 10020, 10100), 0);
}

// Played once, a stream ends on its silence whatever loop start it was loaded with, even one
// in its last chunk: the silence is a whole chunk, and the end is not started over by the bytes
// that a refill would read from the loop start.
TEST_F(SoundStreamingTest, APlayedOnceStreamWithALateLoopStartStillEnds) {
    const int loopStarts[] = {static_cast<int>(9 * kSecond), static_cast<int>(10 * kSecond - 2),
                              static_cast<int>(20 * kSecond), static_cast<int>(7 * kSecond)};
    MakePack(10);
    for (int loopStart : loopStarts) {
        const int s = LoadStream("music.wav", loopStart);
        ASSERT_GE(s, 0);
        ClearOutput();
        Play(s, 0);
        int frames = 0;
        const auto chunks = RunFrames(s, 1200, &frames);
        const std::vector<uint32_t> expected = {2 * kSecond, 2 * kSecond, 2 * kSecond,
                                                kSecond,     kSecond,     2 * kSecond};
        EXPECT_EQ(chunks, expected) << loopStart;
        EXPECT_GE(frames, 600) << loopStart;
        EXPECT_LE(frames, 602) << loopStart;
        const auto out = Output();
        for (int k = 0; k < 10; ++k) EXPECT_EQ(LevelAt(out, k), Marker(k)) << loopStart << " " << k;
        EXPECT_EQ(Peak(out, 0, 10005, 10100), 0) << loopStart;
        ReleaseObject(s);
    }
}

TEST_F(SoundStreamingTest, TheFirstRefillAfterPlayComesAtOnce) {
    MakePack(6);
    const int s = LoadStream("music.wav", 0);
    Play(s, 0);
    const StreamRecord& r = soundState.sounds[s].streamRecord;
    EXPECT_EQ(r.trigger, 0u);
    Streaming();
    EXPECT_EQ(r.trigger, 2 * kSecond);
    EXPECT_EQ(r.writeOffset, 0u);
    EXPECT_EQ(r.consumed, 4 * kSecond);
}

TEST_F(SoundStreamingTest, OneAndAHalfChunksLeftGiveTwoChunksOfThreeQuarters) {
    MakePack(5);
    const int s = LoadStream("music.wav", 0);
    Play(s, 0);
    const auto chunks = RunFrames(s, 150);
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], 3 * kSecond / 2);
    EXPECT_EQ(chunks[1], 3 * kSecond / 2);
}

TEST_F(SoundStreamingTest, ALoopingStreamWithLoopStartZeroRepeatsTheWholeRecord) {
    MakePack(6);
    const int s = LoadStream("music.wav", 0);
    PlayLoop(s, 0);
    RunFrames(s, 60 * 14);
    EXPECT_TRUE(Playing(s));
    const auto out = Output();
    for (int k = 0; k < 14; ++k) EXPECT_EQ(LevelAt(out, k), Marker(k % 6)) << k;
}

TEST_F(SoundStreamingTest, ALoopingStreamWithALoopStartRepeatsFromThere) {
    MakePack(6);
    const int s = LoadStream("music.wav", static_cast<int>(2 * kSecond));
    EXPECT_EQ(
        soundState.sounds[s].streamRecord.loopOffset - soundState.sounds[s].streamRecord.dataStart,
        2 * kSecond);
    PlayLoop(s, 0);
    RunFrames(s, 60 * 15);
    const auto out = Output();
    const int expected[] = {0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 2};
    for (int k = 0; k < 15; ++k) EXPECT_EQ(LevelAt(out, k), Marker(expected[k])) << k;
}

TEST_F(SoundStreamingTest, TheLoopStartIsKeptInsideTheDataOnWholeFrames) {
    MakePack(6);
    struct Case {
        int asked;
        uint32_t kept;
    } cases[] = {{3, 2},
                 {static_cast<int>(6 * kSecond - 1), 6 * kSecond - 2},
                 // Outside the data: from the start.
                 {-50, 0},
                 {static_cast<int>(6 * kSecond), 0},
                 {static_cast<int>(99 * kSecond), 0}};
    for (const Case& c : cases) {
        const int s = LoadStream("music.wav", c.asked);
        ASSERT_GE(s, 0);
        EXPECT_EQ(static_cast<uint32_t>(soundState.sounds[s].streamRecord.loopStart), c.kept)
            << c.asked;
        ReleaseObject(s);
    }
}

// A loop start at or past the end is the caller's slip: the stream loops its whole record, and
// says so once on stderr.
TEST_F(SoundStreamingTest, ALoopStartPastTheEndLoopsFromTheRecordsStart) {
    MakePack(10);
    testing::internal::CaptureStderr();
    const int s = LoadStream("music.wav", 2000000);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_GE(s, 0);
    EXPECT_EQ(soundState.sounds[s].streamRecord.loopStart, 0);
    EXPECT_EQ(soundState.sounds[s].streamRecord.loopOffset,
              soundState.sounds[s].streamRecord.dataStart);
    EXPECT_EQ(said,
              "elSound::LoadStream: the loop start 2000000 of music.wav lies outside its 160000 "
              "bytes of sound; the stream loops from 0\n");
    PlayLoop(s, 0);
    RunFrames(s, 60 * 25);
    EXPECT_TRUE(Playing(s));
    const auto out = Output();
    for (int k = 0; k < 25; ++k) EXPECT_EQ(LevelAt(out, k), Marker(k % 10)) << k;
    // Right after the end comes the record's start, without a gap.
    EXPECT_EQ(Peak(out, 0, 10005, 10050), Marker(0));
    EXPECT_EQ(Peak(out, 0, 9950, 9995), Marker(9));
    // A loop start inside the data is no slip.
    testing::internal::CaptureStderr();
    const int inside = LoadStream("music.wav", static_cast<int>(9 * kSecond));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(soundState.sounds[inside].streamRecord.loopStart, static_cast<int32_t>(9 * kSecond));
}

// A pack that vanishes while its stream plays: one report, that stream stops, and the frames
// after it raise no more reports and go on with the other sounds.
TEST_F(SoundStreamingTest, AVanishedPackStopsItsStreamAfterOneReport) {
    MakePack(10);
    const int gone = LoadStream("music.wav", 0);
    Convert((dirName + "\\kept.pak").c_str(), (dirName + "\\wavs").c_str(), 1);
    SetPackFile((dirName + "\\kept.pak").c_str());
    const int kept = LoadStream("music.wav", 0);
    ASSERT_GE(gone, 0);
    ASSERT_GE(kept, 0);
    PlayLoop(gone, 0);
    PlayLoop(kept, 0);
    RunFrames(kept, 60 * 3);
    const size_t reports = ErrorTexts().size();
    std::remove(UnixPath("music.pak").c_str());
    RunFrames(kept, 60 * 10);
    const auto texts = ErrorTexts();
    ASSERT_EQ(texts.size(), reports + 1);
    EXPECT_EQ(texts.back(), "elSound::Streaming : パックファイル名が指定されていません");
    EXPECT_FALSE(Playing(gone));
    EXPECT_TRUE(Playing(kept));
    // Both streams play the same record in step; from the refill that failed (at four seconds)
    // only the other one sounds, looping on.
    const auto out = Output();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(LevelAt(out, k), 2 * Marker(k)) << k;
    for (int k = 5; k < 13; ++k) EXPECT_EQ(LevelAt(out, k), Marker(k % 10)) << k;
}

TEST_F(SoundStreamingTest, PlayRewindsAStream) {
    MakePack(8);
    const int s = LoadStream("music.wav", 0);
    Play(s, 0);
    RunFrames(s, 60 * 3);
    Play(s, 0);
    ClearOutput();
    RunFrames(s, 60 * 3);
    const auto out = Output();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(LevelAt(out, k), Marker(k)) << k;
}

TEST_F(SoundStreamingTest, APausedStreamResumesAndStillPlaysToItsEnd) {
    MakePack(8);
    const int s = LoadStream("music.wav", 0);
    Play(s, 0);
    RunFrames(s, 60 * 3);
    Pause(s, 0);
    AdvanceMs(700);
    Pause(s, 0);
    uint32_t status = 0;
    os::GetStatus(soundState.sounds[s].copy[0].buffer, &status);
    EXPECT_TRUE(status & os::DSBSTATUS_LOOPING);
    int frames = 0;
    RunFrames(s, 60 * 8, &frames);
    EXPECT_GE(frames, 60 * 5 - 2);  // the five seconds that were left
    const auto out = Output();
    for (int k = 4; k < 8; ++k) EXPECT_EQ(LevelAt(out, k + 0.7), Marker(k)) << k;
}

TEST_F(SoundStreamingTest, LoadErrorsNameTheStream) {
    EXPECT_EQ(LoadStream("music.wav", 0), -1);
    EXPECT_EQ(ErrorTexts().back(), "elSound::LoadStream : パックファイル名が指定されていません");
    MakePack(6);
    EXPECT_EQ(LoadStream("other.wav", 0), -1);
    EXPECT_EQ(ErrorTexts().back(), "elSound::LoadStream : WAVEファイルを読み込めません");
    EXPECT_EQ(soundState.sounds[0].inUse, 0);
}

TEST_F(SoundStreamingTest, AMissingFileStopsTheRefillWithAnError) {
    MakePack(8);
    const int s = LoadStream("music.wav", 0);
    Play(s, 0);
    std::remove(UnixPath("music.pak").c_str());
    Streaming();
    ASSERT_FALSE(ErrorTexts().empty());
    EXPECT_EQ(ErrorTexts().back(), "elSound::Streaming : パックファイル名が指定されていません");
    Play(s, 0);
    EXPECT_EQ(ErrorTexts().back(), "elSound::ResetStream : パックファイル名が指定されていません");
}

TEST_F(SoundStreamingTest, AFormatChangeReloadsTheStreamFromItsFileWithItsLoopStart) {
    MakePack(6);
    const int s = LoadStream("music.wav", static_cast<int>(kSecond));
    SetVolume(s, -6, 0);
    SetPackFile("elsewhere.pak");
    EXPECT_EQ(SelectFormat(2, 44, 16), 1);
    EXPECT_EQ(soundState.sounds[s].stream, 1);
    EXPECT_EQ(soundState.sounds[s].streamRecord.loopStart, static_cast<int32_t>(kSecond));
    EXPECT_EQ(soundState.sounds[s].copy[0].volume, -600);
    PlayLoop(s, 0);
    RunFrames(s, 60 * 2);
    EXPECT_NEAR(LevelAt(Output(), 1), Marker(1) * 0.501187, 1);
}

}  // namespace
