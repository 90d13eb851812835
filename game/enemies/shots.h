// The enemies' projectiles: one pool of arrows and fireballs that fly until they leave the screen.
#pragma once
#include <cstdint>

#include "game/enemies/shot_record.h"

void fireShot(double x, double y, int32_t kind, double targetX, double targetY);
int initShot(Shot& shot, double x, double y, int32_t angle, int32_t size, int32_t kind);
void updateShots();
void moveShot(Shot& shot);
