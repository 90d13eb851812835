// What the four enemy kinds' own steps share: the two-second death, the shock field of
// damenzu 2 with the standing kinds' shake, drawing a sheet cell, and the facing rule.
#pragma once
#include <cstdint>

#include "game/common/aim.h"
#include "game/enemies/enemy_records.h"

// The picture row (0 down, 1 left, 2 right, 3 up) for a heading in radians, by the facing rule.
int32_t faceRowFor(float heading);

// The two-second death blink with its drop, and one frame of the shock field of damenzu 2 (a
// brawler also draws the field's picture).
void stepDying(Walker& w, int32_t picture);
void stepDying(Archer& a);
void stepDying(Sentry& s);
void runShockField(Walker& w, bool drawField);
void runShockField(Archer& a);
void runShockField(Sentry& s);
// The distance of a difference, squared in single precision, its root taken in double.
float enemyDistance(float dx, float dy);
// Draws cell (column, row) of a 48 x 48 sheet at the enemy's world position.
void drawEnemyCell(float x, float y, int32_t picture, int32_t column, int32_t row);

// The x steps of a held archer's or sentry's shake, by shake step.
extern const int32_t shakeOffsets[2];
