// The mixer's arithmetic: the span loops agree sample for sample with the plain loop, the
// interpolation between frames (and across a loop's end), the gain and pan laws, and saturation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/shared/sound_mixer.h"

namespace {

using namespace os::mixer;

struct Source {
    std::vector<uint8_t> bytes;
    Voice voice;
};

Source RandomSource(std::mt19937& rng, int channels, int bits, uint32_t frames) {
    Source s;
    s.bytes.resize(frames * channels * (bits / 8));
    for (uint8_t& b : s.bytes) b = static_cast<uint8_t>(rng());
    s.voice.data = s.bytes.data();
    s.voice.frames = frames;
    s.voice.channels = static_cast<uint8_t>(channels);
    s.voice.bits = static_cast<uint8_t>(bits);
    s.voice.playing = true;
    return s;
}

TEST(SoundMixerTest, SpanLoopsAgreeWithThePlainLoopForEveryFormatRateAndEnd) {
    std::mt19937 rng(7);
    const double ratios[] = {0.25, 0.5, 0.99, 1.0, 1.37, 2.0, 7.9};
    for (int channels : {1, 2})
        for (int bits : {8, 16})
            for (int out : {1, 2})
                for (double ratio : ratios)
                    for (bool looping : {false, true})
                        for (uint32_t frames : {1u, 2u, 37u, 500u}) {
                            Source a = RandomSource(rng, channels, bits, frames);
                            a.voice.looping = looping;
                            a.voice.step = static_cast<uint64_t>(ratio * kOneFrame);
                            a.voice.position = (rng() % frames) * kOneFrame + rng();
                            a.voice.gainLeft = 0.7f;
                            a.voice.gainRight = 0.3f;
                            Voice b = a.voice;
                            std::vector<float> accA(4096 * out, 1.5f), accB = accA;
                            // Blocks of different sizes, so ends and wraps fall anywhere.
                            int done = 0;
                            for (int n : {1, 63, 300, 1024, 2000}) {
                                MixVoice(a.voice, accA.data() + done * out, n, out);
                                MixVoicePlain(b, accB.data() + done * out, n, out);
                                done += n;
                            }
                            ASSERT_EQ(accA, accB) << channels << " " << bits << " " << out << " "
                                                  << ratio << " " << looping << " " << frames;
                            ASSERT_EQ(a.voice.position, b.position);
                            ASSERT_EQ(a.voice.playing, b.playing);
                        }
}

// A mono voice of 16-bit frames played at a quarter of the output's rate.
std::vector<float> QuarterRate(std::vector<int16_t> frames, bool looping, int outFrames) {
    Voice v;
    v.data = reinterpret_cast<const uint8_t*>(frames.data());
    v.frames = static_cast<uint32_t>(frames.size());
    v.bits = 16;
    v.channels = 1;
    v.looping = looping;
    v.playing = true;
    v.step = kOneFrame / 4;
    std::vector<float> acc(outFrames, 0.0f);
    MixVoice(v, acc.data(), outFrames, 1);
    return acc;
}

TEST(SoundMixerTest, FramesAreJoinedByStraightLinesAndAOneShotFadesIntoSilence) {
    const auto acc = QuarterRate({0, 1000}, false, 10);
    const std::vector<float> expected = {0, 250, 500, 750, 1000, 750, 500, 250, 0, 0};
    EXPECT_EQ(acc, expected);
}

TEST(SoundMixerTest, ALoopingVoiceJoinsItsLastFrameToItsFirst) {
    const auto acc = QuarterRate({1000, 2000}, true, 12);
    const std::vector<float> expected = {1000, 1250, 1500, 1750, 2000, 1750,
                                         1500, 1250, 1000, 1250, 1500, 1750};
    EXPECT_EQ(acc, expected);
}

TEST(SoundMixerTest, AOneShotStopsAtItsEndAndGoesBackToItsStart) {
    std::vector<int16_t> frames(10, 100);
    Voice v;
    v.data = reinterpret_cast<const uint8_t*>(frames.data());
    v.frames = 10;
    v.playing = true;
    std::vector<float> acc(32, 0.0f);
    MixVoice(v, acc.data(), 16, 2);
    EXPECT_FALSE(v.playing);
    EXPECT_EQ(v.position, 0u);
    EXPECT_EQ(acc[2 * 9], 100.0f);
    EXPECT_EQ(acc[2 * 10], 0.0f);
}

TEST(SoundMixerTest, HeldAndStoppedVoicesNeitherSoundNorMove) {
    std::vector<int16_t> frames(10, 100);
    Voice v;
    v.data = reinterpret_cast<const uint8_t*>(frames.data());
    v.frames = 10;
    v.playing = true;
    v.held = true;
    std::vector<float> acc(8, 0.0f);
    MixVoice(v, acc.data(), 4, 2);
    v.held = false;
    v.playing = false;
    MixVoice(v, acc.data(), 4, 2);
    EXPECT_EQ(v.position, 0u);
    for (float a : acc) EXPECT_EQ(a, 0.0f);
}

TEST(SoundMixerTest, GainsFollowHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan;
        double left, right;
    } cases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, 0.501187, 0.501187},
        {-2000, 0, 0.1, 0.1},
        {-10000, 0, 0.0, 0.0},
        {0, -10000, 1.0, 0.0},
        {0, 10000, 0.0, 1.0},
        {0, 2000, 0.1, 1.0},
        {-1000, -4000, 0.316228, 0.003162},
        {-5000, 6000, 0.0, 0.003162},
    };
    for (const Case& c : cases) {
        float l = -1, r = -1;
        PanGains(c.volume, c.pan, &l, &r);
        EXPECT_NEAR(l, c.left, 1e-6) << c.volume << " " << c.pan;
        EXPECT_NEAR(r, c.right, 1e-6) << c.volume << " " << c.pan;
    }
    EXPECT_EQ(Gain(-10001), 0.0f);
    EXPECT_EQ(Gain(0), 1.0f);
}

TEST(SoundMixerTest, OutputSaturatesAtTheFormatsLimits) {
    const float acc[] = {40000.0f, -40000.0f, 1000.4f, -1000.6f, 0.0f, 32767.0f, -32768.0f};
    uint8_t out16[14];
    WriteSamples(acc, 7, 16, out16);
    const int16_t* s = reinterpret_cast<const int16_t*>(out16);
    const int16_t expected16[] = {32767, -32768, 1000, -1001, 0, 32767, -32768};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s[i], expected16[i]) << i;
    uint8_t out8[7];
    WriteSamples(acc, 7, 8, out8);
    const uint8_t expected8[] = {255, 0, 132, 124, 128, 255, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out8[i], expected8[i]) << i;
}

TEST(SoundMixerTest, StepsAreTheRatioOfTheRates) {
    EXPECT_EQ(StepFor(22050, 44100), kOneFrame / 2);
    EXPECT_EQ(StepFor(44100, 44100), kOneFrame);
    EXPECT_EQ(StepFor(100000, 8000), kOneFrame * 25 / 2);
}

}  // namespace
