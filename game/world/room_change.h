// The room change that slides the camera and the player to the next room, once all three damenzu
// ride on her.
#pragma once

#include "game/rooms/room_state.h"

// The first frame's map loader, the room change and the rooms drawn at the camera.
void updateRooms();
void arrangeDamenzuSlots(int direction);  // 0 up, 1 down, 2 right, 3 left
