// The three damenzu: the companions that follow the princess, fly when her swing hits them, defeat
// the enemies they meet and ride along at a room change.
#pragma once
#include <cstdint>

enum DamenzuState : int32_t {
    Absent = 0,
    Following = 1,
    Resting = 2,
    Waiting = 3,
    Flying = 4,
    Landed = 5,
    Gathering = 6,
    Carried = 7,
    Returning = 8,
};

struct Damenzu {
    float x, y;  // screen position of the 56 x 56 sprite's top-left corner
    float vx, vy;
    float heading;
    int32_t cellColumn, cellRow;
    float animTimer;
    int32_t animFrame;
    int32_t facing;  // 0 down, 1 right, 2 up, 3 left
    int32_t flightFrame;
    int32_t hurtStep;
    float landedTimer;
    int32_t effectOffsetX, effectOffsetY;
    float awayTimer;
    int32_t slotOffsetX, slotOffsetY;
    int32_t flightDirection;
    int32_t launchDirection;
    int32_t swingResult;
    float flightDistance;
    int32_t hitOffsetX, hitOffsetY;
    uint8_t touchingEnemy;
    float homingSpeedX, homingSpeedY;
    uint8_t sweetHit;
    float hurtAngle;
    uint8_t hurt;
    float hurtTimer;
    int32_t blink;
    float departTimer;
    int32_t departAngle;
};

extern int32_t damenzuSlot[3];
extern int32_t damenzuState[3];
extern Damenzu damenzu[3];
extern int32_t damenzuObject[3];
extern int32_t damenzuEffectObject;
// Seconds each damenzu has spent flying onto the princess in the current room change; past
// kGatheringLimit it counts as arrived, so a room change never waits without end.
extern float gatheringTime[3];
constexpr float kGatheringLimit = 2.0f;

struct SlotOffset {
    int32_t x, y;
};
extern const SlotOffset slotOffsets[4];

using DamenzuHitTest = bool (*)(int w, int h, float x, float y, uint8_t boxMode, uint8_t stopMode);
extern const DamenzuHitTest damenzuHitTests[3];

void placeDamenzu(int k, float worldX, float worldY);
void updateDamenzu();
void stepDamenzu(int k);
bool damenzuHitTest(int k, int w, int h, float x, float y, uint8_t boxMode, uint8_t stopMode);
// A brawler's blow touching damenzu k with the attack's angle.
void hurtDamenzu(int k, float angle);
