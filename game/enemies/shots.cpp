// The pool of enemy shots: arrows aimed at the princess, fireballs aimed at a point; they fly in a
// straight line until they leave the screen area, hitting nothing.
#include "game/enemies/shots.h"

#include <cmath>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/aim.h"
#include "game/common/geometry.h"
#include "game/state/game_state.h"

namespace {

// The arrow sheet's cell for a flight angle: 0 up, 1 right, 2 down, 3 left.
int ArrowCell(int32_t angle) {
    if (angle >= 46 && angle <= 135) return 2;
    if (angle >= 136 && angle <= 225) return 3;
    if (angle >= 226 || angle <= -45) return 0;
    return 1;
}

}  // namespace

void fireShot(double x, double y, int32_t kind, double targetX, double targetY) {
    double dx, dy;
    int32_t size;
    if (kind == kArrowShot) {
        dx = (static_cast<double>(game.player.x) + 43) - x;
        dy = (static_cast<double>(game.player.y) + 43) - y;
        size = 12;
    } else if (kind == kFireballShot) {
        dx = (targetX + 43) - static_cast<float>(x + 28);
        dy = (targetY + 43) - static_cast<float>(y + 28);
        size = 56;
    } else {
        return;
    }
    const float a = aimAngleDouble(dx, dy);
    const auto angle = static_cast<int32_t>(57.29579143313326 * a);
    for (Shot& shot : game.shots)
        if (shot.active == 0) {
            initShot(shot, x, y, angle, size, kind);
            return;
        }
}

int initShot(Shot& shot, double x, double y, int32_t angle, int32_t size, int32_t kind) {
    if (shot.active != 0) return 0;
    // Only arrows and fireballs have a speed and a picture: another kind would never leave.
    if (kind != kArrowShot && kind != kFireballShot) return 0;
    const float speed = kind == kArrowShot ? 100.0f : 300.0f;
    // The angle turns into radians in double precision, with pi written as 3.141592.
    const double radians = angle * kPiDouble / 180;
    shot.angle = angle;
    shot.vx = static_cast<float>(std::cos(radians)) * speed;
    shot.vy = static_cast<float>(std::sin(radians)) * speed;
    shot.x = static_cast<float>(x);
    shot.y = static_cast<float>(y);
    shot.size = size;
    shot.kind = kind;
    shot.active = 1;
    return 1;
}

void updateShots() {
    for (Shot& shot : game.shots)
        if (shot.active != 0) moveShot(shot);
}

void moveShot(Shot& shot) {
    shot.x += elSystem::frameTime * shot.vx;
    shot.y += elSystem::frameTime * shot.vy;
    if (shot.y > 640 || shot.y < -40 || shot.x > 840 || shot.x < -40) shot.active = 0;
    const int x = elSystem::ToPixel(shot.x), y = elSystem::ToPixel(shot.y);
    const int s = shot.size;
    if (shot.kind == kArrowShot) {
        const int d = ArrowCell(shot.angle);
        elDraw::DrawObject(x, y, game.pictures.arrowObject, s * d, 0, s * d + s, s);
    } else if (shot.kind == kFireballShot) {
        elDraw::DrawObject(x, y, game.pictures.fireballObject, 0, 0, s, s);
    }
}
