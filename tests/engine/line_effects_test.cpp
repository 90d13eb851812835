// Waves, tiles, row repetition, scan lines, jitter and the drum: each row lands where its
// formula puts it, and the phases advance and wrap.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;
using effect_test::Pixels;

class LineEffectTest : public MotionTest {
  protected:
    // A sprite whose every pixel of row r holds 1 + r.
    int Rows(int w, int h) {
        return Sprite(w, h, [](int, int y) { return static_cast<uint32_t>(1 + y); });
    }
    // The first column of screen row y that is not `background`, or -1.
    int FirstColumn(int y, uint32_t background = 0) {
        for (int x = 0; x < 800; ++x)
            if (At(x, y) != background) return x;
        return -1;
    }
    // What DrawObject of the same rectangle leaves on a black screen.
    Pixels AsDrawObject(int x, int y, int o, int l, int t, int r, int b) {
        Back(0);
        DrawObject(x, y, o, l, t, r, b);
        return Screen();
    }
};

TEST_F(LineEffectTest, WaveOfAmplitudeZeroDrawsThePictureUnchanged) {
    const int o = Sprite(40, 30, [](int x, int y) { return (x + y) % 7 ? Named(x, y) : 0u; });
    const Pixels expected = AsDrawObject(100, 50, o, 0, 0, 40, 30);
    for (int divisor : {0, 3})
        for (int alternate : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "divisor " << divisor << " alternate " << alternate);
            draw.lineEffects.wavePhase = 77.0f;
            Back(0);
            DrawWave(100, 50, 0, divisor, 90.0f, o, 0, 0, 40, 30, alternate);
            EXPECT_EQ(Screen(), expected);
        }
}

TEST_F(LineEffectTest, WaveShiftsEachRowByTheTruncatedCosineOfItsAngle) {
    const int o = Rows(8, 200);
    const struct {
        int divisor;
        float phase;
        int row, x;
    } cases[] = {
        {0, 0.0f, 0, 110},    // cos 0° = 1
        {0, 0.0f, 1, 109},    // 10 cos 1° = 9.998
        {0, 0.0f, 60, 105},   // 10 cos 60° = 5.000000000000001
        {0, 0.0f, 90, 100},   // 10 cos 90° = 6e-16
        {0, 0.0f, 120, 96},   // 10 cos 120° = -4.999999999999998
        {0, 0.0f, 180, 90},   //
        {3, 0.0f, 179, 105},  // angle 179 / 3 = 59: 10 cos 59° = 5.15
        {3, 0.0f, 180, 105},  // 60°
        {0, 30.7f, 0, 108},   // trunc(30.7) = 30: 10 cos 30° = 8.66
        {3, 30.7f, 90, 105},  // 90 / 3 + 30 = 60: 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "divisor " << c.divisor << " row " << c.row);
        draw.lineEffects.wavePhase = c.phase;
        Back(0);
        DrawWave(100, 50, 10, c.divisor, 0.0f, o, 0, 0, 8, 200, 0);
        EXPECT_EQ(FirstColumn(50 + c.row), c.x);
        EXPECT_EQ(At(c.x, 50 + c.row), static_cast<uint32_t>(1 + c.row));
    }
}

TEST_F(LineEffectTest, AlternateWavesFlipTheirSignPerRowAndKeepItBetweenCalls) {
    const int o = Rows(8, 4);
    auto shifts = [&](int y, int rows) {
        std::vector<int> got;
        for (int r = 0; r < rows; ++r) got.push_back(FirstColumn(y + r) - 100);
        return got;
    };
    Back(0);
    DrawWave(100, 50, 10, 0, 0.0f, o, 0, 0, 8, 3, 1);  // three rows: odd
    EXPECT_EQ(shifts(50, 3), (std::vector<int>{10, -9, 9}));
    Back(0);
    DrawWave(100, 50, 10, 0, 0.0f, o, 0, 0, 8, 2, 1);  // starts the other way; two rows: even
    EXPECT_EQ(shifts(50, 2), (std::vector<int>{-10, 9}));
    Back(0);
    DrawWave(100, 50, 10, 0, 0.0f, o, 0, 0, 8, 2, 1);
    EXPECT_EQ(shifts(50, 2), (std::vector<int>{-10, 9}));
    // A row above the screen is not drawn but still takes its turn of the sign: -10 (unseen),
    // then +9 and -9.
    Back(0);
    DrawWave(100, -1, 10, 0, 0.0f, o, 0, 0, 8, 3, 1);
    EXPECT_EQ(shifts(0, 2), (std::vector<int>{9, -9}));
    EXPECT_EQ(draw.lineEffects.waveSign, 1);
}

TEST_F(LineEffectTest, PhasesAdvanceByFrameTimeAndStayWithinATurn) {
    const int o = Rows(8, 4);
    elSystem::frameTime = 1.0f / 60.0f;
    const struct {
        float start, speed, expected;
    } cases[] = {
        {0.0f, 600.0f, 10.0f},    // 10 degrees a frame
        {355.0f, 600.0f, 5.0f},   // 365 less a turn
        {0.0f, -600.0f, -10.0f},  // backward phases are left below 0
        {0.0f, 21600.0f, 0.0f},   // exactly a turn a frame
    };
    for (const auto& c : cases) {
        draw.lineEffects.wavePhase = c.start;
        DrawWave(100, 50, 10, 0, c.speed, o, 0, 0, 8, 4, 0);
        EXPECT_NEAR(draw.lineEffects.wavePhase, c.expected, 1e-3) << c.start << " + " << c.speed;
    }
    // Several turns a frame still leave a phase below one turn.
    draw.lineEffects.wavePhase = 0.0f;
    for (int i = 0; i < 10; ++i) {
        DrawWave(100, 50, 10, 0, 1e9f, o, 0, 0, 8, 4, 0);
        ASSERT_GE(draw.lineEffects.wavePhase, 0.0f);
        ASSERT_LT(draw.lineEffects.wavePhase, 360.0f);
    }
}

TEST_F(LineEffectTest, TilesCoverTheScreenFromTheirOffset) {
    const int o = Sprite(64, 48, Named);
    for (float offset : {0.0f, -10.5f, -63.9f}) {
        SCOPED_TRACE(offset);
        draw.lineEffects.tiledX = offset;
        draw.lineEffects.tiledY = offset;
        Back(0);
        DrawTiled(0.0f, 0.0f, o, 0, 0, 64, 48);
        const int shift = -static_cast<int>(offset);
        const Pixels got = Screen();
        for (int y = 0; y < 600; y += 7)
            for (int x = 0; x < 800; x += 3)
                ASSERT_EQ(got.At(x, y), Named((x + shift) % 64, (y + shift) % 48)) << x << "," << y;
        for (int x = 795; x < 800; ++x)
            ASSERT_EQ(got.At(x, 599), Named((x + shift) % 64, (599 + shift) % 48));
    }
}

TEST_F(LineEffectTest, TileOffsetsScrollEndlesslyInEitherDirection) {
    const int o = Sprite(64, 48, Named);
    elSystem::frameTime = 1.0f / 60.0f;
    const struct {
        float start, speed, expected;
    } cases[] = {
        {0.0f, -600.0f, -10.0f}, {-60.0f, -600.0f, -6.0f},  // below -64: grows by 64
        {-5.0f, 600.0f, -59.0f},                            // above 0: shrinks by 64
        {0.0f, 0.0f, 0.0f},      {-64.0f, 0.0f, -64.0f},
    };
    for (const auto& c : cases) {
        draw.lineEffects.tiledX = c.start;
        DrawTiled(c.speed, 0.0f, o, 0, 0, 64, 48);
        EXPECT_NEAR(draw.lineEffects.tiledX, c.expected, 1e-3) << c.start << " + " << c.speed;
    }
    // More than a tile a frame stays within one tile, so the screen stays covered.
    for (int i = 0; i < 20; ++i) {
        DrawTiled(1e7f, -3e5f, o, 0, 0, 64, 48);
        ASSERT_GE(draw.lineEffects.tiledX, -64.0f);
        ASSERT_LE(draw.lineEffects.tiledX, 0.0f);
        ASSERT_GE(draw.lineEffects.tiledY, -48.0f);
        ASSERT_LE(draw.lineEffects.tiledY, 0.0f);
    }
    // A tile of no width draws nothing and keeps its offsets.
    Back(0x1234);
    draw.lineEffects.tiledX = -3.0f;
    DrawTiled(600.0f, 600.0f, o, 10, 0, 10, 48);
    EXPECT_EQ(draw.lineEffects.tiledX, -3.0f);
    EXPECT_EQ(At(0, 0), 0x1234u);
}

TEST_F(LineEffectTest, WaveScrollTakesItsRowsFromTheScrolledPlaceAndDrawsThemAtYPlusRow) {
    const int o = Rows(4, 10);
    draw.lineEffects.waveScrollOffset = 3.7f;
    Back(0);
    DrawWaveScroll(50, 100, 0, 0, 0.0f, 0.0f, o, 0, 2, 4, 10);  // rows 2 … 9, h = 8
    EXPECT_EQ(At(50, 100), 0u);
    EXPECT_EQ(At(50, 101), 0u);
    for (int r = 2; r < 10; ++r) {
        const int w = r + 3 >= 10 ? r + 3 - 8 : r + 3;
        EXPECT_EQ(At(50, 100 + r), static_cast<uint32_t>(1 + w)) << r;
    }
    // The scroll goes down by frameTime × scrollSpeed, wrapped into 0 … h.
    elSystem::frameTime = 1.0f / 60.0f;
    DrawWaveScroll(50, 100, 0, 0, 0.0f, 60.0f, o, 0, 2, 4, 10);
    EXPECT_NEAR(draw.lineEffects.waveScrollOffset, 2.7f, 1e-4);
    draw.lineEffects.waveScrollOffset = 0.5f;
    DrawWaveScroll(50, 100, 0, 0, 0.0f, 60.0f, o, 0, 2, 4, 10);
    EXPECT_NEAR(draw.lineEffects.waveScrollOffset, 7.5f, 1e-4);
    DrawWaveScroll(50, 100, 0, 0, 0.0f, -120.0f, o, 0, 2, 4, 10);
    EXPECT_NEAR(draw.lineEffects.waveScrollOffset, 1.5f, 1e-4);  // 9.5 is past 8
}

TEST_F(LineEffectTest, WaveBandFillsItsRowsWithShiftedTiles) {
    const int o = Sprite(16, 8, Named);
    Back(0);
    DrawWaveBand(100, 300, 4, 0, 0.0f, 0.0f, o, 0, 0, 16, 8);
    const Pixels got = Screen();
    // Line i shows tile row i mod 8, shifted by trunc(4 cos i°) - 4.
    const struct {
        int line, shift;
    } lines[] = {{0, 0}, {1, -1}, {60, -2}, {90, -4}, {180, -8}, {199, -7}};
    for (const auto& l : lines)
        for (int x = 0; x < 800; ++x)
            ASSERT_EQ(got.At(x, 100 + l.line), Named((x - l.shift) % 16, l.line % 8))
                << "line " << l.line << " x " << x;
    for (int x = 0; x < 800; x += 50) {
        EXPECT_EQ(got.At(x, 99), 0u);
        EXPECT_EQ(got.At(x, 300), 0u);
    }
    // Scrolled by 3: line i shows tile row (i mod 8) + 3, less 8 past the last row.
    draw.lineEffects.waveBandOffset = 3.2f;
    Back(0);
    DrawWaveBand(100, 300, 0, 0, 0.0f, 0.0f, o, 0, 0, 16, 8);
    for (int i = 0; i < 16; ++i) {
        const int s = i % 8 + 3 > 7 ? i % 8 + 3 - 8 : i % 8 + 3;
        EXPECT_EQ(At(5, 100 + i), Named(5, s)) << i;
    }
}

TEST_F(LineEffectTest, RowRepeatRepeatsEveryStepThRow) {
    const int o = Sprite(6, 10, Named);
    EXPECT_EQ((Back(0), DrawRowRepeat(30, 40, 1, o, 0, 0, 6, 10), Screen()),
              AsDrawObject(30, 40, o, 0, 0, 6, 10));
    Back(0);
    DrawRowRepeat(30, 40, 3, o, 0, 0, 6, 10);
    // Blocks start at rows 0, 3, 6 and 9; the last one reaches two rows past the rectangle.
    for (int d = 0; d < 12; ++d) EXPECT_EQ(At(32, 40 + d), Named(2, d / 3 * 3)) << d;
    EXPECT_EQ(At(32, 52), 0u);
    for (int step : {0, -2}) {
        Back(0);
        DrawRowRepeat(30, 40, step, o, 0, 0, 6, 10);
        EXPECT_EQ(At(32, 40), 0u);
    }
}

TEST_F(LineEffectTest, ScanlinesLeaveOutTheRowsBetweenSteps) {
    const int o = Rows(4, 20);
    const struct {
        int step, top, bottom;
        std::vector<int> drawn;  // source rows, drawn at 100 + (r - top)
    } cases[] = {
        {2, 0, 10, {2, 4, 6, 8}},
        {3, 5, 20, {8, 11, 14, 17}},
        {1, 0, 3, {1, 2}},
        {0, 0, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        Back(0);
        DrawScanlines(10, 100, c.step, o, 0, c.top, 4, c.bottom);
        for (int r = c.top; r < c.bottom; ++r) {
            const bool drawn = std::find(c.drawn.begin(), c.drawn.end(), r) != c.drawn.end();
            EXPECT_EQ(At(10, 100 + r - c.top), drawn ? static_cast<uint32_t>(1 + r) : 0u) << r;
        }
    }
}

TEST_F(LineEffectTest, NegativeScanlineStepsLeaveRandomGapsOfOneToMinusStepRows) {
    const int o = Rows(4, 200);
    for (unsigned seed : {1u, 7u, 99u}) {
        std::srand(seed);
        Back(0);
        DrawScanlines(10, 100, -4, o, 0, 0, 4, 200);
        std::vector<int> rows;
        for (int y = 100; y < 300; ++y)
            if (At(10, y) != 0) {
                EXPECT_EQ(At(10, y), static_cast<uint32_t>(1 + y - 100));
                rows.push_back(y - 100);
            }
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows[0], 1);
        EXPECT_LE(rows[0], 4);
        for (size_t i = 1; i < rows.size(); ++i) {
            EXPECT_GE(rows[i] - rows[i - 1], 1);
            EXPECT_LE(rows[i] - rows[i - 1], 4);
        }
        EXPECT_GT(rows.back(), 200 - 5);
    }
}

TEST_F(LineEffectTest, JitterMovesEachWholeRowByLessThanItsAmplitude) {
    const int o = Sprite(10, 50, Named);
    EXPECT_EQ((Back(0), DrawJitter(100, 100, 0, o, 0, 0, 10, 50), Screen()),
              AsDrawObject(100, 100, o, 0, 0, 10, 50));
    std::srand(5);
    Back(0);
    DrawJitter(100, 100, 3, o, 0, 0, 10, 50);
    std::set<int> shifts;
    for (int r = 0; r < 50; ++r) {
        const int first = FirstColumn(100 + r);
        const int shift = first - 100;
        ASSERT_GE(shift, -3);
        ASSERT_LE(shift, 2);
        for (int i = 0; i < 10; ++i) ASSERT_EQ(At(first + i, 100 + r), Named(i, r));
        shifts.insert(shift);
    }
    EXPECT_GT(shifts.size(), 3u);  // the rows do not all move alike
}

TEST_F(LineEffectTest, RollSpreadsTheRisingHalfOfTheDrumOverItsRows) {
    // Nine rows: e(k) = trunc(4 + 4 cos(k × 2π / 8)) = 8 6 4 1 0 1 3 6 8 for k = 0 … 8. Row 0
    // fills rows 0 … 8; the falling half draws nothing; rows 5 … 8 then cover rows 1 … 8.
    const int o = Sprite(4, 9, [](int x, int y) { return y == 6 && x == 1 ? 0u : Named(x, y); });
    Back(0x1234);
    DrawRoll(20, 30, 1, 0.0f, o, 0, 0, 4, 9);
    const int expected[9] = {0, 5, 6, 6, 7, 7, 7, 8, 8};
    for (int d = 0; d < 9; ++d) EXPECT_EQ(At(0 + 20, 30 + d), Named(0, expected[d])) << d;
    EXPECT_EQ(At(21, 32), 0u);  // opaque: the black pixel of row 6 is drawn
    EXPECT_EQ(At(20, 39), 0x1234u);
    // The phase advances forward or backward, wrapped into 0 … h.
    elSystem::frameTime = 1.0f / 60.0f;
    const struct {
        float start;
        int forward;
        float expected;
    } cases[] = {{8.5f, 1, 0.5f}, {0.5f, 0, 8.5f}, {3.0f, 1, 4.0f}, {3.0f, 0, 2.0f}};
    for (const auto& c : cases) {
        draw.lineEffects.rollPhase = c.start;
        DrawRoll(20, 30, c.forward, 60.0f, o, 0, 0, 4, 9);
        EXPECT_NEAR(draw.lineEffects.rollPhase, c.expected, 1e-4) << c.start;
    }
    // One row is drawn as it is.
    Back(0x1234);
    DrawRoll(20, 30, 1, 0.0f, o, 0, 3, 4, 4);
    EXPECT_EQ(At(20, 30), Named(0, 3));
    EXPECT_EQ(At(20, 31), 0x1234u);
}

TEST_F(LineEffectTest, HugeRectanglesAndPositionsChangeNothingOutsideTheClipRectangle) {
    // Every loop is bounded by the rows that can change a pixel, and every row is clipped.
    const int o = Rows(8, 20);
    const int big = 2000000000;
    SetClip(100, 100, 200, 200);
    Back(0x1234);
    DrawWave(100, 0, big, 0, 1.0f, o, 0, -big, 8, big, 1);
    DrawWaveScroll(-big, -big, 5, 0, 1.0f, 1.0f, o, 0, -big, 8, big);
    DrawWaveBand(-big, big, big, 7, 1.0f, 1.0f, o, 0, 0, 8, 20);
    DrawRowRepeat(150, -big, big, o, 0, -big, 8, big);
    DrawScanlines(150, -big, 1, o, 0, -big, 8, big);
    DrawScanlines(150, 0, -big, o, 0, -big, 8, big);
    DrawJitter(150, 0, big, o, 0, -big, 8, big);
    DrawRoll(150, -big, 1, 1.0f, o, 0, -big, 8, big);
    DrawTiled(1.0f, 1.0f, o, -big, -big, big, big);
    DrawTiled(1.0f, 1.0f, o, 0, 0, 8, 20);
    const Pixels got = Screen();
    int changed = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const bool inside = x >= 100 && x < 200 && y >= 100 && y < 200;
            if (!inside) {
                ASSERT_EQ(got.At(x, y), 0x1234u) << x << "," << y;
            }
            changed += inside && got.At(x, y) != 0x1234u;
        }
    EXPECT_GT(changed, 0);
}

}  // namespace
