// The dragon in the boss room: its entrance, the sweeps and fireballs, its hit points and the
// arena it keeps the princess and the damenzu in.
#pragma once
#include <cstdint>

#include "game/enemies/dragon_record.h"

extern const int32_t wingSequences[4][5];
extern const int32_t sweepTargets[3];
extern const float diveOffsets[3];

void updateDragon();
void startDragon();
void stepDragon();
