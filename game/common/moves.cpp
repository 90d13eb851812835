// The movement code table.
#include "game/common/moves.h"

namespace {

constexpr MoveCode kMoveCodes[8] = {
    {1, 270, 2},     // up
    {10, 0, 1},      // right
    {11, 315, 5},    // up + right
    {100, 90, 0},    // down
    {110, 45, 4},    // down + right
    {1000, 180, 3},  // left
    {1001, 225, 7},  // left + up
    {1100, 135, 6},  // left + down
};

}  // namespace

const MoveCode* findMoveCode(int32_t code) {
    for (const MoveCode& m : kMoveCodes)
        if (m.code == code) return &m;
    return nullptr;
}
