// Where the damenzu and the enemy kinds meet without including each other: each side registers
// its tests here at start-up, and the other side asks through the tables. Nothing is allocated:
// the tables have a fixed place for every test.
#pragma once
#include <cstdint>

// Whether a flying damenzu hits a w x h box at screen position (x, y): boxMode 0 measures a
// circle, 1 the box; stopMode 1 lands every damenzu that hits, 0 all but damenzu 0.
using DamenzuHitTest = bool (*)(int w, int h, float x, float y, uint8_t boxMode, uint8_t stopMode);
// Whether damenzu k at screen position (x, y) touches a live enemy of one kind: 1 or 0.
using EnemyContact = int32_t (*)(float x, float y, int32_t k);

// The enemy kinds in the order the damenzu loop asks them.
enum EnemyKind : int { BrawlerKind, ArcherKind, ProwlerKind, SentryKind, kEnemyKinds };

struct ContactTables {
    DamenzuHitTest damenzuHitTests[3];  // by damenzu
    EnemyContact enemyContacts[kEnemyKinds];
};
extern ContactTables contacts;
