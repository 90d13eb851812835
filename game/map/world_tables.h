// The world's tables: the start room, the tile numbers and the tile attributes of the whole
// 288 x 216-cell map, as the stage and map files fill them on the first frame.
#pragma once
#include <cstdint>

constexpr int kMapColumns = 288;
constexpr int kMapRows = 216;

// The tables the loaders fill, and their done flags.
struct WorldTables {
    int32_t stageData[4];
    int32_t tileMap[kMapRows][kMapColumns];
    int32_t attrMap[kMapRows][kMapColumns];
    int32_t stageLoaded, mapLoaded;
};
