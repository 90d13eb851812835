// The first frame's map loader: the world tables, the actors placed from the marker map, and the
// pre-rendered rooms.
#pragma once

// Reads the map files and places the actors once; later calls do nothing.
void loadMap();
