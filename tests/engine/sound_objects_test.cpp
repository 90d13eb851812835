// Sound objects: the table and its limits, WAVE files and resources, damaged WAVE files, sound
// packs and their converter, releasing, the format change and the wave player.
#include <sys/stat.h>

#include "tests/engine/sound_fixture.h"

namespace {

using namespace elSound;

constexpr WaveShape kMono22{22050, 1, 16};

class SoundObjectsTest : public SoundTest {
  protected:
    std::vector<uint8_t> Short() { return FlatWave(kMono22, 2205, 8000); }
    bool LastErrorIs(const char* text) {
        const auto errors = ErrorTexts();
        return !errors.empty() && errors.back() == text;
    }
};

TEST_F(SoundObjectsTest, NegativeAndPositiveMixesGiveCopiesOnlyPositiveEchoes) {
    const std::string name = File("a.wav", Short());
    const int minus = LoadObject(name.c_str(), -3);
    const int plus = LoadObject(name.c_str(), 3);
    ASSERT_GE(minus, 0);
    ASSERT_GE(plus, 0);
    EXPECT_EQ(soundState.sounds[minus].copies, 3);
    EXPECT_EQ(soundState.sounds[plus].copies, 3);
    EXPECT_EQ(soundState.sounds[minus].echoCounter, -1);
    EXPECT_EQ(soundState.sounds[plus].echoCounter, 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NE(soundState.sounds[minus].copy[c].buffer, nullptr);
        EXPECT_EQ(soundState.sounds[plus].copy[c].frequency, 22050);
    }
    EXPECT_EQ(soundState.sounds[plus].copy[3].buffer, nullptr);
    EXPECT_EQ(soundState.sounds[plus].baseFrequency, 22050);
    EXPECT_STREQ(soundState.sounds[plus].name, name.c_str());
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(SoundObjectsTest, ElevenMixesAreRefusedBeforeAnEntryIsTaken) {
    const std::string name = File("a.wav", Short());
    EXPECT_EQ(LoadObject(name.c_str(), 11), -1);
    EXPECT_EQ(LoadObject(name.c_str(), -11), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadObject : ミックス数が多過ぎます"));
    EXPECT_EQ(soundState.sounds[0].inUse, 0);
    EXPECT_EQ(LoadObject(name.c_str(), 10), 0);
}

TEST_F(SoundObjectsTest, TheSeventyFirstSoundIsRefused) {
    const std::string name = File("a.wav", Short());
    for (int i = 0; i < kSoundCount; ++i) ASSERT_EQ(LoadObject(name.c_str(), 1), i);
    EXPECT_EQ(LoadObject(name.c_str(), 1), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadObject : オブジェクト数が多過ぎます"));
    ReleaseObject(42);
    EXPECT_EQ(LoadObject(name.c_str(), 1), 42);  // the first free entry
}

TEST_F(SoundObjectsTest, NoMixesGiveAnObjectWithoutCopiesThatPlaysNothing) {
    const int s = LoadObject(File("a.wav", Short()).c_str(), 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(soundState.sounds[s].copies, 0);
    EXPECT_EQ(soundState.sounds[s].copy[0].buffer, nullptr);
    Play(s, -1);
    Play(s, -2);
    PlayLoop(s, 0);
    Pause(s, -1);
    SetVolume(s, -5, -2);
    AddFrequency(s, 5, -1);
    Echo(s, 0, 3, 1);
    Stop(s, -1);
    EXPECT_EQ(GetPosition(s), 0);
    EXPECT_EQ(soundState.sounds[s].nextCopy, 0);
    AdvanceMs(100);
    EXPECT_EQ(Peak(Output(), 0, 0, 100), 0);
}

TEST_F(SoundObjectsTest, AMissingFileWithoutAResourceIsReported) {
    EXPECT_EQ(LoadObject("no-such.wav", 1), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadObject : WAVEリソースが見つかりません"));
    EXPECT_EQ(soundState.sounds[0].inUse, 0);
}

// A WAVE file image with the plain 44-byte header, as a resource holds it.
std::vector<uint8_t> Image(int level) {
    return FlatWave(kMono22, 2205, level);  // WaveBytes writes exactly that header
}

TEST_F(SoundObjectsTest, ResourcesOfTypeWaveOrRawDataLoadWhenNoFileIsThere) {
    os::testing::AddResource("CHIME", "WAVE", Image(3000));
    os::testing::AddResource("STEP", os::RT_RCDATA, Image(6000));
    const int chime = LoadObject("chime", 1);
    const int step = LoadObject("STEP", 1);
    ASSERT_GE(chime, 0);
    ASSERT_GE(step, 0);
    Play(chime, 0);
    AdvanceMs(50);
    Play(step, 0);
    AdvanceMs(50);
    const auto out = Output();
    EXPECT_EQ(Peak(out, 0, 5, 45), 3000);
    EXPECT_EQ(Peak(out, 0, 55, 95), 9000);
}

TEST_F(SoundObjectsTest, AResourceImageThatClaimsMoreDataThanItHoldsIsNotLoaded) {
    std::vector<uint8_t> image = Image(3000);
    image[40] = 0xFF;  // data size far past the end
    image[43] = 0x7F;
    os::testing::AddResource("BAD", "WAVE", image);
    os::testing::AddResource("TINY", "WAVE", std::vector<uint8_t>(43, 0));
    EXPECT_EQ(LoadObject("bad", 1), -1);
    EXPECT_EQ(LoadObject("tiny", 1), -1);
    EXPECT_EQ(ErrorTexts().size(), 2u);
    EXPECT_TRUE(LastErrorIs("elSound::LoadObject : WAVEリソースが見つかりません"));
}

TEST_F(SoundObjectsTest, ALongNameLoadsTheSoundButIsReportedAndNotKept) {
    const std::string name = File(std::string(31 - dirName.size() - 1, 'n'), Short());
    ASSERT_EQ(name.size(), 31u);
    const int index = LoadObject(name.c_str(), 1);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadObject : ファイル名またはリソース名が長すぎます"));
    EXPECT_EQ(soundState.sounds[0].inUse, 1);
    EXPECT_STREQ(soundState.sounds[0].name, "");
    const std::string thirty = File(std::string(30 - dirName.size() - 1, 'm'), Short());
    EXPECT_EQ(LoadObject(thirty.c_str(), 1), 1);
}

// The header's fields by byte offset, for damaging one at a time.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(SoundObjectsTest, DamagedWaveFilesAreFailedLoads) {
    const std::vector<uint8_t> good = Short();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto damaged = [&](const char* what, auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        cases.push_back({what, b});
    };
    damaged("RIFF size past the end", [](auto& b) { Put32(b, 4, 0x7FFFFFF0); });
    damaged("not RIFF", [](auto& b) { b[0] = 'X'; });
    damaged("not WAVE", [](auto& b) { b[8] = 'X'; });
    damaged("format chunk shorter than 16", [](auto& b) { Put32(b, 16, 12); });
    damaged("format chunk past the end", [](auto& b) { Put32(b, 16, 0xFFFFFF00); });
    damaged("data size past the end",
            [](auto& b) { Put32(b, 40, static_cast<uint32_t>(b.size())); });
    damaged("giant data size", [](auto& b) { Put32(b, 40, 0xFFFFFFF0); });
    damaged("no data chunk", [](auto& b) { b[36] = 'x'; });
    damaged("cut in the header", [](auto& b) { b.resize(30); });
    damaged("cut in the data", [](auto& b) { b.resize(b.size() - 100); });
    // A non-PCM format block whose extra size is more than the chunk holds.
    std::vector<uint8_t> extra = good;
    extra[20] = 2;  // not PCM
    Put32(extra, 16, 18);
    extra.insert(extra.begin() + 36, {0x40, 0x00});  // cbSize 64 in an 18-byte chunk
    Put32(extra, 4, static_cast<uint32_t>(extra.size() - 8));
    cases.push_back({"format shorter than it claims", extra});
    cases.push_back({"empty file", {}});
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string name = File("bad" + std::to_string(i) + ".wav", cases[i].bytes);
        EXPECT_EQ(LoadObject(name.c_str(), 1), -1) << cases[i].what;
        EXPECT_TRUE(LastErrorIs("elSound::LoadObject : WAVEリソースが見つかりません"))
            << cases[i].what;
    }
    EXPECT_EQ(soundState.sounds[0].inUse, 0);
}

TEST_F(SoundObjectsTest, AWaveTheDeviceCannotPlayIsAFailedBufferAndLeavesNoEntry) {
    // A well-formed float format (an 18-byte block): read, then refused by the device.
    std::vector<uint8_t> b = Short();
    b[20] = 3;
    b[34] = 32;
    Put32(b, 16, 18);
    b.insert(b.begin() + 36, {0, 0});
    Put32(b, 4, static_cast<uint32_t>(b.size() - 8));
    const std::string name = File("float.wav", b);
    EXPECT_EQ(LoadObject(name.c_str(), 2), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadObject : サウンドバッファが生成できません"));
    EXPECT_EQ(soundState.sounds[0].inUse, 0);
}

TEST_F(SoundObjectsTest, AFailedBufferMidwayKeepsTheEarlierCopiesUntilTheEntryIsTakenAgain) {
    int made = 0;
    os::testing::SetFaultHook(
        [&made](const char* op) { return std::string(op) == "CreateSoundBuffer" && ++made > 2; });
    const std::string name = File("a.wav", Short());
    EXPECT_EQ(LoadObject(name.c_str(), 4), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadObject : サウンドバッファが生成できません"));
    EXPECT_EQ(soundState.sounds[0].inUse, 0);
    EXPECT_NE(soundState.sounds[0].copy[1].buffer, nullptr);
    EXPECT_EQ(soundState.sounds[0].copy[2].buffer, nullptr);
    os::testing::SetFaultHook(nullptr);
    EXPECT_EQ(LoadObject(name.c_str(), 1), 0);
    EXPECT_EQ(soundState.sounds[0].copy[1].buffer, nullptr);  // released when the entry was taken
}

class SoundPackTest : public SoundObjectsTest {
  protected:
    // Three sounds in a folder, converted into "snd-PID\sounds.pak".
    void MakePack() {
        Folder("wavs");
        File("wavs/Chime.wav", FlatWave(kMono22, 2205, 1000));
        File("wavs/broken.wav", {'R', 'I', 'F', 'F', 1, 2});
        File("wavs/step.WAV", FlatWave(WaveShape{11025, 2, 8}, 1102, 64 * 256));
        File("wavs/notes.txt", {'x'});
        EXPECT_EQ(Convert((dirName + "\\sounds.pak").c_str(), (dirName + "\\wavs").c_str(), 1), 1);
        SetPackFile((dirName + "\\sounds.pak").c_str());
    }
};

TEST_F(SoundPackTest, ConvertedRecordsLoadByAnyLetterCase) {
    MakePack();
    const int chime = LoadPack("chime.wav", 2);
    const int step = LoadPack("STEP.wav", 1);
    ASSERT_GE(chime, 0);
    ASSERT_GE(step, 0);
    EXPECT_EQ(soundState.sounds[chime].fromPack, 1);
    EXPECT_EQ(soundState.sounds[chime].copies, 2);
    EXPECT_STREQ(soundState.sounds[chime].name, "chime.wav");
    EXPECT_EQ(soundState.sounds[step].baseFrequency, 11025);
    Play(chime, 0);
    Play(step, 0);
    AdvanceMs(50);
    EXPECT_EQ(Peak(Output(), 0, 5, 45), 1000 + 64 * 256);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(SoundPackTest, TheFileHoldsOneRecordPerWaveInNameOrderWithBrokenOnesEmpty) {
    MakePack();
    FILE* f = std::fopen(UnixPath("sounds.pak").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> pack(1 << 16);
    pack.resize(std::fread(pack.data(), 1, pack.size(), f));
    std::fclose(f);
    // BROKEN.WAV: sizes 0; CHIME.WAV: 4410 bytes of data, an 18-byte PCM block; STEP.WAV.
    const uint8_t broken[] = {0,   0,   0,   0,   'B', 'R', 'O', 'K', 'E', 'N',
                              '.', 'W', 'A', 'V', 0,   0,   0,   0,   0};
    ASSERT_GE(pack.size(), sizeof broken);
    EXPECT_EQ(std::memcmp(pack.data(), broken, sizeof broken), 0);
    const uint8_t* chime = pack.data() + sizeof broken;
    EXPECT_EQ(chime[0] | chime[1] << 8, 4410);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chime + 4)), "CHIME.WAV");
    EXPECT_EQ(chime[14], 18);
    const size_t stepAt = sizeof broken + 4 + 10 + 4 + 18 + 4410;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pack.data() + stepAt + 4)), "STEP.WAV");
    EXPECT_EQ(pack.size(), stepAt + 4 + 9 + 4 + 18 + 1102 * 2);
}

TEST_F(SoundPackTest, ConvertAppendsUnlessAskedForAFreshFile) {
    MakePack();
    struct stat first;
    ::stat(UnixPath("sounds.pak").c_str(), &first);
    Convert((dirName + "\\sounds.pak").c_str(), (dirName + "\\wavs").c_str(), 0);
    struct stat twice;
    ::stat(UnixPath("sounds.pak").c_str(), &twice);
    EXPECT_EQ(twice.st_size, 2 * first.st_size);
    Convert((dirName + "\\sounds.pak").c_str(), (dirName + "\\wavs").c_str(), 1);
    ::stat(UnixPath("sounds.pak").c_str(), &twice);
    EXPECT_EQ(twice.st_size, first.st_size);
}

TEST_F(SoundPackTest, PackErrorsNameTheirCause) {
    EXPECT_EQ(LoadPack("chime.wav", 1), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadPack : パックファイル名が指定されていません"));
    MakePack();
    EXPECT_EQ(LoadPack("missing.wav", 1), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadPack : WAVEファイルを読み込めません"));
    EXPECT_EQ(LoadPack("broken.wav", 1), -1);  // found, but holds nothing to play
    EXPECT_TRUE(LastErrorIs("elSound::LoadPack : サウンドバッファが生成できません"));
    EXPECT_EQ(LoadPack("chime.wav", 12), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadPack : ミックス数が多過ぎます"));
    EXPECT_EQ(soundState.sounds[0].inUse, 0);
}

// Sounds from two pack files, the second made current after the first's sound was loaded:
// a format change reloads each from the file it came from, and leaves the current pack file
// as the program set it.
TEST_F(SoundPackTest, AFormatChangeReloadsEachPackSoundFromItsOwnFile) {
    MakePack();  // sounds.pak, current
    const int chime = LoadPack("chime.wav", 1);
    Folder("more");
    File("more/hum.wav", FlatWave(kMono22, 2205, 3000));
    Convert((dirName + "\\more.pak").c_str(), (dirName + "\\more").c_str(), 1);
    SetPackFile((dirName + "\\more.pak").c_str());
    const int hum = LoadPack("hum.wav", 1);
    SetPackFile((dirName + "\\sounds.pak").c_str());
    const int step = LoadPack("step.wav", 1);
    ASSERT_GE(chime, 0);
    ASSERT_GE(hum, 0);
    ASSERT_GE(step, 0);
    ASSERT_EQ(SelectFormat(2, 22, 16), 1);
    EXPECT_TRUE(ErrorTexts().empty()) << ErrorTexts().front();
    for (int s : {chime, hum, step}) EXPECT_NE(soundState.sounds[s].copy[0].buffer, nullptr) << s;
    EXPECT_STREQ(soundState.packFile,
                 (std::string(elDraw::ProgramFolder()) + dirName + "\\sounds.pak").c_str());
    ClearOutput();
    Play(hum, 0);
    AdvanceMs(50);
    EXPECT_EQ(Peak(Output(), 0, 5, 45), 3000);
}

TEST_F(SoundPackTest, ARecordClaimingMoreThanTheFileHoldsEndsTheLookup) {
    std::vector<uint8_t> pack;
    auto u32 = [&pack](uint32_t v) {
        for (int i = 0; i < 4; ++i) pack.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(0x7FFFFFFF);
    for (char c : std::string("HUGE.WAV")) pack.push_back(static_cast<uint8_t>(c));
    pack.push_back(0);
    u32(18);
    pack.resize(pack.size() + 18 + 64);
    File("huge.pak", pack);
    SetPackFile((dirName + "\\huge.pak").c_str());
    EXPECT_EQ(LoadPack("huge.wav", 1), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadPack : WAVEファイルを読み込めません"));
}

TEST_F(SoundPackTest, ALongNameIsReportedWithThePackMessage) {
    const std::string longName(40, 'Q');
    std::vector<uint8_t> pack;
    const std::vector<uint8_t> wave = Short();
    const uint32_t dataSize = static_cast<uint32_t>(wave.size() - 44);
    for (int i = 0; i < 4; ++i) pack.push_back(static_cast<uint8_t>(dataSize >> (8 * i)));
    pack.insert(pack.end(), longName.begin(), longName.end());
    pack.push_back(0);
    pack.insert(pack.end(), {18, 0, 0, 0});
    pack.insert(pack.end(), wave.begin() + 20, wave.begin() + 36);
    pack.insert(pack.end(), {0, 0});
    pack.insert(pack.end(), wave.begin() + 44, wave.end());
    File("long.pak", pack);
    SetPackFile((dirName + "\\long.pak").c_str());
    EXPECT_EQ(LoadPack(std::string(40, 'q').c_str(), 1), -1);
    EXPECT_TRUE(LastErrorIs("elSound::LoadPack : ファイル名が長すぎます"));
    EXPECT_EQ(soundState.sounds[0].inUse, 1);
}

TEST_F(SoundObjectsTest, ReleasingAnObjectFreesItsEntryAndSilencesIt) {
    const int s = LoadObject(File("a.wav", FlatWave(kMono22, 22050, 9000)).c_str(), 2);
    Play(s, -1);
    AdvanceMs(50);
    ReleaseObject(s);
    EXPECT_EQ(soundState.sounds[s].inUse, 0);
    EXPECT_EQ(soundState.sounds[s].copies, 1);
    EXPECT_EQ(soundState.sounds[s].copy[0].buffer, nullptr);
    EXPECT_STREQ(soundState.sounds[s].name, "");
    ClearOutput();
    AdvanceMs(50);
    EXPECT_EQ(Peak(Output(), 0, 0, 50), 0);
    ReleaseObject(s);  // twice, and out of range: nothing
    ReleaseObject(-4);
    ReleaseObject(99);
}

// Reset is the one reset of elSound: the device and its buffers are let go of (so nothing
// sounds on), and the table, the pack file and the MIDI player take their start values.
TEST_F(SoundObjectsTest, ResetSilencesEverythingAndGivesEveryVariableItsStartValue) {
    const int s = LoadObject(File("a.wav", FlatWave(kMono22, 22050, 9000)).c_str(), 2);
    ASSERT_EQ(s, 0);
    PlayLoop(s, -1);
    SetPackFile("any.pak");
    PlayMidi("none.mid", 0);
    ASSERT_EQ(soundState.midiOpen, 1);
    AdvanceMs(50);

    Reset();

    EXPECT_FALSE(headless::SoundOutputOpen());
    EXPECT_EQ(soundState.directSound, nullptr);
    EXPECT_EQ(soundState.soundAvailable, 0);
    EXPECT_EQ(soundState.sounds[s].inUse, 0);
    EXPECT_EQ(soundState.sounds[s].copy[0].buffer, nullptr);
    EXPECT_STREQ(soundState.sounds[s].name, "");
    EXPECT_EQ(soundState.sounds[s].looping, 0);
    EXPECT_STREQ(soundState.packFile, "");
    EXPECT_EQ(soundState.midiOpen, 0);
    EXPECT_EQ(soundState.midiLoop, 1);
    EXPECT_EQ(soundState.reloadEntry, -1);
    EXPECT_EQ(LoadObject("a.wav", 1), -1) << "no device until the next set-up";
}

TEST_F(SoundObjectsTest, SelectFormatMapsShortRatesAndTakesOthersAsHertz) {
    struct Case {
        int channels, rate, bits;
        uint32_t hz;
    } cases[] = {{2, 22, 16, 22050},
                 {1, 8, 8, 8000},
                 {2, 11, 16, 11025},
                 {2, 44, 16, 44100},
                 {2, 48000, 16, 48000}};
    for (const Case& c : cases) {
        EXPECT_EQ(SelectFormat(c.channels, c.rate, c.bits), 1);
        os::WaveFormat f;
        os::GetFormat(soundState.primaryBuffer, &f);
        EXPECT_EQ(f.samplesPerSec, c.hz);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.bitsPerSample, c.bits);
        EXPECT_EQ(headless::CapturedSound().rate, c.hz);
    }
}

TEST_F(SoundObjectsTest, AfterSelectFormatEveryObjectPlaysWithItsVolumeFrequencyAndPan) {
    const int s = LoadObject(File("a.wav", FlatWave(kMono22, 22050, 20000)).c_str(), -2);
    SetVolume(s, -6, 1);
    AddFrequency(s, 30, 1);
    SetPan(s, 40, 1);
    EXPECT_EQ(SelectFormat(2, 22, 16), 1);
    os::SoundBuffer* b = soundState.sounds[s].copy[1].buffer;
    ASSERT_NE(b, nullptr);
    int32_t volume = 0, pan = 0;
    uint32_t hz = 0;
    os::GetVolume(b, &volume);
    os::GetPan(b, &pan);
    os::GetFrequency(b, &hz);
    EXPECT_EQ(volume, -600);
    EXPECT_EQ(pan, 4000);
    EXPECT_EQ(hz, 25050u);
    EXPECT_EQ(soundState.sounds[s].echoCounter, -1);  // still an object that cannot echo
    EXPECT_EQ(soundState.sounds[s].copies, 2);
    Play(s, 1);
    AdvanceMs(200);
    const auto& c = headless::CapturedSound();
    ASSERT_EQ(c.rate, 22050u);
    std::vector<int16_t> out(c.bytes.size() / 2);
    std::memcpy(out.data(), c.bytes.data(), out.size() * 2);
    // -6 dB on both sides, the left 40 dB further down.
    EXPECT_NEAR(out[2 * 1000 + 1], 20000 * 0.501187, 2);
    EXPECT_NEAR(out[2 * 1000], 20000 * 0.501187 * 0.01, 2);
}

TEST_F(SoundObjectsTest, ARefusedFormatLeavesObjectsWithoutBuffersThatPlaybackPassesOver) {
    const int s = LoadObject(File("a.wav", Short()).c_str(), 2);
    os::testing::SetFaultHook([](const char* op) { return std::string(op) == "SetSoundFormat"; });
    EXPECT_EQ(SelectFormat(2, 22, 16), 0);
    EXPECT_TRUE(LastErrorIs("elSound::SelectFormat : 再生フォーマットを変更できません"));
    EXPECT_EQ(soundState.sounds[s].inUse, 1);
    EXPECT_EQ(soundState.sounds[s].copy[0].buffer, nullptr);
    Play(s, -2);
    Pause(s, -1);
    SetVolume(s, -3, -1);
    Stop(s, -1);
    EXPECT_EQ(GetPosition(s), 0);
    EXPECT_EQ(soundState.sounds[s].copy[0].volume, -300);  // kept for the next buffers
    os::testing::SetFaultHook(nullptr);
    EXPECT_EQ(SelectFormat(2, 44, 16), 1);
    int32_t volume = 0;
    os::GetVolume(soundState.sounds[s].copy[0].buffer, &volume);
    EXPECT_EQ(volume, -300);
}

TEST_F(SoundObjectsTest, WithoutThePriorityLevelTheDeviceRunsButTheFormatStays) {
    elSound::Release();
    os::testing::SetFaultHook(
        [](const char* op) { return std::string(op) == "SoundPriorityLevel"; });
    EXPECT_EQ(Init(), 1);
    os::testing::SetFaultHook(nullptr);
    const int s = LoadObject(File("a.wav", Short()).c_str(), 1);
    EXPECT_GE(s, 0);
    EXPECT_EQ(SelectFormat(2, 22, 16), 0);
    EXPECT_TRUE(LastErrorIs("elSound::SelectFormat : 再生フォーマットを変更できません"));
}

TEST_F(SoundObjectsTest, WithoutADeviceSetUpSucceedsAndEveryOperationDoesNothing) {
    elDraw::Release();
    elSound::Release();
    headless::SetSoundOutputAvailable(false);
    ASSERT_EQ(elDraw::Screen(800, 600, 1), 1);
    EXPECT_EQ(soundState.soundAvailable, 0);
    EXPECT_EQ(soundState.directSound, nullptr);
    const std::string name = File("a.wav", Short());
    EXPECT_EQ(LoadObject(name.c_str(), 1), -1);
    EXPECT_EQ(LoadPack(name.c_str(), 1), -1);
    EXPECT_EQ(LoadStream(name.c_str(), 0), -1);
    EXPECT_EQ(SelectFormat(2, 22, 16), 1);
    EXPECT_EQ(Streaming(), 0);
    Play(0, -1);
    elSound::Release();
    EXPECT_TRUE(ErrorTexts().empty());
    EXPECT_FALSE(headless::SoundOutputOpen());
}

// A program that started without sound stays without it: neither the wave player nor a reload
// looks for a device that may have come free since, and a missing file sounds no default.
TEST_F(SoundObjectsTest, WithoutSoundPlayWaveAndReloadDoNothing) {
    elDraw::Release();
    elSound::Release();
    headless::SetSoundOutputAvailable(false);
    ASSERT_EQ(elDraw::Screen(800, 600, 1), 1);
    ASSERT_EQ(soundState.soundAvailable, 0);
    headless::SetSoundOutputAvailable(true);  // the device is free now
    const int beeps = headless::BeepCount();
    const uint64_t before = headless::NowMicroseconds();
    File("long.wav", FlatWave(WaveShape{22050, 1, 16}, 22050, 7000));
    PlayWave(UnixPath("long.wav").c_str());
    PlayWave("no-such-file.wav");
    EXPECT_EQ(headless::NowMicroseconds(), before);
    EXPECT_EQ(headless::BeepCount(), beeps);
    EXPECT_EQ(soundState.soundAvailable, 0);
    Reload();
    EXPECT_EQ(soundState.soundAvailable, 0);
    EXPECT_EQ(soundState.directSound, nullptr);
    EXPECT_FALSE(headless::SoundOutputOpen());
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(SoundObjectsTest, PlayWaveReturnsAfterTheSoundAndReloadsTheObjects) {
    const int s = LoadObject(File("a.wav", FlatWave(kMono22, 2205, 500)).c_str(), 1);
    SetVolume(s, -20, 0);
    const std::string wave = UnixPath("long.wav");
    File("long.wav", FlatWave(WaveShape{22050, 2, 16}, 22050 * 3 / 2, 7000));  // 1.5 seconds
    const uint64_t before = headless::NowMicroseconds();
    PlayWave(wave.c_str());
    const uint64_t took = headless::NowMicroseconds() - before;
    EXPECT_GE(took, 1500000u);
    EXPECT_LT(took, 1600000u);
    EXPECT_EQ(soundState.soundAvailable, 1);
    ASSERT_NE(soundState.sounds[s].copy[0].buffer, nullptr);
    int32_t volume = 0;
    os::GetVolume(soundState.sounds[s].copy[0].buffer, &volume);
    EXPECT_EQ(volume, -2000);
    const auto out = Output();
    EXPECT_EQ(Peak(out, 0, 100, 1400), 7000);  // the wave itself was heard
}

TEST_F(SoundObjectsTest, AfterPlayWaveTheDeviceStartsAgainFromTheDefaultFormat) {
    SelectFormat(1, 22, 8);
    PlayWave(UnixPath("absent.wav").c_str());
    os::WaveFormat f;
    os::GetFormat(soundState.primaryBuffer, &f);
    EXPECT_EQ(f.samplesPerSec, 44100u);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.bitsPerSample, 16);
}

TEST_F(SoundObjectsTest, PlayWaveOfAMissingFileSoundsTheDefaultAndGoesOn) {
    const int beeps = headless::BeepCount();
    PlayWave("no-such-file.wav");
    EXPECT_EQ(headless::BeepCount(), beeps + 1);
    EXPECT_EQ(soundState.soundAvailable, 1);
}

}  // namespace
