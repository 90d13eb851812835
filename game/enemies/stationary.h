// Archers and sentries stand where the map put them; an archer turns to the princess and shoots
// an arrow every 2.5 s while she is within 273 px.
#pragma once
#include <cstdint>

#include "game/enemies/enemy_model.h"
#include "game/enemies/enemy_records.h"

void spawnArcher(int32_t index, float x, float y);
void spawnSentry(int32_t index, float x, float y);
void stepArcher(Archer& a);
void senseArcher(Archer& a);
void stepSentry(Sentry& s);
