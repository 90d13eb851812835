// Archers and sentries: idle animation, the archer's sight and shot cycle, drawing, the shake of a
// shock field and the death.
#include "game/enemies/stationary.h"

#include <cmath>

#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/enemies/shots.h"
#include "game/state/game_state.h"

namespace {

// One step of the shot cycle every 0.5 s: the arrow leaves on reaching column 4, and the cycle
// ends on the step after it.
void ShotCycle(Archer& a) {
    a.dx = (game.player.x + 24) - (a.x - cameraX + 12);
    a.dy = (game.player.y + 24) - (a.y - cameraY + 12);
    a.heading = aimAngle(a.dx, a.dy);
    a.faceRow = faceRowFor(a.heading);
    a.shotTimer += elSystem::frameTime;
    if (a.shotTimer <= 0.5f) return;
    a.shotTimer = 0;
    ++a.animFrame;
    if (a.animFrame == 4)
        fireShot(a.x - cameraX + kEnemyCentre, a.y - cameraY + kEnemyCentre, a.shotKind, 0, 0);
    if (a.animFrame > 4) {
        a.animFrame = 0;
        a.alert = 0;
    }
}

// Two idle pictures, each shown for `step` seconds.
template <class Enemy>
void Idle(Enemy& e, float step) {
    e.animTimer += elSystem::frameTime;
    if (e.animTimer <= step) return;
    e.animTimer = 0;
    if (++e.animFrame > 1) e.animFrame = 0;
}

}  // namespace

// Markers beyond the table's 100 records are ignored: the table never grows.
void spawnArcher(int32_t index, float x, float y) {
    if (index < 0 || index >= kEnemyCount) return;
    Archer& a = game.archers[index];
    a.alert = a.animFrame = a.faceRow = 0;
    a.heading = a.dx = a.dy = a.distance = a.animTimer = a.shotTimer = 0;
    a.shotKind = kArrowShot;
    a.x = x;
    a.y = y;
    a.state = Active;
}

void spawnSentry(int32_t index, float x, float y) {
    if (index < 0 || index >= kEnemyCount) return;
    Sentry& s = game.sentries[index];
    s.animFrame = s.faceRow = 0;
    s.animTimer = 0;
    s.x = x;
    s.y = y;
    s.state = Active;
}

void stepArcher(Archer& a) {
    if (a.state == Active) {
        if (a.alert == 1)
            ShotCycle(a);
        else
            Idle(a, 0.5f);
    }
    if (a.state != Dying)
        drawEnemyCell(a.x, a.y, game.pictures.archerObject, a.animFrame, a.faceRow);
    runShockField(a);
    if (a.state == Dying) stepDying(a);
}

void senseArcher(Archer& a) {
    if (a.state == Inactive || a.state == Shocked || a.state == Dying) return;
    a.dx = (a.x - cameraX + kEnemyCentre) - (game.player.x + kPrincessCentre);
    a.dy = (a.y - cameraY + kEnemyCentre) - (game.player.y + kPrincessCentre);
    a.distance = static_cast<float>(std::sqrt(static_cast<double>(a.dx * a.dx + a.dy * a.dy)));
    if (a.distance < 273) {
        a.alert = 1;
        a.animTimer = 0;
    }
}

void stepSentry(Sentry& s) {
    if (s.state == Active) Idle(s, 1.0f);
    if (s.state != Dying)
        drawEnemyCell(s.x, s.y, game.pictures.sentryObject, s.animFrame, s.faceRow);
    runShockField(s);
    if (s.state == Dying) stepDying(s);
}
