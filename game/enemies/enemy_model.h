// What the four enemy kinds share: their states, the per-frame loops with the visibility test,
// the hit by a flying damenzu, the two-second death, the contact test that blocks the damenzu, the
// shock field of damenzu 2, and the aiming and facing rules.
#pragma once
#include <cstdint>

#include "game/common/aim.h"
#include "game/common/fields.h"
#include "game/common/pictures.h"

enum EnemyState : int32_t {
    Inactive = 0,
    Active = 1,
    Chasing = 2,
    Shocked = 3,
    Dying = 99,
};

constexpr int kEnemyCount = 100;

// The picture row (0 down, 1 left, 2 right, 3 up) for a heading in radians, by the facing rule.
int32_t faceRowFor(float heading);

// The timers of the shock field, in the order the three kinds it holds keep them.
template <class Enemy, class Visit>
void shockFields(Enemy& e, Visit&& v) {
    v("shockTimer", e.shockTimer);
    v("shockDuration", e.shockDuration);
    v("shockDiameter", e.shockDiameter);
    v("shockX", e.shockX);
    v("shockY", e.shockY);
}

void updateArchers();
void updateSentries();
void updateBrawlers();
void updateProwlers();

// Steps the kinds' own step operations share: the two-second death blink with its drop, and one
// frame of the shock field of damenzu 2 (a brawler also draws the field's picture).
struct Walker;
struct Archer;
struct Sentry;
void stepDying(Walker& w, int32_t picture);
void stepDying(Archer& a);
void stepDying(Sentry& s);
void runShockField(Walker& w, bool drawField);
void runShockField(Archer& a);
void runShockField(Sentry& s);
// Draws cell (column, row) of a 48 x 48 sheet at the enemy's world position.
void drawEnemyCell(float x, float y, int32_t picture, int32_t column, int32_t row);

int32_t brawlerContact(float x, float y, int32_t k);
int32_t archerContact(float x, float y, int32_t k);
int32_t prowlerContact(float x, float y, int32_t k);
int32_t sentryContact(float x, float y, int32_t k);
