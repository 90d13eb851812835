// The 3 x 3 rooms: camera, the nine pre-rendered room pictures, the tile attribute lookup and the
// room change that slides the camera and the player to the next room.
#pragma once
#include <cstdint>

extern int32_t roomCol, roomRow;
extern float cameraX, cameraY;
extern float cameraVX, cameraVY;
extern int32_t roomSurface[3][3];
extern int32_t tileSheetObject;
extern int32_t shiftState;  // 0 none, 1 right, 2 left, 3 up, 4 down
extern float shiftX, shiftY;
extern float shiftSpeed;
extern float playerShiftVX, playerShiftVY;

// The attribute under integer world pixel (wx, wy); outside the map every cell counts as blocked,
// so nothing walks off the world.
int32_t attributeAt(int wx, int wy);

void updateRooms();
void drawRooms();
void renderRooms();
void arrangeDamenzuSlots(int direction);  // 0 up, 1 down, 2 right, 3 left
