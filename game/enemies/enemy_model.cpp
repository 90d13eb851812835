// What the four enemy kinds share: the per-frame loops, the hit by a flying damenzu, the death
// blink, the contact test, the shock field and the aiming and facing rules.
#include "game/enemies/enemy_model.h"

#include <cmath>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/facing.h"
#include "game/common/geometry.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/player/damenzu.h"
#include "game/player/items.h"
#include "game/world/rooms.h"

namespace {

constexpr int32_t kWalkerDeathColumns[4] = {0, 3, 2, 1};
constexpr int32_t kStandingDeathColumns[4] = {0, 0, 1, 1};

float DistanceOf(float dx, float dy) {
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// The enemy's 48 x 48 box overlaps the 800 x 600 view; a box only touching an edge does not.
template <class Enemy>
bool InView(const Enemy& e) {
    return e.x + kEnemySize - cameraX > 0 && e.x - cameraX < kScreenWidth &&
           e.y + kEnemySize - cameraY > 0 && e.y - cameraY < kScreenHeight;
}

// A flying damenzu that meets the enemy defeats it; the later damenzu are still asked while the
// enemy is already dying, since a call may also stop the damenzu.
template <class Enemy>
void TestDamenzuHits(Enemy& e) {
    for (int k = 0; k < 3; ++k) {
        if (!damenzuHitTests[k](kEnemySize, kEnemySize, e.x - cameraX, e.y - cameraY, 0, 0))
            continue;
        if (e.state == Dying) continue;
        e.state = Dying;
        e.animTimer = 0;
        return;
    }
}

template <class Enemy, class Step>
void UpdateKind(Enemy (&table)[kEnemyCount], Step step) {
    for (Enemy& e : table) {
        if (e.state == Inactive || !InView(e)) continue;
        step(e);
        // A death that ends in this frame leaves the record as if it had been skipped.
        if (e.state == Inactive) continue;
        TestDamenzuHits(e);
    }
}

template <class Enemy>
int32_t Contact(const Enemy (&table)[kEnemyCount], float x, float y, int32_t k) {
    if (k < 0 || k > 2 || damenzuState[k] == Absent) return 0;
    for (const Enemy& e : table) {
        const float dx = (x + kDamenzuCentre) - (e.x - cameraX + kEnemyCentre);
        const float dy = (y + kDamenzuCentre) - (e.y - cameraY + kEnemyCentre);
        if (DistanceOf(dx, dy) < 39 && e.state != Inactive) return 1;
    }
    return 0;
}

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
    if (damenzuState[2] == Landed && e.state != Dying) {
        e.shocked = 1;
        const bool sweet = damenzu[2].sweetHit == 1;
        e.shockDuration = sweet ? 6.0f : 4.0f;
        e.shockDiameter = sweet ? 375.0f : 250.0f;
    }
    if (e.shocked != 1) return;
    if (e.shockTimer == 0) {
        e.shockX = damenzu[2].x;
        e.shockY = damenzu[2].y;
    }
    e.shockTimer += elSystem::frameTime;
    if (e.shockTimer < e.shockDuration) {
        dx = (e.shockX + 24) - (e.x - cameraX + kEnemyCentre);
        dy = (e.shockY + 24) - (e.y - cameraY + kEnemyCentre);
        distance = DistanceOf(dx, dy);
        if (distance < e.shockDiameter / 2 && HeldState(e.state)) Hold(e);
        if (drawField)
            elDraw::DrawObject(elSystem::ToPixel(e.shockX) - 101, elSystem::ToPixel(e.shockY) - 101,
                               shockFieldObject, 0, 0, 250, 250);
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
    DieStep(a, a.animTimer, kStandingDeathColumns, archerObject);
}
void stepDying(Sentry& s) {
    DieStep(s, s.animTimer, kStandingDeathColumns, sentryObject);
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

void updateArchers() {
    UpdateKind(archers, [](Archer& a) {
        stepArcher(a);
        senseArcher(a);
    });
}

void updateSentries() {
    UpdateKind(sentries, [](Sentry& s) { stepSentry(s); });
}

void updateBrawlers() {
    UpdateKind(brawlers, [](Walker& w) {
        stepWalker(w);
        senseWalker(w);
        blowCheck(w);
    });
}

void updateProwlers() {
    UpdateKind(prowlers, [](Walker& w) {
        stepWalker(w);
        senseWalker(w);
    });
}

int32_t brawlerContact(float x, float y, int32_t k) {
    return Contact(brawlers, x, y, k);
}
int32_t archerContact(float x, float y, int32_t k) {
    return Contact(archers, x, y, k);
}
int32_t prowlerContact(float x, float y, int32_t k) {
    return Contact(prowlers, x, y, k);
}
int32_t sentryContact(float x, float y, int32_t k) {
    return Contact(sentries, x, y, k);
}
