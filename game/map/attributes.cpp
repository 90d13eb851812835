// The tile attribute lookup.
#include "game/map/attributes.h"

#include "game/common/geometry.h"
#include "game/state/game_state.h"

int32_t attributeAt(int wx, int wy) {
    const int column = wx / kCellSize, row = wy / kCellSize;
    if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) return 1;
    return attrMap[row][column];
}
