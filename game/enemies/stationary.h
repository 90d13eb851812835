// Archers and sentries stand where the map put them; an archer turns to the princess and shoots
// an arrow every 2.5 s while she is within 273 px.
#pragma once
#include <cstdint>

#include "game/enemies/enemy_model.h"

struct Archer {
    float x, y;
    int32_t state;
    float heading;
    int32_t alert;
    int32_t animFrame;
    int32_t faceRow;
    float dx, dy, distance;
    float animTimer;
    float shotTimer;
    int32_t shotKind;
    int32_t shocked;
    int32_t shakeStep;
    float shakeTimer;
    float shockTimer, shockDuration, shockDiameter, shockX, shockY;
};

struct Sentry {
    float x, y;
    int32_t state;
    int32_t animFrame;
    int32_t faceRow;
    float animTimer;
    float dx, dy, distance;
    int32_t shocked;
    int32_t shakeStep;
    float shakeTimer;
    float shockTimer, shockDuration, shockDiameter, shockX, shockY;
};

extern Archer archers[kEnemyCount];
extern Sentry sentries[kEnemyCount];
extern int32_t archerObject, sentryObject;
extern const int32_t shakeOffsets[2];

void spawnArcher(int32_t index, float x, float y);
void spawnSentry(int32_t index, float x, float y);
void stepArcher(Archer& a);
void senseArcher(Archer& a);
void stepSentry(Sentry& s);
