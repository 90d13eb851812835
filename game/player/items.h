// Healing items that defeated enemies sometimes leave, and their pick-up.
#pragma once
#include <cstdint>

#include "game/common/fields.h"
#include "game/common/pictures.h"

struct Item {
    uint32_t active;
    double x, y;   // world position of the top-left corner
    int32_t kind;  // 0 small heal (+3), 1 large heal (+5)
};

template <class Visit>
void fields(Item& it, Visit&& v) {
    v("active", it.active);
    v("x", it.x);
    v("y", it.y);
    v("kind", it.kind);
}

constexpr int kItemCount = 100;
extern Item items[kItemCount];
extern const int32_t dropTable[10][10];

void dropItem(double x, double y);
int placeItem(Item& item, double x, double y, int kind);
void updateItems();
void drawItem(Item& item);
void pickUpItem(Item& item);
