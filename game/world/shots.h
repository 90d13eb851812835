// The enemies' projectiles: one pool of arrows and fireballs that fly until they leave the screen.
#pragma once
#include <cstdint>

constexpr int32_t kArrowShot = 401;
constexpr int32_t kFireballShot = 901;
constexpr int kShotCount = 1000;

struct Shot {
    int32_t active;
    int32_t angle;  // whole degrees, 0 right, 90 down
    float vx, vy;
    float x, y;  // screen position of the picture's top-left corner
    int32_t kind;
    int32_t size;
};

extern Shot shots[kShotCount];
extern int32_t arrowObject, fireballObject;

void fireShot(double x, double y, int32_t kind, double targetX, double targetY);
int initShot(Shot& shot, double x, double y, int32_t angle, int32_t size, int32_t kind);
void updateShots();
void moveShot(Shot& shot);
