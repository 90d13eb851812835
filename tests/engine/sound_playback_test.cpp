// Playback heard through the headless output: levels, pans, rates, copies, stop and pause, the
// clamped controls and the echo.
#include "tests/engine/sound_fixture.h"

namespace {

using namespace elSound;

constexpr WaveShape kMono22{22050, 1, 16};

class SoundPlaybackTest : public SoundTest {
  protected:
    int Load(const std::vector<uint8_t>& wave, int mixes, const char* name = "flat.wav") {
        const int s = LoadObject(File(name, wave).c_str(), mixes);
        EXPECT_GE(s, 0);
        return s;
    }
    static bool Playing(int sound, int copy) {
        uint32_t status = 0;
        os::GetStatus(soundState.sounds[sound].copy[copy].buffer, &status);
        return (status & os::DSBSTATUS_PLAYING) != 0;
    }
};

TEST_F(SoundPlaybackTest, MinusSixHundredHalvesTheAmplitude) {
    const int s = Load(FlatWave(kMono22, 22050, 20000), 1);
    SetVolume(s, -6, 0);
    EXPECT_EQ(soundState.sounds[s].copy[0].volume, -600);
    Play(s, 0);
    AdvanceMs(500);
    const auto out = Output();
    const double ratio = Peak(out, 0, 100, 400) / 20000.0;
    EXPECT_NEAR(ratio, 0.5, 0.005);
    EXPECT_EQ(Peak(out, 0, 100, 400), Peak(out, 1, 100, 400));
}

TEST_F(SoundPlaybackTest, PanLeftSilencesTheRightChannelAndCentreKeepsBothFull) {
    const int s = Load(FlatWave(kMono22, 22050, 12000), 2);
    PanLeft(s, 0);
    EXPECT_EQ(soundState.sounds[s].copy[0].pan, -10000);
    Play(s, 0);
    AdvanceMs(300);
    auto out = Output();
    EXPECT_EQ(Peak(out, 0, 10, 290), 12000);
    EXPECT_EQ(Peak(out, 1, 0, 300), 0);

    Stop(s, -1);
    ClearOutput();
    CenterPan(s, 1);
    Play(s, 1);
    AdvanceMs(300);
    out = Output();
    EXPECT_EQ(Peak(out, 0, 10, 290), 12000);
    EXPECT_EQ(Peak(out, 1, 10, 290), 12000);
}

TEST_F(SoundPlaybackTest, PanTowardsOneSideAttenuatesOnlyTheOther) {
    const int s = Load(FlatWave(kMono22, 22050, 20000), 1);
    SetPan(s, 6, 0);  // 600 to the right: the left side 6 dB down
    Play(s, 0);
    AdvanceMs(200);
    const auto out = Output();
    EXPECT_NEAR(Peak(out, 0, 10, 190) / 20000.0, 0.5, 0.005);
    EXPECT_EQ(Peak(out, 1, 10, 190), 20000);
}

TEST_F(SoundPlaybackTest, TwiceTheFrequencyPlaysTheBufferInHalfTheTime) {
    const WaveShape shape{20000, 1, 16};
    const int s = Load(FlatWave(shape, 20000, 9000), 2);  // one second at 20 kHz
    SetFrequency(s, 200, 1);                              // 20000 + 200 × 100 Hz
    EXPECT_EQ(soundState.sounds[s].copy[1].frequency, 40000);
    Play(s, 0);
    Play(s, 1);
    AdvanceMs(490);
    EXPECT_TRUE(Playing(s, 1));
    AdvanceMs(20);  // 510 ms
    EXPECT_FALSE(Playing(s, 1));
    EXPECT_TRUE(Playing(s, 0));
    AdvanceMs(480);  // 990 ms
    EXPECT_TRUE(Playing(s, 0));
    AdvanceMs(20);
    EXPECT_FALSE(Playing(s, 0));
    const auto out = Output();
    EXPECT_EQ(Peak(out, 0, 100, 480), 18000);  // both copies
    EXPECT_EQ(Peak(out, 0, 520, 980), 9000);   // the one at its own rate
}

TEST_F(SoundPlaybackTest, TwoCopiesOverlapAndAdd) {
    const int s = Load(FlatWave(kMono22, 22050, 10000), 2);
    Play(s, -1);
    AdvanceMs(100);
    Play(s, -1);
    AdvanceMs(1200);
    const auto out = Output();
    EXPECT_EQ(Peak(out, 0, 5, 95), 10000);
    EXPECT_EQ(Peak(out, 0, 105, 995), 20000);
    EXPECT_EQ(Peak(out, 0, 1005, 1095), 10000);
    EXPECT_EQ(Peak(out, 0, 1105, 1200), 0);
}

TEST_F(SoundPlaybackTest, FullScaleCopiesSaturateInsteadOfWrapping) {
    const int s = Load(FlatWave(kMono22, 22050, 30000), 3);
    Play(s, -1);
    Play(s, -1);
    AdvanceMs(100);
    const auto out = Output();
    for (size_t f = FrameAt(5); f < FrameAt(95); ++f) ASSERT_EQ(out[2 * f], 32767) << f;
}

TEST_F(SoundPlaybackTest, ThreeCopiesSoundTogetherAndAFourthPlayRestartsTheFirst) {
    const int s = Load(FlatWave(kMono22, 22050, 5000), 3);
    Play(s, -1);
    Play(s, -1);
    Play(s, -1);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Playing(s, c));
    AdvanceMs(300);
    EXPECT_EQ(Peak(Output(), 0, 10, 290), 15000);
    EXPECT_GT(GetPosition(s), 0);
    Play(s, -1);
    EXPECT_EQ(GetPosition(s), 0);  // copy 0 again, from its start
    EXPECT_EQ(soundState.sounds[s].nextCopy, 1);
}

TEST_F(SoundPlaybackTest, StopRewindsAndPauseResumesFromTheSavedPlace) {
    const int s = Load(FlatWave(kMono22, 22050 * 2, 7000), 1);
    Play(s, 0);
    AdvanceMs(300);
    Stop(s, 0);
    EXPECT_FALSE(Playing(s, 0));
    EXPECT_EQ(GetPosition(s), 0);

    Play(s, 0);
    AdvanceMs(500);
    Pause(s, 0);
    const int paused = GetPosition(s);
    EXPECT_NEAR(paused, 22050 * 2 / 2, 4);  // half a second of 16-bit mono
    EXPECT_EQ(soundState.sounds[s].copy[0].savedPosition, paused);
    AdvanceMs(400);
    EXPECT_EQ(GetPosition(s), paused);  // a paused copy does not move on
    Pause(s, 0);
    EXPECT_TRUE(Playing(s, 0));
    AdvanceMs(250);
    EXPECT_NEAR(GetPosition(s), paused + 22050 / 2, 4);
}

TEST_F(SoundPlaybackTest, PausedLoopingSoundResumesLooping) {
    const int s = Load(FlatWave(kMono22, 2205, 7000), 1);  // 100 ms
    PlayLoop(s, 0);
    AdvanceMs(150);
    Pause(s, 0);
    Pause(s, 0);
    AdvanceMs(500);
    EXPECT_TRUE(Playing(s, 0));
}

TEST_F(SoundPlaybackTest, ControlsClampToTheirRanges) {
    const int s = Load(FlatWave(kMono22, 2205, 100), 1);
    struct Case {
        void (*op)(int, int, int);
        int amount;
        int32_t SoundCopy::*field;
        int32_t expected;
    } cases[] = {
        {AddFrequency, -1000, &SoundCopy::frequency, 100},
        {AddFrequency, 1000, &SoundCopy::frequency, 100000},
        {SetFrequency, -300, &SoundCopy::frequency, 100},
        {SetFrequency, 5, &SoundCopy::frequency, 22550},
        {AddVolume, 5, &SoundCopy::volume, 0},
        {AddVolume, -150, &SoundCopy::volume, -10000},
        {SetVolume, -12, &SoundCopy::volume, -1200},
        {SetPan, 150, &SoundCopy::pan, 10000},
        {AddPan, -300, &SoundCopy::pan, -10000},
        {SetPan, 2147483647, &SoundCopy::pan, 10000},
    };
    for (const Case& c : cases) {
        ResetFrequency(s, 0);
        if (c.op == AddFrequency) {
            EXPECT_EQ(soundState.sounds[s].copy[0].frequency, 22050);
        }
        if (c.op == AddVolume) ResetVolume(s, 0);
        if (c.op == AddPan) CenterPan(s, 0);
        c.op(s, c.amount, 0);
        EXPECT_EQ(soundState.sounds[s].copy[0].*c.field, c.expected) << c.amount;
    }
    uint32_t hz = 0;
    SetFrequency(s, -300, 0);
    os::GetFrequency(soundState.sounds[s].copy[0].buffer, &hz);
    EXPECT_EQ(hz, 100u);  // what the buffer plays at, not only what is kept
}

TEST_F(SoundPlaybackTest, SelectorsOutsideTheCopiesAndFreeEntriesDoNothing) {
    const int s = Load(FlatWave(kMono22, 2205, 100), 2);
    SetVolume(s, -10, 5);
    Play(s, 7);
    Play(69, 0);
    Play(-1, -1);
    Play(70, 0);
    SetPan(1000, 3, 0);
    EXPECT_FALSE(Playing(s, 0));
    EXPECT_FALSE(Playing(s, 1));
    EXPECT_EQ(soundState.sounds[s].copy[0].volume, 0);
    EXPECT_EQ(GetPosition(69), 0);
}

TEST_F(SoundPlaybackTest, TheNextCopySelectorChangesOnlyTheCopyThatPlaysNext) {
    const int s = Load(FlatWave(kMono22, 2205, 100), 3);
    Play(s, -1);
    SetVolume(s, -20, -2);
    EXPECT_EQ(soundState.sounds[s].copy[0].volume, 0);
    EXPECT_EQ(soundState.sounds[s].copy[1].volume, -2000);
    EXPECT_EQ(soundState.sounds[s].copy[2].volume, 0);
    SetVolume(s, -5, -3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(soundState.sounds[s].copy[c].volume, -500);
}

TEST_F(SoundPlaybackTest, PlayWithEchoSelectorOnOneCopyStartsNoEcho) {
    const int s = Load(FlatWave(kMono22, 2205, 100), 1);
    Play(s, -2);
    EXPECT_EQ(soundState.sounds[s].echoCounter, -1);
    EXPECT_TRUE(Playing(s, 0));
}

// One frame of the program at 60 frames a second.
void EchoFrames(int sound, int frames, const int* panSpeed = nullptr) {
    for (int i = 0; i < frames; ++i) {
        elSystem::frameTime = 1.0f / 60.0f;
        if (panSpeed)
            EchoPan(sound, 200, 3, 6, *panSpeed);
        else
            Echo(sound, 200, 3, 6);
    }
}

TEST_F(SoundPlaybackTest, EchoRepeatsAtItsIntervalsEachQuieterThenEnds) {
    const int s = Load(FlatWave(kMono22, 22050 * 2, 10000), 3);
    Play(s, -2);
    EXPECT_EQ(soundState.sounds[s].echoCounter, 1);
    EXPECT_EQ(soundState.sounds[s].nextCopy, 1);
    struct Repeat {
        int frames;  // frames of 1/60 s until the repeat
        int copy;
        int32_t volume;
    } repeats[] = {{12, 1, -600}, {12, 2, -1200}, {12, 0, -1800}};
    for (const Repeat& r : repeats) {
        EchoFrames(s, r.frames - 1);
        AdvanceMs((r.frames - 1) * 1000.0 / 60.0);
        EXPECT_EQ(soundState.sounds[s].copy[r.copy].volume, 0) << "before its repeat";
        EchoFrames(s, 1);
        AdvanceMs(1000.0 / 60.0);
        EXPECT_EQ(soundState.sounds[s].copy[r.copy].volume, r.volume);
        EXPECT_TRUE(Playing(s, r.copy));
    }
    EXPECT_EQ(soundState.sounds[s].echoCounter, 0);
    const int position = GetPosition(s);
    EchoFrames(s, 60);
    EXPECT_EQ(GetPosition(s), position);  // nothing restarted copy 0
    // Heard: the first sound alone, then with its -6 dB repeat.
    const auto out = Output();
    EXPECT_EQ(Peak(out, 0, 10, 180), 10000);
    EXPECT_NEAR(Peak(out, 0, 190, 380), 10000 + 5012, 2);
}

TEST_F(SoundPlaybackTest, EchoPanWandersWithinThreeThousandAndTurnsAtTheEdge) {
    const int s = Load(FlatWave(kMono22, 2205, 100), 3);
    Play(s, -2);
    const int direction = soundState.sounds[s].echoPanDirection;
    ASSERT_TRUE(direction == 1 || direction == -1);
    const int speed = 10;  // 16.7 pan units per repeat
    const int32_t expected[] = {1600, 3000, 1300};
    const int copies[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EchoFrames(s, 12, &speed);
        EXPECT_EQ(soundState.sounds[s].copy[copies[i]].pan, direction * expected[i]) << i;
    }
    EXPECT_EQ(soundState.sounds[s].echoPanDirection, -direction);
}

TEST_F(SoundPlaybackTest, StopOfEveryCopyEndsTheEcho) {
    const int s = Load(FlatWave(kMono22, 22050, 100), 3);
    Play(s, -2);
    Stop(s, -1);
    EXPECT_EQ(soundState.sounds[s].echoCounter, 0);
    EchoFrames(s, 60);
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(Playing(s, c));
}

TEST_F(SoundPlaybackTest, EightBitSoundsPlayAtTheSameLevel) {
    const int s = Load(FlatWave(WaveShape{11025, 2, 8}, 11025, 64 * 256), 1);
    Play(s, 0);
    AdvanceMs(200);
    const auto out = Output();
    EXPECT_EQ(Peak(out, 0, 10, 190), 64 * 256);
    EXPECT_EQ(Peak(out, 1, 10, 190), 64 * 256);
}

}  // namespace
