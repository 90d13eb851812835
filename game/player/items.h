// Healing items that defeated enemies sometimes leave, and their pick-up.
#pragma once
#include <cstdint>

#include "game/player/item_record.h"

extern const int32_t dropTable[10][10];

void dropItem(double x, double y);
int placeItem(Item& item, double x, double y, int kind);
void updateItems();
void drawItem(Item& item);
void pickUpItem(Item& item);
