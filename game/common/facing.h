// The facing rule: which of four ways a heading (radians) faces. The bounds are tested in a
// fixed order and a later test wins on a shared bound; a heading that is not a number meets none.
#pragma once
#include <cstdint>

enum class Facing : int32_t { None, Right, Down, Left, Up };

constexpr Facing facingOf(float heading) {
    Facing f = Facing::None;
    if (-1 <= heading && heading <= 0.5f) f = Facing::Right;
    if (0.5f <= heading && heading <= 2) f = Facing::Down;
    if (2 <= heading && heading <= 4) f = Facing::Left;
    if (heading >= 4 || heading <= -1) f = Facing::Up;
    return f;
}

// The row of a sheet laid out down, right, up, left (the princess's first four rows and the
// damenzu's): `keep` when the heading faces nowhere.
constexpr int32_t rowDownRightUpLeft(Facing f, int32_t keep) {
    switch (f) {
        case Facing::Down:
            return 0;
        case Facing::Right:
            return 1;
        case Facing::Up:
            return 2;
        case Facing::Left:
            return 3;
        default:
            return keep;
    }
}

// The row of an enemy's sheet, laid out down, left, right, up: `keep` when it faces nowhere.
constexpr int32_t rowDownLeftRightUp(Facing f, int32_t keep) {
    switch (f) {
        case Facing::Down:
            return 0;
        case Facing::Left:
            return 1;
        case Facing::Right:
            return 2;
        case Facing::Up:
            return 3;
        default:
            return keep;
    }
}
