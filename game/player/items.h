// Healing items that defeated enemies sometimes leave, and their pick-up.
#pragma once
#include <cstdint>

struct Item {
    uint32_t active;
    double x, y;   // world position of the top-left corner
    int32_t kind;  // 0 small heal (+3), 1 large heal (+5)
};

constexpr int kItemCount = 100;
extern Item items[kItemCount];
extern const int32_t dropTable[10][10];
extern int32_t itemObject;

void dropItem(double x, double y);
int placeItem(Item& item, double x, double y, int kind);
void updateItems();
void drawItem(Item& item);
void pickUpItem(Item& item);
