// The tile attribute lookup: 0 free, any other value blocked.
#pragma once
#include <cstdint>

// The attribute under integer world pixel (wx, wy); outside the map every cell counts as blocked,
// so nothing walks off the world.
int32_t attributeAt(int wx, int wy);
