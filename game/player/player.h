// The princess: keys, walking and running, the swing that launches the damenzu, recoil after a
// hit, and the defeat.
#pragma once
#include <cstdint>

#include "game/player/player_record.h"

struct SwingHit {
    int result;  // 0 none, 1 hit, 2 sweet-spot hit
    int direction;
};

void placePlayer(float worldX, float worldY);
void updatePlayer();
SwingHit swingHitTest(int x, int y, int w, int h, int boxW, int boxH);
// A blow from a source in the direction `angle` (radians, from the player towards it).
void hitPlayer(float angle);
