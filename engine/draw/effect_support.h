// Helpers that the line, rotation, map and glow effects share beside the effect frame: bounded
// conversions of their float arithmetic, the rows of a call that can reach a surface, phases kept
// in range, and the pair of locks of the effects that place their own pixels.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/draw/effect_frame.h"

namespace elDraw::effects {

constexpr double kTwoPi = 6.283185307179586;

// Truncation toward zero of a value computed in floating point, held within ±2^40 (NaN gives
// 0): exactly a cast for every value an int holds, and far values stay far without overflowing
// the sums they take part in.
constexpr int64_t kFarLimit = int64_t{1} << 40;
constexpr int64_t TruncBounded(double v) {
    if (!(v == v)) return 0;
    if (v <= -static_cast<double>(kFarLimit)) return -kFarLimit;
    if (v >= static_cast<double>(kFarLimit)) return kFarLimit;
    return static_cast<int64_t>(v);
}

// A position or size held to int's range: beyond it nothing lies on any surface either.
constexpr int Saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Indices [first, end) of a run of rows.
struct RowRange {
    int64_t first = 0, end = 0;
};

// The rows top … bottom − 1 that exist on the object's surface (empty without a surface).
RowRange ObjectRows(int object, int64_t top, int64_t bottom);

// The indices k of 0 … count − 1 whose destination row firstRow + k lies inside both the clip
// rectangle and the back buffer: the only rows a clipped draw can change.
RowRange VisibleRows(int64_t firstRow, int64_t count);

// A phase in degrees after adding `step`: 360 is taken off once it reaches 360. A step of more
// than a turn per call would leave it above 360; it is then brought back below by the remainder.
float AdvanceDegrees(float phase, float step);

// An offset kept in −extent … 0 (below −extent it grows by extent, above 0 it shrinks by extent),
// or in 0 … extent (WrapUp: below 0 it grows, above extent it shrinks). When one such step is
// not enough (a speed of more than the extent per call) the remainder brings it back.
float WrapDown(float offset, float extent);
float WrapUp(float offset, float extent);

// The effects that place pixels by their own arithmetic: lock the object's surface, then the
// target, whole; 0 when either cannot be locked (the first is unlocked again) or when their pixel
// sizes differ; otherwise body(source, target), both unlocked afterwards, and 1.
template <class Body>
int WithLockedPair(os::Surface* target, int object, Body&& body) {
    os::Surface* sourceSurface = ObjectSurface(object);
    LockedSurface source, locked;
    if (!LockSurface(sourceSurface, &source)) return 0;
    if (!LockSurface(target, &locked) || locked.bytesPerPixel != source.bytesPerPixel) {
        if (locked.bits) UnlockSurface(target);
        UnlockSurface(sourceSurface);
        return 0;
    }
    body(static_cast<const LockedSurface&>(source), static_cast<const LockedSurface&>(locked));
    UnlockSurface(sourceSurface);
    UnlockSurface(target);
    return 1;
}

}  // namespace elDraw::effects
