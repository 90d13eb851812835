// The three damenzu: the companions that follow the princess, fly when her swing hits them, defeat
// the enemies they meet and ride along at a room change.
#pragma once
#include <cstdint>

#include "game/player/damenzu_record.h"

void placeDamenzu(int k, float worldX, float worldY);
void updateDamenzu();
void stepDamenzu(int k);
bool damenzuHitTest(int k, int w, int h, float x, float y, uint8_t boxMode, uint8_t stopMode);
// A brawler's blow touching damenzu k with the attack's angle.
void hurtDamenzu(int k, float angle);
// Puts the three damenzu's hit tests into the contact tables.
void registerDamenzuHitTests();
