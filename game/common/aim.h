// The aiming rule: the angle (radians, 0 right, pi/2 down) of a difference vector, with a zero
// horizontal difference taken as 1e-8 and pi added when the difference points left. The rule is
// worked at three precisions in the game; each name says which.
#pragma once

// Float difference and quotient, arc tangent in double precision rounded to float: enemies, the
// dragon's head.
float aimAngle(float dx, float dy);
// The same rule all in single precision: the damenzu's steering.
float aimAngleSingle(float dx, float dy);
// Double difference and quotient, the arc tangent rounded to float: the shots.
float aimAngleDouble(double dx, double dy);
// The guarded arc tangent alone (float quotient, double arc tangent, rounded to float), for the
// dragon's dive, which adds pi by the sign of the angle instead.
float guardedArcTangent(float dx, float dy);
