// The three damenzu: contact with enemies, the per-frame step with its states, flight and hits.
#include "game/player/damenzu.h"

#include <cmath>
#include <cstdlib>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/aim.h"
#include "game/common/facing.h"
#include "game/common/geometry.h"
#include "game/map/walls.h"
#include "game/player/following.h"
#include "game/player/player.h"
#include "game/state/contacts.h"
#include "game/state/game_state.h"

namespace {

template <int K>
bool HitTestOf(int w, int h, float x, float y, uint8_t boxMode, uint8_t stopMode) {
    return damenzuHitTest(K, w, h, x, y, boxMode, stopMode);
}

using elSystem::frameTime;

struct Launch {
    int32_t flightDirection, facing, effectOffsetX, effectOffsetY, hitOffsetX, hitOffsetY;
};

// By the princess's direction at the hit: the flight follows her facing.
constexpr Launch launchTable[8] = {
    {2, 0, -28, 0, 0, 52},       // down
    {0, 1, 0, -28, 52, 0},       // right
    {6, 2, -28, -56, 0, -52},    // up
    {4, 3, -56, -28, -52, 0},    // left
    {1, 1, 0, 0, 52, 52},        // down-right
    {7, 1, 0, -56, 52, -52},     // up-right
    {3, 3, -56, 0, -52, 52},     // down-left
    {5, 3, -56, -56, -52, -52},  // up-left
};

// The feet outline the lower part of the sprite, from (8, 32) to (56, 56).
Blocked BlockedSides(const Damenzu& d) {
    const int x0 = elSystem::ToPixel(d.x + cameraX - kPlayAreaX);
    const int y0 = elSystem::ToPixel(d.y + cameraY - kPlayAreaY);
    return feetBlocked(x0 + 8, y0 + 32);
}

bool MovesIntoWall(const Damenzu& d, const Blocked& b) {
    return (d.vx > 0 && b.right) || (d.vx < 0 && b.left) || (d.vy > 0 && b.down) ||
           (d.vy < 0 && b.up);
}

// The sprite row for a heading: down when it faces nowhere.
int32_t FacingFor(float h) {
    return rowFor(facingOf(h), kDownRightUpLeftRows, 0);
}

// Two-cell animations step 0 -> 1 -> 0; any other count left by a walk goes back to 0.
int32_t NextOfTwo(int32_t step) {
    return step == 0 ? 1 : 0;
}

void StepTwoCells(Damenzu& d, int32_t& step) {
    d.animTimer += frameTime;
    if (d.animTimer > 0.3f) {
        d.animTimer = 0;
        step = NextOfTwo(step);
    }
}

void WalkAnimation(Damenzu& d, float stepTime) {
    d.animTimer += frameTime;
    if (d.animTimer > stepTime) {
        d.animTimer = 0;
        d.animFrame += 1;
        if (d.animFrame == 4) d.animFrame = 0;
    }
    // Never an index outside the four walk cells, whatever the count was set to.
    if (d.animFrame < 0 || d.animFrame > 3) d.animFrame = 0;
    d.cellColumn = walkCells[d.animFrame];
    d.cellRow = d.facing;
}

struct Difference {
    float dx, dy;
};

Difference Steer(Damenzu& d, float targetX, float targetY, float speedX, float speedY) {
    const float dx = targetX - (d.x + kDamenzuCentre);
    const float dy = targetY - (d.y + kDamenzuCentre);
    d.heading = aimAngleSingle(dx, dy);
    d.vx = std::cos(d.heading) * speedX;
    d.vy = std::sin(d.heading) * speedY;
    d.facing = FacingFor(d.heading);
    return {dx, dy};
}

// Towards its slot beside the princess at 80 px/s; without a slot, towards her centre.
Difference WalkToSlot(int k) {
    Damenzu& d = game.damenzu[k];
    const int slot = game.damenzuSlot[k];
    const SlotOffset offset = slot >= 0 && slot < 4 ? slotOffsets[slot] : SlotOffset{0, 0};
    d.slotOffsetX = offset.x;
    d.slotOffsetY = offset.y;
    const Difference diff = Steer(d, game.player.x + kPrincessCentre + d.slotOffsetX,
                                  game.player.y + kPrincessCentre + d.slotOffsetY, 80, 80);
    WalkAnimation(d, 0.3f);
    return diff;
}

void Land(Damenzu& d, int k) {
    game.damenzuState[k] = Landed;
    d.animTimer = 0;
}

void MoveAndKeepOnScreen(Damenzu& d, int k, const Blocked& b) {
    const bool gathering = game.damenzuState[k] == Gathering;
    if (d.touchingEnemy == 0) {
        if ((d.vx > 0 && !b.right) || (d.vx < 0 && !b.left) || gathering) d.x += frameTime * d.vx;
        if ((d.vy > 0 && !b.down) || (d.vy < 0 && !b.up) || gathering) d.y += frameTime * d.vy;
    }
    if (game.damenzuState[k] < Following || game.damenzuState[k] > Landed) return;
    auto hold = [&](float& value, float low, float high) {
        if (value < low)
            value = low;
        else if (value > high)
            value = high;
        else
            return;
        if (game.damenzuState[k] == Flying) game.damenzuState[k] = Landed;
    };
    hold(d.x, -4, 748);
    hold(d.y, -4, 548);
}

void LaunchIfSwung(Damenzu& d, int k) {
    const SwingHit hit = swingHitTest(elSystem::ToPixel(d.x), elSystem::ToPixel(d.y), kDamenzuSize,
                                      kDamenzuSize, 48, 48);
    d.swingResult = hit.result;
    if (hit.result < 1 || hit.direction < 0 || hit.direction > 7) return;
    elDraw::Print(elSystem::ToPixel(d.x), elSystem::ToPixel(d.y) - 10, "あたった！！");
    d.launchDirection = hit.direction;
    d.animFrame = 0;
    d.flightDistance = 0;
    game.damenzuState[k] = Flying;
    if (hit.result == 2) d.sweetHit = 1;
    d.swingResult = 0;
    const Launch& l = launchTable[hit.direction];
    d.flightDirection = l.flightDirection;
    d.facing = l.facing;
    d.effectOffsetX = l.effectOffsetX;
    d.effectOffsetY = l.effectOffsetY;
    d.hitOffsetX = l.hitOffsetX;
    d.hitOffsetY = l.hitOffsetY;
}

void Fly(Damenzu& d, int k, const Blocked& b) {
    const float a = d.flightDirection * 45 * kPi / 180;
    d.vx = std::cos(a) * 200;
    d.vy = std::sin(a) * 200;
    if (d.sweetHit == 1) {
        d.vx *= 1.5f;
        d.vy *= 1.5f;
        d.flightDistance += frameTime * 300;
    } else {
        d.flightDistance += frameTime * 200;
    }
    game.damenzuSlot[k] = -1;
    StepTwoCells(d, d.flightFrame);
    d.cellColumn = d.launchDirection;
    d.cellRow = d.flightFrame + 4;
    if (k == 0)
        elDraw::DrawObject(elSystem::ToPixel(d.x) + kDamenzuCentre + d.effectOffsetX,
                           elSystem::ToPixel(d.y) + kDamenzuCentre + d.effectOffsetY,
                           game.pictures.damenzuEffectObject, d.launchDirection * 56,
                           d.flightFrame * 56, d.launchDirection * 56 + 56,
                           d.flightFrame * 56 + 56);
    if (d.flightDistance >= 300) Land(d, k);
    if (MovesIntoWall(d, b)) Land(d, k);
}

void StepNormal(Damenzu& d, int k) {
    const Blocked b = BlockedSides(d);
    MoveAndKeepOnScreen(d, k, b);
    // A gathering or carried damenzu is not launched: the room change waits for all three to be
    // carried, and one sent flying now would never come back to the princess.
    if (game.damenzuState[k] != Gathering && game.damenzuState[k] != Carried) LaunchIfSwung(d, k);
    if (game.damenzuState[k] != Flying && game.damenzuState[k] != Landed) d.sweetHit = 0;

    if (game.damenzuState[k] == Following) WalkToSlot(k);
    if (game.damenzuState[k] == Resting || game.damenzuState[k] == Waiting) {
        d.vx = d.vy = 0;
        game.damenzuSlot[k] = -1;
        StepTwoCells(d, d.animFrame);
        d.cellColumn = d.animFrame;
        d.cellRow = d.facing;
    }
    if (game.damenzuState[k] == Flying) Fly(d, k, b);
    if (game.damenzuState[k] == Landed) {
        d.vx = d.vy = 0;
        game.damenzuSlot[k] = -1;
        d.landedTimer += frameTime;
        if (d.landedTimer > 1.0f) {
            game.damenzuState[k] = Waiting;
            d.landedTimer = 0;
        }
        d.cellColumn = 8;
        d.cellRow = d.facing;
    }
    if (game.damenzuState[k] == Gathering) {
        const Difference diff =
            Steer(d, game.player.x + kPrincessCentre, game.player.y + kPrincessCentre,
                  d.homingSpeedX, d.homingSpeedY);
        WalkAnimation(d, 0.6f);
        // A fast homing step can jump to and fro over the 16-pixel window round the princess,
        // and her recoil can move her away from a slow one: the time limit ends such a chase.
        game.gatheringTime[k] += frameTime;
        if ((std::fabs(diff.dx) < 8 && std::fabs(diff.dy) < 8) ||
            game.gatheringTime[k] > kGatheringLimit)
            game.damenzuState[k] = Carried;
    }
    if (game.damenzuState[k] == Carried) {
        d.x = game.player.x + 24;
        d.y = game.player.y + 24;
        WalkAnimation(d, 0.6f);
        if (game.player.inputLocked == 0) game.damenzuState[k] = Returning;
    }
    if (game.damenzuState[k] == Returning) {
        const Difference diff = WalkToSlot(k);
        const float distance = std::sqrt(diff.dx * diff.dx + diff.dy * diff.dy);
        if (distance < 2 || d.touchingEnemy == 1 || MovesIntoWall(d, b))
            game.damenzuState[k] = Resting;
    }
    if (d.hurtTimer > 0) {
        d.hurtTimer -= frameTime;
        d.blink = static_cast<int32_t>(d.hurtTimer * 10) % 2;
    } else {
        d.blink = 0;
        d.hurt = 0;
    }
}

// The princess has fallen: a second of fright, then off the screen in a random direction.
void StepDeparting(Damenzu& d, int k) {
    d.departTimer += frameTime;
    if (d.departTimer < 1) {
        StepTwoCells(d, d.animFrame);
        d.cellColumn = d.animFrame + 9;
        d.departAngle = std::rand() % 360;
        return;
    }
    const double a = d.departAngle * kPiDouble / 180;
    d.x += std::cos(a) * frameTime * 400;
    d.y += std::sin(a) * frameTime * 400;
    StepTwoCells(d, d.animFrame);
    d.cellColumn = d.animFrame + 11;
    if (d.x < -60 || d.x > 804 || d.y < -60 || d.y > 604) game.damenzuState[k] = Absent;
}

void StepHurt(Damenzu& d) {
    d.animTimer += frameTime;
    if (d.animTimer > 0.3f) {
        d.hurtStep += 1;
        d.animTimer = 0;
    }
    d.cellColumn = d.hurtStep + 6;
    d.cellRow = FacingFor(d.hurtAngle);
}

}  // namespace

void placeDamenzu(int k, float worldX, float worldY) {
    if (k < 0 || k > 2) return;
    game.damenzu[k].x = worldX - cameraX;
    game.damenzu[k].y = worldY - cameraY;
    game.damenzuSlot[k] = -1;
    game.damenzuState[k] = Waiting;
    game.damenzu[k].hurtStep = 2;
}

void updateDamenzu() {
    for (int k = 0; k < 3; ++k) {
        Damenzu& d = game.damenzu[k];
        if (game.damenzuState[k] == Gathering || game.damenzuState[k] == Carried) {
            for (Damenzu& other : game.damenzu) other.touchingEnemy = 0;
        } else {
            const float x = d.x + frameTime * d.vx;
            const float y = d.y + frameTime * d.vy;
            int32_t touching = 0;
            for (EnemyContact contact : contacts.enemyContacts) touching += contact(x, y, k);
            // Damenzu 0 passes through enemies while it flies.
            d.touchingEnemy = touching >= 1 && !(k == 0 && game.damenzuState[k] == Flying) ? 1 : 0;
        }
        stepDamenzu(k);
        updateFollowing(k);
    }
}

void stepDamenzu(int k) {
    if (k < 0 || k > 2) return;
    Damenzu& d = game.damenzu[k];
    if (game.damenzuState[k] != Gathering) game.gatheringTime[k] = 0;
    if (game.damenzuState[k] == Absent) return;
    if (d.hurtStep == 2 && game.player.hp > 0)
        StepNormal(d, k);
    else if (game.player.hp < 1)
        StepDeparting(d, k);
    else
        StepHurt(d);
    if (d.blink == 0 || d.hurtStep < 2)
        elDraw::DrawObject(elSystem::ToPixel(d.x), elSystem::ToPixel(d.y),
                           game.pictures.damenzuObject[k], d.cellColumn * 56, d.cellRow * 56,
                           d.cellColumn * 56 + 56, d.cellRow * 56 + 56);
    elDraw::Print(100 + 50 * k, 200, "%d=%d", k, game.damenzuState[k]);
}

bool damenzuHitTest(int k, int w, int h, float x, float y, uint8_t boxMode, uint8_t stopMode) {
    if (k < 0 || k > 2) return false;
    Damenzu& d = game.damenzu[k];
    int margin = 24;
    if (k == 0) {
        margin = d.sweetHit == 1 ? 8 : 4;
    } else {
        d.hitOffsetX = 0;
        d.hitOffsetY = 0;
    }
    if (game.damenzuState[k] != Flying) return false;
    const float dx = (w / 2 + x) - (d.x + kDamenzuCentre + d.hitOffsetX);
    const float dy = (h / 2 + y) - (d.y + kDamenzuCentre + d.hitOffsetY);
    bool hit;
    if (boxMode == 0)
        hit = std::sqrt(dx * dx + dy * dy) < w / 2 + margin;
    else
        hit = std::fabs(dx) < w / 2 + margin && std::fabs(dy) < h / 2 + margin;
    if (!hit) return false;
    if (stopMode == 1 || (stopMode == 0 && k != 0)) {
        game.damenzuState[k] = Landed;
        d.landedTimer = 0;
    }
    return true;
}

void hurtDamenzu(int k, float angle) {
    if (k < 0 || k > 2) return;
    Damenzu& d = game.damenzu[k];
    // An absent damenzu is out of play and cannot be touched.
    const int32_t state = game.damenzuState[k];
    if (d.hurt != 0 || state == Flying || state == Gathering || state == Absent) return;
    d.hurt = 1;
    d.hurtAngle = angle;
    d.hurtTimer = 4.0f;
    d.hurtStep = 0;
    game.player.hp -= 1;
}

void registerDamenzuHitTests() {
    contacts.damenzuHitTests[0] = HitTestOf<0>;
    contacts.damenzuHitTests[1] = HitTestOf<1>;
    contacts.damenzuHitTests[2] = HitTestOf<2>;
}
