// The 3 x 3 rooms: camera, the nine pre-rendered room pictures, the tile attribute lookup and the
// room change that slides the camera and the player to the next room.
#pragma once
#include <cstdint>

#include "game/common/fields.h"
#include "game/common/pictures.h"

// The room grid, the camera and the room change.
struct RoomState {
    int32_t roomCol, roomRow;
    float cameraX, cameraY;
    float cameraVX, cameraVY;
    int32_t shiftState;  // 0 none, 1 right, 2 left, 3 up, 4 down
    float shiftX, shiftY;
    float shiftSpeed;
    float playerShiftVX, playerShiftVY;
};

template <class Visit>
void fields(RoomState& r, Visit&& v) {
    v("roomCol", r.roomCol);
    v("roomRow", r.roomRow);
    v("cameraX", r.cameraX);
    v("cameraY", r.cameraY);
    v("cameraVX", r.cameraVX);
    v("cameraVY", r.cameraVY);
    v("shiftState", r.shiftState);
    v("shiftX", r.shiftX);
    v("shiftY", r.shiftY);
    v(untraced("shiftSpeed"), r.shiftSpeed);
    v(untraced("playerShiftVX"), r.playerShiftVX);
    v(untraced("playerShiftVY"), r.playerShiftVY);
}

extern RoomState roomState;
inline int32_t& roomCol = roomState.roomCol;
inline int32_t& roomRow = roomState.roomRow;
inline float& cameraX = roomState.cameraX;
inline float& cameraY = roomState.cameraY;
inline float& cameraVX = roomState.cameraVX;
inline float& cameraVY = roomState.cameraVY;
inline int32_t& shiftState = roomState.shiftState;
inline float& shiftX = roomState.shiftX;
inline float& shiftY = roomState.shiftY;
inline float& shiftSpeed = roomState.shiftSpeed;
inline float& playerShiftVX = roomState.playerShiftVX;
inline float& playerShiftVY = roomState.playerShiftVY;

// The attribute under integer world pixel (wx, wy); outside the map every cell counts as blocked,
// so nothing walks off the world.
int32_t attributeAt(int wx, int wy);

void updateRooms();
void drawRooms();
void renderRooms();
void arrangeDamenzuSlots(int direction);  // 0 up, 1 down, 2 right, 3 left
