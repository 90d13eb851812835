// Line effects: a rectangle of a sprite drawn one row at a time through DrawObject, each row
// moved (waves, jitter, gaps, repetition), a tiled scrolling background, and a rolling drum. The
// phases live in lineEffects and advance by frameTime on every call.
//
// Only rows that can change a pixel are visited: those whose destination lies in the clip
// rectangle and the back buffer (the others would be clipped away whole), or, where every row
// takes a random number, those that exist on the object. So no call loops over more rows than a
// surface has, whatever rectangle it is given.
#include <cstdlib>

#include "engine/draw/effect_support.h"
#include "engine/system/el_system.h"

namespace elDraw {

namespace {

using effects::RowRange;
using effects::Saturate;
using effects::TruncBounded;

// trunc(amplitude × cos(angle°)), the angle in radians as degrees × 2π / 360.
int64_t WaveShift(int amplitude, int64_t angle) {
    const double radians = static_cast<double>(angle) * effects::kTwoPi / 360.0;
    return TruncBounded(static_cast<double>(amplitude) * std::cos(radians));
}

// The wave's angle for row (or band line) r: r / divisor + trunc(phase), or trunc(phase) + r
// when the divisor is 0.
int64_t WaveAngle(int64_t r, int divisor, int64_t phase) {
    return divisor ? r / divisor + phase : phase + r;
}

// Row r of the rectangle drawn with its left edge at x.
void DrawRow(int64_t x, int64_t y, int object, int left, int64_t r, int right) {
    DrawObject(Saturate(x), Saturate(y), object, left, Saturate(r), right, Saturate(r + 1));
}

}  // namespace

void DrawWave(int x, int y, int amplitude, int divisor, float speed, int object, int left, int top,
              int right, int bottom, int alternate) {
    LineEffectState& e = draw.lineEffects;
    const int64_t phase = TruncBounded(e.wavePhase);
    const int64_t rows = std::max<int64_t>(int64_t{bottom} - top, 0);
    const RowRange visible = effects::VisibleRows(y, rows);
    // Rows left out still flip the alternating sign.
    int64_t sign = (visible.first & 1) ? -e.waveSign : e.waveSign;
    for (int64_t k = visible.first; k < visible.end; ++k) {
        const int64_t r = top + k;
        int64_t shift = WaveShift(amplitude, WaveAngle(r, divisor, phase));
        if (alternate) {
            shift *= sign;
            sign = -sign;
        }
        DrawRow(int64_t{x} + shift, int64_t{y} + k, object, left, r, right);
    }
    if (alternate && (rows & 1)) e.waveSign = -e.waveSign;
    e.wavePhase = effects::AdvanceDegrees(e.wavePhase, elSystem::frameTime * speed);
}

void DrawTiled(float speedX, float speedY, int object, int left, int top, int right, int bottom) {
    const int64_t tw = int64_t{right} - left, th = int64_t{bottom} - top;
    // A tile without width or height covers nothing (and would divide by zero).
    if (tw <= 0 || th <= 0) return;
    LineEffectState& e = draw.lineEffects;
    const int64_t ox = TruncBounded(e.tiledX), oy = TruncBounded(e.tiledY);
    for (int64_t i = 0; i <= draw.screenWidth / tw + 1; ++i)
        for (int64_t j = 0; j <= draw.screenHeight / th + 1; ++j)
            DrawObject(Saturate(tw * i + ox), Saturate(th * j + oy), object, left, top, right,
                       bottom);
    e.tiledX = effects::WrapDown(e.tiledX + elSystem::frameTime * speedX, static_cast<float>(tw));
    e.tiledY = effects::WrapDown(e.tiledY + elSystem::frameTime * speedY, static_cast<float>(th));
}

void DrawWaveScroll(int x, int y, int amplitude, int divisor, float speed, float scrollSpeed,
                    int object, int left, int top, int right, int bottom) {
    LineEffectState& e = draw.lineEffects;
    const int64_t h = int64_t{bottom} - top;
    if (h > 0) {
        const int64_t phase = TruncBounded(e.waveScrollPhase);
        const int64_t scroll = TruncBounded(e.waveScrollOffset);
        // Row r is drawn at y + r.
        const RowRange visible = effects::VisibleRows(int64_t{y} + top, h);
        for (int64_t k = visible.first; k < visible.end; ++k) {
            const int64_t r = top + k;
            int64_t w = r + scroll;
            if (w >= bottom) w -= h;
            DrawRow(x + WaveShift(amplitude, WaveAngle(r, divisor, phase)), int64_t{y} + r, object,
                    left, w, right);
        }
    }
    e.waveScrollPhase = effects::AdvanceDegrees(e.waveScrollPhase, elSystem::frameTime * speed);
    if (h > 0)
        e.waveScrollOffset = effects::WrapUp(e.waveScrollOffset - elSystem::frameTime * scrollSpeed,
                                             static_cast<float>(h));
}

void DrawWaveBand(int y1, int y2, int amplitude, int divisor, float speed, float scrollSpeed,
                  int object, int left, int top, int right, int bottom) {
    LineEffectState& e = draw.lineEffects;
    const int64_t h = int64_t{bottom} - top, tw = int64_t{right} - left;
    if (h > 0 && tw > 0) {
        const int64_t phase = TruncBounded(e.waveBandPhase);
        const int64_t scroll = TruncBounded(e.waveBandOffset);
        const RowRange visible = effects::VisibleRows(y1, std::max<int64_t>(int64_t{y2} - y1, 0));
        for (int64_t i = visible.first; i < visible.end; ++i) {
            int64_t s = i % h + scroll;
            if (s > h - 1) s -= h;
            const int64_t shift = WaveShift(amplitude, WaveAngle(i, divisor, phase)) - amplitude;
            for (int64_t k = 0; k <= draw.screenWidth / tw + 1; ++k)
                DrawRow(tw * k + shift, int64_t{y1} + i, object, left, top + s, right);
        }
    }
    e.waveBandPhase = effects::AdvanceDegrees(e.waveBandPhase, elSystem::frameTime * speed);
    if (h > 0)
        e.waveBandOffset = effects::WrapUp(e.waveBandOffset - elSystem::frameTime * scrollSpeed,
                                           static_cast<float>(h));
}

void DrawRowRepeat(int x, int y, int step, int object, int left, int top, int right, int bottom) {
    // A step below 1 would never leave its first row: nothing is drawn.
    if (step < 1) return;
    const int64_t rows = std::max<int64_t>(int64_t{bottom} - top, 0);
    const int64_t blocks = (rows + step - 1) / step;
    // Destination row y + d shows source row top + (d / step) × step; the last block may reach
    // past the rectangle's height.
    const RowRange visible = effects::VisibleRows(y, blocks * step);
    for (int64_t d = visible.first; d < visible.end; ++d)
        DrawRow(x, int64_t{y} + d, object, left, top + d / step * step, right);
}

void DrawScanlines(int x, int y, int step, int object, int left, int top, int right, int bottom) {
    if (step > 0) {
        // Rows top + step, top + 2 step, … : the first row is left out.
        const int64_t rows = std::max<int64_t>(int64_t{bottom} - top, 0);
        const RowRange visible = effects::VisibleRows(y, rows);
        int64_t d = std::max<int64_t>(step, (visible.first + step - 1) / step * step);
        for (; d < visible.end; d += step) DrawRow(x, int64_t{y} + d, object, left, top + d, right);
    } else if (step < 0) {
        // Random gaps of 1 … -step rows, counted over the rows that exist on the object.
        const int64_t gap = -int64_t{step};
        const RowRange rows = effects::ObjectRows(object, top, bottom);
        for (int64_t r = rows.first + std::rand() % gap + 1; r < rows.end;
             r += std::rand() % gap + 1)
            DrawRow(x, int64_t{y} + (r - top), object, left, r, right);
    }
}

void DrawJitter(int x, int y, int amplitude, int object, int left, int top, int right, int bottom) {
    if (amplitude <= 0) {
        DrawObject(x, y, object, left, top, right, bottom);
        return;
    }
    const int64_t span = 2 * int64_t{amplitude};
    const RowRange rows = effects::ObjectRows(object, top, bottom);
    for (int64_t r = rows.first; r < rows.end; ++r)
        DrawRow(int64_t{x} + std::rand() % span - amplitude, int64_t{y} + (r - top), object, left,
                r, right);
}

void DrawRoll(int x, int y, int forward, float speed, int object, int left, int top, int right,
              int bottom) {
    LineEffectState& e = draw.lineEffects;
    const int64_t h = int64_t{bottom} - top;
    if (h == 1) {
        // One row makes no drum (its period h - 1 would be 0): it is drawn as it is.
        DrawObjectOpaque(x, y, object, left, top, right, bottom);
    } else if (h > 1) {
        // Source row top + k covers the destination rows from the previous row's end + 1 to its
        // own end e(k), so each row can be drawn on its own.
        const int64_t half = h / 2;
        const float phase = e.rollPhase;
        auto end = [&](int64_t k) {
            if (k < 0) return int64_t{-1};
            const double turn = static_cast<double>(phase + static_cast<float>(k)) *
                                effects::kTwoPi / static_cast<double>(h - 1);
            return TruncBounded(static_cast<double>(half) +
                                std::cos(turn) * static_cast<double>(half));
        };
        const effects::RowRange rows = effects::ObjectRows(object, top, bottom);
        const RowRange visible = effects::VisibleRows(y, h + 1);
        for (int64_t r = rows.first; r < rows.end; ++r) {
            const int64_t k = r - top;
            const int64_t from = std::max(end(k - 1) + 1, visible.first);
            const int64_t to = std::min(end(k), visible.end - 1);
            for (int64_t d = from; d <= to; ++d)
                DrawObjectOpaque(x, Saturate(int64_t{y} + d), object, left, Saturate(r), right,
                                 Saturate(r + 1));
        }
    }
    const float step = elSystem::frameTime * speed;
    const float rolled = forward ? e.rollPhase + step : e.rollPhase - step;
    e.rollPhase = h > 0 ? effects::WrapUp(rolled, static_cast<float>(h)) : rolled;
}

}  // namespace elDraw
