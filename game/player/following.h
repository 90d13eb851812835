// When a damenzu follows the princess, rests beside her or answers her call, and which of the four
// slots around her it walks to.
#pragma once

void updateFollowing(int k);
void callDamenzu();
int chooseSlot(int k);
