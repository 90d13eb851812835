// The princess: keys, walking and running, the swing that launches the damenzu, recoil after a
// hit, and the defeat.
#pragma once
#include <cstdint>

#include "engine/system/el_system.h"

struct Player {
    int32_t hp;
    float x, y;       // screen position of the 96 x 96 sprite's top-left corner
    float moveAngle;  // degrees; 400 none
    int32_t keyCode;
    uint8_t swinging;
    int32_t inputLocked;
    int32_t animFrame;
    int32_t direction;  // 0 down, 1 right, 2 up, 3 left, 4 down-right, 5 up-right, 6 down-left, 7
                        // up-left, 8 defeat
    float animTimer;
    int32_t animStep;
    int32_t cell;
    int32_t control;  // 1 normal, 0 recoiling
    float recoilAngle;
    uint8_t invulnerable;
    float invulTimer;
    int32_t blink;
    float deathTimer;
    KeyState keyUp, keyDown, keyRight, keyLeft, keyV, keyC;
};

extern Player player;
extern KeyState runKey;
extern int32_t princessObject;

struct SwingHit {
    int result;  // 0 none, 1 hit, 2 sweet-spot hit
    int direction;
};

void placePlayer(float worldX, float worldY);
void updatePlayer();
SwingHit swingHitTest(int x, int y, int w, int h, int boxW, int boxH);
// A blow from a source in the direction `angle` (radians, from the player towards it).
void hitPlayer(float angle);
