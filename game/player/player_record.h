// The princess's record and its field list.
#pragma once
#include <cstdint>

#include "engine/system/el_system.h"
#include "game/common/fields.h"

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

template <class Visit>
void fields(Player& p, Visit&& v) {
    v("hp", p.hp);
    v("x", p.x);
    v("y", p.y);
    v("moveAngle", p.moveAngle);
    v("keyCode", p.keyCode);
    v("swinging", p.swinging);
    v("inputLocked", p.inputLocked);
    v("animFrame", p.animFrame);
    v("direction", p.direction);
    v("animTimer", p.animTimer);
    v("animStep", p.animStep);
    v("cell", p.cell);
    v("control", p.control);
    v("recoilAngle", p.recoilAngle);
    v("invulnerable", p.invulnerable);
    v("invulTimer", p.invulTimer);
    v("blink", p.blink);
    v("deathTimer", p.deathTimer);
    v("keyUp", p.keyUp);
    v("keyDown", p.keyDown);
    v("keyRight", p.keyRight);
    v("keyLeft", p.keyLeft);
    v("keyV", p.keyV);
    v("keyC", p.keyC);
}
