// The stage file and the three map files: the start room, tile numbers, tile attributes and the
// actor markers, read once on the first frame.
#pragma once
#include <cstdint>

constexpr int kMapColumns = 288;
constexpr int kMapRows = 216;

extern int32_t stageData[4];
extern int32_t tileMap[kMapRows][kMapColumns];
extern int32_t attrMap[kMapRows][kMapColumns];
extern int32_t stageLoaded, mapLoaded;  // the loaders' done flags

void loadStage();
void loadMap();
