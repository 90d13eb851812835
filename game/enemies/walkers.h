// Brawlers and prowlers: they wander, notice the princess or a damenzu within 150 px, chase and
// strike. Only a brawler's blow hurts.
#pragma once
#include <cstdint>

#include "game/enemies/enemy_model.h"
#include "game/enemies/enemy_records.h"

extern const int32_t walkerColumns[8];
extern const int32_t wanderTable[100];
extern const float recoilAngles[4];

// One wandering direction: the sides it needs free and what a step in it sets (its heading is
// the movement code's).
struct WanderStep {
    bool needsUp, needsDown, needsLeft, needsRight;
    int32_t moveCode;
    int32_t faceRow;
    const char* text;  // the brawler's diagnostic
};
extern const WanderStep wanderSteps[9];  // by direction code; 0 (and any blocked step) stands still

// Where a brawler's blow lands, by faceRow, and the effect picture drawn there.
struct BlowBox {
    int32_t offsetX, offsetY, width, height;
    int32_t effect;  // index into blowEffectObjects
};
extern const BlowBox blowBoxes[4];

void spawnBrawler(int32_t index, float x, float y);
void spawnProwler(int32_t index, float x, float y);
void stepWalker(Walker& w);
void senseWalker(Walker& w);
void blowCheck(Walker& w);
