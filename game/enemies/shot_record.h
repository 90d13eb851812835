// The shot's record, its two kinds and its field list; the pool holds kShotCount of them.
#pragma once
#include <cstdint>

#include "game/common/fields.h"

constexpr int32_t kArrowShot = 401;
constexpr int32_t kFireballShot = 901;
constexpr int kShotCount = 1000;

struct Shot {
    int32_t active;
    int32_t angle;  // whole degrees, 0 right, 90 down
    float vx, vy;
    float x, y;  // screen position of the picture's top-left corner
    int32_t kind;
    int32_t size;
};

template <class Visit>
void fields(Shot& s, Visit&& v) {
    v("active", s.active);
    v("angle", s.angle);
    v("vx", s.vx);
    v("vy", s.vy);
    v("x", s.x);
    v("y", s.y);
    v("kind", s.kind);
    v("size", s.size);
}
