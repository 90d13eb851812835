// The sound device's buffers on the headless output: cursors, locks in two parts, writing into a
// playing buffer, the end of a one-shot, parameter checks, the primary format; and the RIFF
// reader's bounds.
#include <cstring>
#include <vector>

#include "platform/riff_file.h"
#include "platform/sound.h"
#include "tests/support/engine_fixture.h"

namespace {

class SoundDeviceTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenWindow();
        ASSERT_EQ(os::DirectSoundCreate(&device), os::DS_OK);
        ASSERT_EQ(os::SetCooperativeLevel(device, os::DSSCL_PRIORITY), os::DS_OK);
        headless::CaptureSound(true);
    }
    void TearDown() override {
        os::Release(device);
        EngineTest::TearDown();
    }
    // A 16-bit mono buffer of `bytes` at 44.1 kHz, so one output frame is one buffer frame.
    os::SoundBuffer* Buffer(uint32_t bytes, uint32_t flags = 0xE2) {
        format = os::WaveFormat{os::WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
        os::SoundBufferDesc desc;
        desc.flags = flags;
        desc.bufferBytes = bytes;
        desc.format = &format;
        os::SoundBuffer* b = nullptr;
        EXPECT_EQ(os::CreateSoundBuffer(device, desc, &b), os::DS_OK);
        return b;
    }
    static void Fill(os::SoundBuffer* b, uint32_t offset, uint32_t bytes, int16_t level) {
        void *p1, *p2;
        uint32_t n1, n2;
        ASSERT_EQ(os::Lock(b, offset, bytes, &p1, &n1, &p2, &n2, 0), os::DS_OK);
        for (uint32_t i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = level;
        for (uint32_t i = 0; i < n2 / 2; ++i) static_cast<int16_t*>(p2)[i] = level;
        ASSERT_EQ(os::Unlock(b, p1, n1, p2, n2), os::DS_OK);
    }
    static std::vector<int16_t> Left() {
        const auto& c = headless::CapturedSound();
        std::vector<int16_t> left(c.bytes.size() / 4);
        for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], &c.bytes[4 * i], 2);
        return left;
    }
    os::SoundDevice* device = nullptr;
    os::WaveFormat format;
};

TEST_F(SoundDeviceTest, ALockAcrossTheEndComesInTwoParts) {
    os::SoundBuffer* b = Buffer(1000);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(os::Lock(b, 900, 300, &p1, &n1, &p2, &n2, 0), os::DS_OK);
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(n2, 200u);
    std::memset(p1, 0x11, n1);
    std::memset(p2, 0x22, n2);
    ASSERT_EQ(os::Unlock(b, p1, n1, p2, n2), os::DS_OK);
    ASSERT_EQ(os::Lock(b, 0, 0, &p1, &n1, &p2, &n2, os::DSBLOCK_ENTIREBUFFER), os::DS_OK);
    ASSERT_EQ(n1, 1000u);
    EXPECT_EQ(n2, 0u);
    const auto* bytes = static_cast<const uint8_t*>(p1);
    EXPECT_EQ(bytes[0], 0x22);
    EXPECT_EQ(bytes[199], 0x22);
    EXPECT_EQ(bytes[200], 0x00);
    EXPECT_EQ(bytes[899], 0x00);
    EXPECT_EQ(bytes[900], 0x11);
    EXPECT_EQ(bytes[999], 0x11);
    os::Unlock(b, p1, n1, p2, n2);
}

TEST_F(SoundDeviceTest, BadLocksAndUnlocksAreRefused) {
    os::SoundBuffer* b = Buffer(1000);
    void *p1, *p2;
    uint32_t n1, n2;
    EXPECT_NE(os::Lock(b, 1000, 10, &p1, &n1, &p2, &n2, 0), os::DS_OK);
    EXPECT_NE(os::Lock(b, 0, 1001, &p1, &n1, &p2, &n2, 0), os::DS_OK);
    EXPECT_NE(os::Lock(b, 0, 0, &p1, &n1, &p2, &n2, 0), os::DS_OK);
    EXPECT_NE(os::Lock(b, 990, 20, &p1, &n1, nullptr, nullptr, 0), os::DS_OK);
    ASSERT_EQ(os::Lock(b, 0, 10, &p1, &n1, &p2, &n2, 0), os::DS_OK);
    EXPECT_NE(os::Lock(b, 20, 10, &p1, &n1, &p2, &n2, 0), os::DS_OK);  // one lock at a time
    EXPECT_NE(os::Unlock(b, static_cast<uint8_t*>(p1) + 1, n1, p2, n2), os::DS_OK);
    EXPECT_NE(os::Unlock(b, p1, n1 + 1, p2, n2), os::DS_OK);
    EXPECT_EQ(os::Unlock(b, p1, n1, p2, n2), os::DS_OK);
    EXPECT_NE(os::Unlock(b, p1, n1, p2, n2), os::DS_OK);
}

TEST_F(SoundDeviceTest, TheCursorsFollowTheClockAndTheWriteCursorLeadsByAPeriod) {
    os::SoundBuffer* b = Buffer(88200);  // one second
    uint32_t play = 1, write = 1;
    os::GetCurrentPosition(b, &play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);  // a stopped buffer: both at its position
    os::Play(b, os::DSBPLAY_LOOPING);
    headless::Advance(250000);
    os::GetCurrentPosition(b, &play, &write);
    EXPECT_EQ(play, 88200u / 4);
    EXPECT_EQ(write, play + 512 * 2);
    headless::Advance(1000000);  // round the loop
    os::GetCurrentPosition(b, &play, &write);
    EXPECT_EQ(play, 88200u / 4);
    uint32_t status = 0;
    os::GetStatus(b, &status);
    EXPECT_EQ(status, os::DSBSTATUS_PLAYING | os::DSBSTATUS_LOOPING);
    ASSERT_EQ(os::SetCurrentPosition(b, 1001), os::DS_OK);  // to the frame that holds it
    os::GetCurrentPosition(b, &play, nullptr);
    EXPECT_EQ(play, 1000u);
    EXPECT_NE(os::SetCurrentPosition(b, 88202), os::DS_OK);
}

TEST_F(SoundDeviceTest, WritingIntoAPlayingBufferIsHeardOnlyOnceUnlocked) {
    os::SoundBuffer* b = Buffer(8820);  // 100 ms, looping silence
    os::Play(b, os::DSBPLAY_LOOPING);
    headless::Advance(10000);
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_EQ(os::Lock(b, 0, 8820, &p1, &n1, &p2, &n2, os::DSBLOCK_FROMWRITECURSOR), os::DS_OK);
    EXPECT_EQ(n1 + n2, 8820u);
    for (uint32_t i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = 4000;
    for (uint32_t i = 0; i < n2 / 2; ++i) static_cast<int16_t*>(p2)[i] = 4000;
    headless::Advance(100000);  // one pass with the bytes written but not handed over
    EXPECT_EQ(os::Unlock(b, p1, n1, p2, n2), os::DS_OK);
    headless::Advance(100000);
    const auto left = Left();
    ASSERT_GE(left.size(), 8820u);
    for (size_t i = 0; i < 4410 + 441; ++i) ASSERT_EQ(left[i], 0) << i;
    for (size_t i = 4410 + 441; i < 8820; ++i) ASSERT_EQ(left[i], 4000) << i;
}

TEST_F(SoundDeviceTest, AOneShotStopsAtItsEndWithItsCursorBackAtTheStart) {
    os::SoundBuffer* b = Buffer(4410);
    Fill(b, 0, 4410, 3000);
    os::Play(b, 0);
    headless::Advance(49000);
    uint32_t status = 0, play = 0;
    os::GetStatus(b, &status);
    EXPECT_EQ(status, os::DSBSTATUS_PLAYING);
    headless::Advance(2000);
    os::GetStatus(b, &status);
    os::GetCurrentPosition(b, &play, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(play, 0u);
    const auto left = Left();
    EXPECT_EQ(left[2204], 3000);
    EXPECT_EQ(left[2205], 0);
}

TEST_F(SoundDeviceTest, ControlsKeepTheirRangesAndNeedTheirCapabilities) {
    os::SoundBuffer* b = Buffer(100);
    EXPECT_NE(os::SetVolume(b, 1), os::DS_OK);
    EXPECT_NE(os::SetVolume(b, -10001), os::DS_OK);
    EXPECT_NE(os::SetPan(b, 10001), os::DS_OK);
    EXPECT_NE(os::SetFrequency(b, 99), os::DS_OK);
    EXPECT_NE(os::SetFrequency(b, 200001), os::DS_OK);
    EXPECT_EQ(os::SetFrequency(b, 12345), os::DS_OK);
    EXPECT_EQ(os::SetFrequency(b, 0), os::DS_OK);  // back to the buffer's own rate
    uint32_t hz = 0;
    os::GetFrequency(b, &hz);
    EXPECT_EQ(hz, 44100u);
    os::SoundBuffer* plain = Buffer(100, os::DSBCAPS_STATIC);
    EXPECT_EQ(os::SetVolume(plain, -100), os::DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(os::SetPan(plain, 100), os::DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(os::SetFrequency(plain, 1000), os::DSERR_CONTROLUNAVAIL);
}

TEST_F(SoundDeviceTest, BuffersOfFormatsOrSizesTheMixerCannotPlayAreRefused) {
    struct Case {
        os::WaveFormat format;
        uint32_t bytes;
        os::HRESULT expected;
    } cases[] = {
        {{os::WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0}, 3, os::DSERR_INVALIDPARAM},
        {{os::WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0},
         os::DSBSIZE_MAX + 1,
         os::DSERR_INVALIDPARAM},
        {{3, 1, 44100, 176400, 4, 32, 0}, 400, os::DSERR_BADFORMAT},
        {{os::WAVE_FORMAT_PCM, 3, 44100, 264600, 6, 16, 0}, 600, os::DSERR_BADFORMAT},
        {{os::WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 24, 0}, 600, os::DSERR_BADFORMAT},
        {{os::WAVE_FORMAT_PCM, 1, 44100, 1, 2, 16, 0}, 100, os::DSERR_BADFORMAT},
        {{os::WAVE_FORMAT_PCM, 1, 44100, 88200, 3, 16, 0}, 100, os::DSERR_BADFORMAT},
        {{os::WAVE_FORMAT_PCM, 1, 50, 100, 2, 16, 0}, 100, os::DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        os::SoundBufferDesc desc;
        desc.flags = 0xE2;
        desc.bufferBytes = c.bytes;
        desc.format = &c.format;
        os::SoundBuffer* b = nullptr;
        EXPECT_EQ(os::CreateSoundBuffer(device, desc, &b), c.expected) << c.bytes;
        EXPECT_EQ(b, nullptr);
    }
}

TEST_F(SoundDeviceTest, BuffersNeedACooperativeLevelAndTheFormatNeedsPriority) {
    os::SoundDevice* other = nullptr;
    ASSERT_EQ(os::DirectSoundCreate(&other), os::DS_OK);
    os::SoundBufferDesc primary;
    primary.flags = os::DSBCAPS_PRIMARYBUFFER;
    os::SoundBuffer* p = nullptr;
    EXPECT_EQ(os::CreateSoundBuffer(other, primary, &p), os::DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(os::SetCooperativeLevel(other, os::DSSCL_NORMAL), os::DS_OK);
    ASSERT_EQ(os::CreateSoundBuffer(other, primary, &p), os::DS_OK);
    const os::WaveFormat mono8{os::WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
    EXPECT_EQ(os::SetFormat(p, mono8), os::DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(os::SetCooperativeLevel(other, os::DSSCL_PRIORITY), os::DS_OK);
    EXPECT_EQ(os::SetFormat(p, mono8), os::DS_OK);
    os::WaveFormat f;
    os::GetFormat(p, &f);
    EXPECT_EQ(f.samplesPerSec, 22050u);
    EXPECT_EQ(f.bitsPerSample, 8);
    EXPECT_EQ(headless::CapturedSound().bits, 8);
    os::Release(other);  // its primary buffer goes with it
}

TEST_F(SoundDeviceTest, ABufferPlaysAtItsRateWhateverTheOutputsRate) {
    os::SoundBuffer* b = Buffer(88200);
    Fill(b, 0, 88200, 1000);
    os::SoundBufferDesc primary;
    primary.flags = os::DSBCAPS_PRIMARYBUFFER;
    os::SoundBuffer* p = nullptr;
    ASSERT_EQ(os::CreateSoundBuffer(device, primary, &p), os::DS_OK);
    ASSERT_EQ(os::SetFormat(p, os::WaveFormat{os::WAVE_FORMAT_PCM, 2, 11025, 44100, 4, 16, 0}),
              os::DS_OK);
    os::Play(b, 0);
    headless::Advance(400000);
    uint32_t play = 0;
    os::GetCurrentPosition(b, &play, nullptr);
    EXPECT_EQ(play, 35280u);  // 0.4 s of its own 44.1 kHz frames
}

TEST(RiffFileTest, ChunksMustFitTheirParentAndTheFile) {
    // RIFF(WAVE) holding "abcd" of 3 bytes (with its pad byte) and "efgh" of 4 bytes.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 28, 0, 0, 0, 'W', 'A', 'V', 'E',
                              'a', 'b', 'c', 'd', 3,  0, 0, 0, 1,   2,   3,   0,
                              'e', 'f', 'g', 'h', 4,  0, 0, 0, 5,   6,   7,   8};
    os::RiffFile* f = os::MmioOpenMemory(b.data(), b.size());
    os::RiffChunk riff, chunk;
    riff.formType = os::MakeFourCC('W', 'A', 'V', 'E');
    ASSERT_TRUE(os::MmioDescend(f, &riff, nullptr, os::MMIO_FINDRIFF));
    EXPECT_EQ(riff.size, 28u);
    chunk.id = os::MakeFourCC('e', 'f', 'g', 'h');
    ASSERT_TRUE(os::MmioDescend(f, &chunk, &riff, os::MMIO_FINDCHUNK));  // past the padded one
    uint8_t got[8] = {};
    EXPECT_EQ(os::MmioRead(f, got, 8), 4);  // the file ends there
    EXPECT_EQ(got[0], 5);
    EXPECT_EQ(os::MmioSeek(f, 37, SEEK_SET), -1);
    EXPECT_EQ(os::MmioSeek(f, -40, SEEK_CUR), -1);
    os::MmioClose(f);

    b[28] = 5;  // "efgh" now claims a byte more than there is
    f = os::MmioOpenMemory(b.data(), b.size());
    ASSERT_TRUE(os::MmioDescend(f, &riff, nullptr, os::MMIO_FINDRIFF));
    EXPECT_FALSE(os::MmioDescend(f, &chunk, &riff, os::MMIO_FINDCHUNK));
    os::MmioClose(f);

    b[4] = 200;  // and the RIFF chunk far more than the file
    f = os::MmioOpenMemory(b.data(), b.size());
    EXPECT_FALSE(os::MmioDescend(f, &riff, nullptr, os::MMIO_FINDRIFF));
    os::MmioClose(f);
    EXPECT_EQ(os::MmioOpen("no\\such\\file.wav"), nullptr);
}

}  // namespace
