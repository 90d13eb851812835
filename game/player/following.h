// When a damenzu follows the princess, rests beside her or answers her call, and which of the four
// slots around her it walks to.
#pragma once
#include <cstdint>

// Where each of the four slots lies from the princess's centre, by slot number.
struct SlotOffset {
    int32_t x, y;
};
extern const SlotOffset slotOffsets[4];

void updateFollowing(int k);
void callDamenzu();
int chooseSlot(int k);
