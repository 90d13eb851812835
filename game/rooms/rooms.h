// The camera over the 3 x 3 rooms and the nine pre-rendered room pictures.
#pragma once

#include "game/rooms/room_state.h"

// Draws every room's tiles into its picture.
void renderRooms();
// Moves the camera by its speed and draws the nine rooms at it.
void drawRooms();
