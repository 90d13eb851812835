// The enemy tables' per-frame loops and the contact tests.
#include "game/enemies/enemy_loops.h"

#include "game/common/geometry.h"
#include "game/enemies/enemy_model.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/state/contacts.h"
#include "game/state/game_state.h"

namespace {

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
    for (DamenzuHitTest hits : contacts.damenzuHitTests) {
        if (!hits(kEnemySize, kEnemySize, e.x - cameraX, e.y - cameraY, 0, 0)) continue;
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
    if (k < 0 || k > 2 || game.damenzuState[k] == Absent) return 0;
    for (const Enemy& e : table) {
        const float dx = (x + kDamenzuCentre) - (e.x - cameraX + kEnemyCentre);
        const float dy = (y + kDamenzuCentre) - (e.y - cameraY + kEnemyCentre);
        if (enemyDistance(dx, dy) < 39 && e.state != Inactive) return 1;
    }
    return 0;
}

}  // namespace

void updateArchers() {
    UpdateKind(game.archers, [](Archer& a) {
        stepArcher(a);
        senseArcher(a);
    });
}

void updateSentries() {
    UpdateKind(game.sentries, [](Sentry& s) { stepSentry(s); });
}

void updateBrawlers() {
    UpdateKind(game.brawlers, [](Walker& w) {
        stepWalker(w);
        senseWalker(w);
        blowCheck(w);
    });
}

void updateProwlers() {
    UpdateKind(game.prowlers, [](Walker& w) {
        stepWalker(w);
        senseWalker(w);
    });
}

int32_t brawlerContact(float x, float y, int32_t k) {
    return Contact(game.brawlers, x, y, k);
}
int32_t archerContact(float x, float y, int32_t k) {
    return Contact(game.archers, x, y, k);
}
int32_t prowlerContact(float x, float y, int32_t k) {
    return Contact(game.prowlers, x, y, k);
}
int32_t sentryContact(float x, float y, int32_t k) {
    return Contact(game.sentries, x, y, k);
}

void registerEnemyContacts() {
    contacts.enemyContacts[BrawlerKind] = brawlerContact;
    contacts.enemyContacts[ArcherKind] = archerContact;
    contacts.enemyContacts[ProwlerKind] = prowlerContact;
    contacts.enemyContacts[SentryKind] = sentryContact;
}
