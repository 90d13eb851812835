// The damenzu's states, its record with its field list, and how long a room change waits for one.
#pragma once
#include <cstdint>

#include "game/common/fields.h"

enum DamenzuState : int32_t {
    Absent = 0,
    Following = 1,
    Resting = 2,
    Waiting = 3,
    Flying = 4,
    Landed = 5,
    Gathering = 6,
    Carried = 7,
    Returning = 8,
};

struct Damenzu {
    float x, y;  // screen position of the 56 x 56 sprite's top-left corner
    float vx, vy;
    float heading;
    int32_t cellColumn, cellRow;
    float animTimer;
    int32_t animFrame;
    int32_t facing;  // 0 down, 1 right, 2 up, 3 left
    int32_t flightFrame;
    int32_t hurtStep;
    float landedTimer;
    int32_t effectOffsetX, effectOffsetY;
    float awayTimer;
    int32_t slotOffsetX, slotOffsetY;
    int32_t flightDirection;
    int32_t launchDirection;
    int32_t swingResult;
    float flightDistance;
    int32_t hitOffsetX, hitOffsetY;
    uint8_t touchingEnemy;
    float homingSpeedX, homingSpeedY;
    uint8_t sweetHit;
    float hurtAngle;
    uint8_t hurt;
    float hurtTimer;
    int32_t blink;
    float departTimer;
    int32_t departAngle;
};

template <class Visit>
void fields(Damenzu& d, Visit&& v) {
    v("x", d.x);
    v("y", d.y);
    v("vx", d.vx);
    v("vy", d.vy);
    v("heading", d.heading);
    v("cellColumn", d.cellColumn);
    v("cellRow", d.cellRow);
    v("animTimer", d.animTimer);
    v("animFrame", d.animFrame);
    v("facing", d.facing);
    v("flightFrame", d.flightFrame);
    v("hurtStep", d.hurtStep);
    v("landedTimer", d.landedTimer);
    v("effectOffsetX", d.effectOffsetX);
    v("effectOffsetY", d.effectOffsetY);
    v("awayTimer", d.awayTimer);
    v("slotOffsetX", d.slotOffsetX);
    v("slotOffsetY", d.slotOffsetY);
    v("flightDirection", d.flightDirection);
    v("launchDirection", d.launchDirection);
    v("swingResult", d.swingResult);
    v("flightDistance", d.flightDistance);
    v("hitOffsetX", d.hitOffsetX);
    v("hitOffsetY", d.hitOffsetY);
    v("touchingEnemy", d.touchingEnemy);
    v("homingSpeedX", d.homingSpeedX);
    v("homingSpeedY", d.homingSpeedY);
    v("sweetHit", d.sweetHit);
    v("hurtAngle", d.hurtAngle);
    v("hurt", d.hurt);
    v("hurtTimer", d.hurtTimer);
    v("blink", d.blink);
    v("departTimer", d.departTimer);
    v("departAngle", d.departAngle);
}

// Past this many seconds of gathering a damenzu counts as carried, so a room change never waits
// without end.
constexpr float kGatheringLimit = 2.0f;
