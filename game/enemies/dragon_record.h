// The dragon's record and its field list.
#pragma once
#include <cstdint>

#include "game/common/fields.h"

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

template <class Visit>
void fields(Dragon& d, Visit&& v) {
    v("hp", d.hp);
    v("phase", d.phase);
    v("step", d.step);
    v("wingSequence", d.wingSequence);
    v("fireCount", d.fireCount);
    v("sweepSide", d.sweepSide);
    v("sweepSpeed", d.sweepSpeed);
    v("targetX", d.targetX);
    v("targetY", d.targetY);
    v("headX", d.headX);
    v("headY", d.headY);
    v("bodyX", d.bodyX);
    v("bodyY", d.bodyY);
    v("bodyVx", d.bodyVx);
    v("bodyVy", d.bodyVy);
    v("headVx", d.headVx);
    v("headVy", d.headVy);
    v("aim", d.aim);
    v("wingStep", d.wingStep);
    v("headColumn", d.headColumn);
    v("headRow", d.headRow);
    v("wingTimer", d.wingTimer);
    v("phaseTimer", d.phaseTimer);
    v("hurtTime", d.hurtTime);
    v("guarded", d.guarded);
    v("blinkTimer", d.blinkTimer);
    v("hurt", d.hurt);
    v("blink", d.blink);
}
