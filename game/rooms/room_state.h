// The room grid, the camera and the state of a room change.
#pragma once
#include <cstdint>

#include "game/common/fields.h"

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
