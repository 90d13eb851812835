// The stage file and the tile and attribute maps: the start room, the tile numbers and the tile
// attributes, read once on the first frame.
#pragma once

#include "game/map/world_tables.h"

// Reads the stage file once and puts the camera on the start room.
void loadStage();
// Reads the tile map and the attribute map into the world tables.
void readMapTables();
