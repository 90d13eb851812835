// Following, resting and the V call: distances between the princess's centre and a damenzu's.
#include "game/player/following.h"

#include <cmath>

#include "engine/system/el_system.h"
#include "game/state/game_state.h"

const SlotOffset slotOffsets[4] = {{0, -72}, {72, 0}, {0, 72}, {-72, 0}};

namespace {

float DistanceBetween(float x0, float y0, float x1, float y1) {
    const float dx = x0 - x1;
    const float dy = y0 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float DistanceToPrincess(const Damenzu& d) {
    return DistanceBetween(game.player.x + 48, game.player.y + 48, d.x + 28, d.y + 28);
}

}  // namespace

void updateFollowing(int k) {
    if (k < 0 || k > 2) return;
    const int32_t state = game.damenzuState[k];
    if (state != Following && state != Resting && state != Waiting) return;
    Damenzu& d = game.damenzu[k];
    const float distance = DistanceToPrincess(d);
    if (distance < 76) {
        game.damenzuState[k] = Resting;
        d.awayTimer = 0;
    } else if (distance > 76 && d.awayTimer > 0.5f && state == Resting) {
        game.damenzuSlot[k] = chooseSlot(k);
        game.damenzuState[k] = Following;
    } else {
        d.awayTimer += elSystem::frameTime;
    }
}

void callDamenzu() {
    for (int k = 0; k < 3; ++k) {
        const int32_t state = game.damenzuState[k];
        if ((state == Following || state == Waiting) && DistanceToPrincess(game.damenzu[k]) < 174) {
            game.damenzuState[k] = Following;
            game.damenzuSlot[k] = chooseSlot(k);
        }
    }
}

int chooseSlot(int k) {
    if (k < 0 || k > 2) return 0;
    bool excluded[4] = {};
    for (int other = 0; other < 3; ++other) {
        if (other == k || game.damenzuState[other] == Absent) continue;
        const int slot = game.damenzuSlot[other];
        if (slot >= 0 && slot < 4) excluded[slot] = true;
    }
    const Damenzu& d = game.damenzu[k];
    float best = 800;
    int result = 0;
    for (int s = 0; s < 4; ++s) {
        const float distance =
            DistanceBetween(game.player.x + 48 + slotOffsets[s].x,
                            game.player.y + 48 + slotOffsets[s].y, d.x + 28, d.y + 28);
        if (!excluded[s] && distance < best) {
            best = distance;
            result = s;
        }
    }
    return result;
}
