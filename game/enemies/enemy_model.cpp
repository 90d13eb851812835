// What the four enemy kinds' steps share: the death blink with its drop, the shock field and the
// facing rule.
#include "game/enemies/enemy_model.h"

#include <cmath>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/facing.h"
#include "game/common/geometry.h"
#include "game/player/items.h"
#include "game/state/game_state.h"

namespace {

constexpr int32_t kWalkerDeathColumns[4] = {0, 3, 2, 1};
constexpr int32_t kStandingDeathColumns[4] = {0, 0, 1, 1};

template <class Enemy>
void DieStep(Enemy& e, float& timer, const int32_t (&columns)[4], int32_t picture) {
    if (e.faceRow >= 0 && e.faceRow < 4) {
        e.animFrame = columns[e.faceRow];
        e.faceRow = 4;
    }
    timer += elSystem::frameTime;
    if (timer < 0.5f || (timer > 1.0f && timer < 1.5f))
        drawEnemyCell(e.x, e.y, picture, e.animFrame, 4);
    if (timer > 2.0f) {
        timer = 0;
        e.state = Inactive;
        e.animFrame = 0;
        e.faceRow = 0;
        dropItem(e.x, e.y);
    }
}

bool HeldState(int32_t state) {
    return state == Active || state == Chasing || state == Shocked;
}

void Hold(Walker& w) {
    w.state = Shocked;
    if (w.faceRow >= 0 && w.faceRow <= 2) w.action = Numb;
    if (w.faceRow == 3) w.action = NumbUp;
    w.faceRow = 4;
}

template <class Standing>
void Hold(Standing& s) {
    s.state = Shocked;
    s.faceRow = 4;
    s.shakeTimer += elSystem::frameTime;
    if (s.shakeTimer > 0.5f) {
        s.shakeTimer = 0;
        s.shakeStep = (s.shakeStep + 1) % 2;
        s.x += shakeOffsets[s.shakeStep];
        s.animFrame = s.shakeStep;
    }
}

// One frame of the field: armed again on every frame damenzu 2 lies landed, centred where it lay
// when this enemy's field began, and over once its duration has run.
template <class Enemy>
void ShockStep(Enemy& e, float& dx, float& dy, float& distance, bool drawField) {
    if (game.damenzuState[2] == Landed && e.state != Dying) {
        e.shocked = 1;
        const bool sweet = game.damenzu[2].sweetHit == 1;
        e.shockDuration = sweet ? 6.0f : 4.0f;
        e.shockDiameter = sweet ? 375.0f : 250.0f;
    }
    if (e.shocked != 1) return;
    if (e.shockTimer == 0) {
        e.shockX = game.damenzu[2].x;
        e.shockY = game.damenzu[2].y;
    }
    e.shockTimer += elSystem::frameTime;
    if (e.shockTimer < e.shockDuration) {
        dx = (e.shockX + 24) - (e.x - cameraX + kEnemyCentre);
        dy = (e.shockY + 24) - (e.y - cameraY + kEnemyCentre);
        distance = enemyDistance(dx, dy);
        if (distance < e.shockDiameter / 2 && HeldState(e.state)) Hold(e);
        if (drawField)
            elDraw::DrawObject(elSystem::ToPixel(e.shockX) - 101, elSystem::ToPixel(e.shockY) - 101,
                               game.pictures.shockFieldObject, 0, 0, 250, 250);
        return;
    }
    e.shockTimer = 0;
    e.shocked = 0;
    if (HeldState(e.state)) {
        e.state = Active;
        e.faceRow = 0;
    }
}

}  // namespace

const int32_t shakeOffsets[2] = {+2, -2};

float enemyDistance(float dx, float dy) {
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

int32_t faceRowFor(float heading) {
    return rowFor(facingOf(heading), kDownLeftRightUpRows, 0);
}

void drawEnemyCell(float x, float y, int32_t picture, int32_t column, int32_t row) {
    elDraw::DrawObject(elSystem::ToPixel(x - cameraX), elSystem::ToPixel(y - cameraY), picture,
                       column * kEnemySize, row * kEnemySize, column * kEnemySize + kEnemySize,
                       row * kEnemySize + kEnemySize);
}

void stepDying(Walker& w, int32_t picture) {
    DieStep(w, w.deathTimer, kWalkerDeathColumns, picture);
}
void stepDying(Archer& a) {
    DieStep(a, a.animTimer, kStandingDeathColumns, game.pictures.archerObject);
}
void stepDying(Sentry& s) {
    DieStep(s, s.animTimer, kStandingDeathColumns, game.pictures.sentryObject);
}

void runShockField(Walker& w, bool drawField) {
    ShockStep(w, w.dx[4], w.dy[4], w.distance[4], drawField);
}
void runShockField(Archer& a) {
    ShockStep(a, a.dx, a.dy, a.distance, false);
}
void runShockField(Sentry& s) {
    ShockStep(s, s.dx, s.dy, s.distance, false);
}
