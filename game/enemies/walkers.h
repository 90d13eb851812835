// Brawlers and prowlers: they wander, notice the princess or a damenzu within 150 px, chase and
// strike. Only a brawler's blow hurts.
#pragma once
#include <cstdint>

#include "game/enemies/enemy_model.h"

enum WalkerAction : int32_t {
    Stand = 0,
    Walk = 1,
    Blow = 2,
    Numb = 3,
    NumbUp = 4,
};

struct Walker {
    float x, y;  // world position of the 48 x 48 picture's top-left corner
    int32_t state;
    int32_t moveCode;
    int32_t animFrame;
    int32_t faceRow;
    int32_t action;
    int32_t cycleStarted;
    float animTimer;
    float deathTimer;
    float wanderTimer;
    float vx, vy;
    float heading;
    float damenzuHeading[3];
    float dx[5], dy[5], distance[5];
    int32_t near[4];
    int32_t wanderRoll;
    int32_t wanderDirection;
    int32_t shocked;
    float shockTimer, shockDuration, shockDiameter, shockX, shockY;
};

template <class Visit>
void fields(Walker& w, Visit&& v) {
    v("x", w.x);
    v("y", w.y);
    v("state", w.state);
    v("moveCode", w.moveCode);
    v("animFrame", w.animFrame);
    v("faceRow", w.faceRow);
    v("action", w.action);
    v("cycleStarted", w.cycleStarted);
    v("animTimer", w.animTimer);
    v("deathTimer", w.deathTimer);
    v("wanderTimer", w.wanderTimer);
    v("vx", w.vx);
    v("vy", w.vy);
    v("heading", w.heading);
    v("damenzuHeading", w.damenzuHeading);
    v("dx", w.dx);
    v("dy", w.dy);
    v("distance", w.distance);
    v("near", w.near);
    v("wanderRoll", w.wanderRoll);
    v("wanderDirection", w.wanderDirection);
    v("shocked", w.shocked);
    shockFields(w, v);
}

extern Walker brawlers[kEnemyCount];
extern Walker prowlers[kEnemyCount];
extern const int32_t walkerColumns[8];
extern const int32_t wanderTable[100];
extern const float recoilAngles[4];

// One wandering direction: the sides it needs free and what a step in it sets (its heading is
// the movement code's).
struct WanderStep {
    bool needsUp, needsDown, needsLeft, needsRight;
    int32_t moveCode;
    int32_t faceRow;
    const char* text;  // the brawler's diagnostic
};
extern const WanderStep wanderSteps[9];  // by direction code; 0 (and any blocked step) stands still

// Where a brawler's blow lands, by faceRow, and the effect picture drawn there.
struct BlowBox {
    int32_t offsetX, offsetY, width, height;
    int32_t effect;  // index into blowEffectObjects
};
extern const BlowBox blowBoxes[4];

void spawnBrawler(int32_t index, float x, float y);
void spawnProwler(int32_t index, float x, float y);
void stepWalker(Walker& w);
void senseWalker(Walker& w);
void blowCheck(Walker& w);
