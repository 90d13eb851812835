// The aiming rule at its three precisions.
#include "game/common/aim.h"

#include <cmath>

#include "game/common/geometry.h"

float guardedArcTangent(float dx, float dy) {
    if (dx == 0) dx = 1e-8f;
    return static_cast<float>(std::atan(static_cast<double>(dy / dx)));
}

float aimAngle(float dx, float dy) {
    float a = guardedArcTangent(dx, dy);
    if (dx < 0) a += kPi;
    return a;
}

float aimAngleSingle(float dx, float dy) {
    if (dx == 0) dx = 1e-8f;
    float a = std::atan(dy / dx);
    if (dx < 0) a += kPi;
    return a;
}

float aimAngleDouble(double dx, double dy) {
    if (dx == 0) dx = 1e-8f;  // the float 1e-8 (9.99999993922529e-9), also here
    float a = static_cast<float>(std::atan(dy / dx));
    if (dx < 0) a += kPi;
    return a;
}
