// The eight movement codes: the sum of the arrows that make up a step (up 1, right 10, down 100,
// left 1000), with its heading in degrees (0 right, 90 down) and the eight-way direction of the
// princess's sheet (0 down, 1 right, 2 up, 3 left, 4 down-right, 5 up-right, 6 down-left,
// 7 up-left). The princess reads them from her keys, the walking enemies from their wander step.
#pragma once
#include <cstdint>

struct MoveCode {
    int32_t code;
    float degrees;
    int32_t direction;
};

// The heading that means "no movement".
constexpr float kNoMove = 400;

// The entry of `code`; nullptr for none (0) or a contradictory set of arrows.
const MoveCode* findMoveCode(int32_t code);
