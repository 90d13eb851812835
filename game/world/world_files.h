// The stage file and the three map files: the start room, tile numbers, tile attributes and the
// actor markers, read once on the first frame.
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
extern WorldTables worldTables;
inline int32_t (&stageData)[4] = worldTables.stageData;
inline int32_t (&tileMap)[kMapRows][kMapColumns] = worldTables.tileMap;
inline int32_t (&attrMap)[kMapRows][kMapColumns] = worldTables.attrMap;
inline int32_t& stageLoaded = worldTables.stageLoaded;
inline int32_t& mapLoaded = worldTables.mapLoaded;

void loadStage();
void loadMap();
