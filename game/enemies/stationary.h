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

// The stationary kinds keep their shake between the field's on/off flag and its timers.
template <class Visit>
void fields(Archer& a, Visit&& v) {
    v("x", a.x);
    v("y", a.y);
    v("state", a.state);
    v("heading", a.heading);
    v("alert", a.alert);
    v("animFrame", a.animFrame);
    v("faceRow", a.faceRow);
    v("dx", a.dx);
    v("dy", a.dy);
    v("distance", a.distance);
    v("animTimer", a.animTimer);
    v("shotTimer", a.shotTimer);
    v("shotKind", a.shotKind);
    v("shocked", a.shocked);
    v("shakeStep", a.shakeStep);
    v("shakeTimer", a.shakeTimer);
    shockFields(a, v);
}

template <class Visit>
void fields(Sentry& s, Visit&& v) {
    v("x", s.x);
    v("y", s.y);
    v("state", s.state);
    v("animFrame", s.animFrame);
    v("faceRow", s.faceRow);
    v("animTimer", s.animTimer);
    v("dx", s.dx);
    v("dy", s.dy);
    v("distance", s.distance);
    v("shocked", s.shocked);
    v("shakeStep", s.shakeStep);
    v("shakeTimer", s.shakeTimer);
    shockFields(s, v);
}

extern Archer archers[kEnemyCount];
extern Sentry sentries[kEnemyCount];
extern const int32_t shakeOffsets[2];

void spawnArcher(int32_t index, float x, float y);
void spawnSentry(int32_t index, float x, float y);
void stepArcher(Archer& a);
void senseArcher(Archer& a);
void stepSentry(Sentry& s);
