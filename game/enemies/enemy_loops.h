// The four enemy tables' per-frame loops, with the visibility test and the hit by a flying
// damenzu, and each kind's contact test that blocks a damenzu's step.
#pragma once
#include <cstdint>

void updateArchers();
void updateSentries();
void updateBrawlers();
void updateProwlers();

// Whether damenzu k at screen position (x, y) touches a live enemy of the kind: 1 or 0.
int32_t brawlerContact(float x, float y, int32_t k);
int32_t archerContact(float x, float y, int32_t k);
int32_t prowlerContact(float x, float y, int32_t k);
int32_t sentryContact(float x, float y, int32_t k);

// Puts the four contact tests into the contact tables.
void registerEnemyContacts();
