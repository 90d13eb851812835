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

// The row a sheet gives each way, `rows` = {right, down, left, up}; `keep` when the heading faces
// nowhere. The princess's and the damenzu's sheets run down, right, up, left; an enemy's down,
// left, right, up.
constexpr int32_t rowFor(Facing f, const int32_t (&rows)[4], int32_t keep) {
    return f == Facing::None ? keep : rows[static_cast<int32_t>(f) - 1];
}
constexpr int32_t kDownRightUpLeftRows[4] = {1, 0, 3, 2};
constexpr int32_t kDownLeftRightUpRows[4] = {2, 0, 1, 3};
