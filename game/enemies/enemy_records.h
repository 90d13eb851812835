// The enemies' states and records with their field lists: brawlers and prowlers (walkers),
// archers and sentries, 100 of each kind.
#pragma once
#include <cstdint>

#include "game/common/fields.h"

enum EnemyState : int32_t {
    Inactive = 0,
    Active = 1,
    Chasing = 2,
    Shocked = 3,
    Dying = 99,
};

constexpr int kEnemyCount = 100;

// The timers of the shock field, in the order the three kinds it holds keep them.
template <class Enemy, class Visit>
void shockFields(Enemy& e, Visit&& v) {
    v("shockTimer", e.shockTimer);
    v("shockDuration", e.shockDuration);
    v("shockDiameter", e.shockDiameter);
    v("shockX", e.shockX);
    v("shockY", e.shockY);
}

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
