// The dragon in the boss room: its entrance, the sweeps and fireballs, its hit points and the
// arena it keeps the princess and the damenzu in.
#pragma once
#include <cstdint>

struct Dragon {
    int32_t hp;
    int32_t phase;  // 0 entrance, 1 sweep, 2 fireball, 3 slow fireball
    int32_t step;
    int32_t wingSequence;
    int32_t fireCount;
    int32_t sweepSide;
    float sweepSpeed;
    float targetX, targetY;
    float headX, headY;
    float bodyX, bodyY;
    float bodyVx, bodyVy;
    float headVx, headVy;
    int32_t aim;
    int32_t wingStep;
    int32_t headColumn;
    int32_t headRow;
    float wingTimer;
    float phaseTimer;
    float hurtTime;
    int32_t guarded;
    float blinkTimer;
    int32_t hurt;
    int32_t blink;
};

extern Dragon dragon;
extern int32_t dragonStarted;
extern char dragonBodyPath[];
extern const int32_t wingSequences[4][5];
extern const int32_t sweepTargets[3];
extern const float diveOffsets[3];
extern int32_t dragonBodyObject, dragonHeadObject, dragonShadowObject, roarObject;

void updateDragon();
void startDragon();
void stepDragon();
