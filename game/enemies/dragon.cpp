// The dragon.
#include "game/enemies/dragon.h"

#include <cmath>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/aim.h"
#include "game/common/geometry.h"
#include "game/enemies/shots.h"
#include "game/state/contacts.h"
#include "game/state/game_state.h"

const int32_t wingSequences[4][5] = {
    {92, 92, 92, 92, 92},  // no sequence 0
    {0, 1, 2, 1, 90},
    {3, 3, 4, 4, 91},
    {4, 4, 3, 3, 92},
};
const int32_t sweepTargets[3] = {100, 0, 200};
const float diveOffsets[3] = {150, 210, 270};

using elSystem::frameTime;

namespace {

constexpr int kWingDigit = 23;  // the second '0' before ".bmp"

// A velocity of `speed` px/s along the aiming rule's angle from one point to another.
void AimHead(float fromX, float fromY, float toX, float toY, float speed) {
    const float a = aimAngle(toX - fromX, toY - fromY);
    game.dragon.headVx = speed * static_cast<float>(std::cos(static_cast<double>(a)));
    game.dragon.headVy = speed * static_cast<float>(std::sin(static_cast<double>(a)));
}

void TakeDamage() {
    Dragon& d = game.dragon;
    for (int k = 0; k < 3; ++k) {
        if (contacts.damenzuHitTests[k](150, 50, d.bodyX + 200, 150, 1, 1) && !d.guarded &&
            !d.hurt) {
            d.hp -= 1;
            d.hurt = 1;
            d.hurtTime = 2.0f;
            return;
        }
    }
}

void Blink() {
    Dragon& d = game.dragon;
    if (!d.hurt) return;
    d.blinkTimer += frameTime;
    d.hurtTime -= frameTime;
    if (d.blinkTimer > 0.1) {
        d.blinkTimer = 0;
        d.blink = (d.blink + 1) % 2;
    }
    if (d.hurtTime < 0) {
        d.hurt = 0;
        d.blink = 0;
    }
}

// The princess and the damenzu stay in the lower part of the screen.
void KeepArena() {
    for (int k = 0; k < 3; ++k) {
        if (game.damenzu[k].y < 150 && game.damenzuState[k] == Flying)
            game.damenzuState[k] = Landed;
        if (game.damenzu[k].y < 200 && game.damenzuState[k] != Flying) game.damenzu[k].y = 200;
    }
    if (game.player.y < 200) game.player.y = 200;
}

void ReloadBody(char digit) {
    game.dragonBodyPath[kWingDigit] = digit;
    elDraw::SwapObject(game.dragonBodyPath, game.pictures.dragonBodyObject, 2);
}

void Wings() {
    Dragon& d = game.dragon;
    if (d.wingSequence > 0) {
        d.wingTimer += frameTime;
        if (d.wingTimer >= 0.25) {
            d.wingTimer = 0;
            d.wingStep += 1;
            const int32_t* seq = wingSequences[d.wingSequence];
            if (d.wingStep > 4) d.wingStep = 4;  // every sequence ends in a marker at index 4
            const int32_t entry = seq[d.wingStep];
            if (entry == 90) {
                d.wingStep = 0;
            } else if (entry == 91) {
                d.wingStep -= 1;
            } else if (entry == 92) {
                d.wingStep = 0;
                d.wingSequence = 0;
            }
            ReloadBody(d.wingSequence == 0 ? '0' : static_cast<char>('0' + seq[d.wingStep]));
        }
    } else {
        d.wingStep = 0;
        ReloadBody('0');
    }
}

void Entrance() {
    Dragon& d = game.dragon;
    if (d.step == 0 && d.bodyY > -10) {
        d.bodyY = -10;
        d.headY = -56;
        d.bodyVx = d.bodyVy = d.headVx = d.headVy = 0;
        d.step = 1;
    }
    if (d.step == 1) {
        d.phaseTimer += frameTime;
        if (d.phaseTimer > 2.0) {
            d.headColumn = 0;
            d.bodyY = 0;
            d.headY = -46;
            d.wingSequence = 0;
            d.phaseTimer = 0;
            d.step = 2;
        }
    }
    if (d.step == 2) {
        d.phaseTimer += frameTime;
        if (d.phaseTimer > 1.0) {
            d.headVy = -20;
            if (d.headY < -96) {
                d.phaseTimer = 0;
                d.step = 3;
            }
        }
    }
    if (d.step == 3) {
        d.headVy = 80;
        if (d.headY > -36) {
            d.headY = -36;
            d.headVy = 0;
            d.headColumn = 2;
            d.step = 4;
        }
    }
    if (d.step == 4) {
        d.phaseTimer += frameTime;
        if (d.phaseTimer > 3.0) {
            d.headColumn = 1;
            d.phaseTimer = 0;
            d.step = 5;
        }
    }
    if (d.step == 5) {
        d.headVy = -30;
        if (d.headY < -46) {
            d.headY = -46;
            d.headVy = 0;
            d.step = 0;
            d.phase = 1;
            game.player.inputLocked = 0;
        }
    }
}

void Sweep() {
    Dragon& d = game.dragon;
    if (d.step == 0) {
        d.phaseTimer += frameTime;
        if (d.phaseTimer > 1.0) {
            d.phaseTimer = 0;
            d.step = 1;
        }
    }
    if (d.step == 1) {
        d.guarded = 1;
        d.bodyY = -10;
        d.wingSequence = 1;
        d.step = 2;
        if (d.sweepSide == 0) {
            if (game.player.x + kPrincessCentre <= 399) {
                d.sweepSide = 1;
                d.sweepSpeed = -60;
            } else {
                d.sweepSide = 2;
                d.sweepSpeed = 60;
            }
        } else if (d.sweepSide == 1) {
            d.sweepSpeed = 60;
            d.sweepSide = 0;
        } else if (d.sweepSide == 2) {
            d.sweepSpeed = -60;
            d.sweepSide = 0;
        }
    }
    if (d.step == 2) {
        d.bodyVy = -15;
        if (d.bodyY < -20) {
            d.bodyY = -20;
            d.bodyVy = 0;
            d.step = 3;
        }
    }
    if (d.step == 3) {
        d.bodyVx = d.sweepSpeed;
        const int side = d.sweepSide >= 0 && d.sweepSide <= 2 ? d.sweepSide : 0;
        const float target = static_cast<float>(sweepTargets[side]);
        if (d.bodyX - 1 < target && target < d.bodyX + 1) {
            d.bodyVx = 0;
            d.bodyX = target;
            d.step = 4;
        }
    }
    if (d.step == 4) {
        d.bodyVy = 15;
        if (d.bodyY > -10) {
            d.bodyY = 0;
            d.bodyVy = 0;
            d.wingSequence = 0;
            d.guarded = 0;
            d.step = 5;
        }
    }
    if (d.step == 5) {
        d.phaseTimer += frameTime;
        if (d.phaseTimer > 1.0) {
            d.phaseTimer = 0;
            d.step = 0;
            d.phase = 2;
        }
    }
    d.headX = d.bodyX + 50;
    d.headY = d.bodyY - 46;
}

// Where the head dives to breathe: left, middle or right of the body, by the direction from the
// body's centre down to where the princess stood when the attack began.
void ChooseAimAndDive() {
    Dragon& d = game.dragon;
    const float dx = (d.bodyX + 300) - (d.targetX + kPrincessCentre);
    const float dy = d.bodyY - (d.targetY + kPrincessCentre);
    float a = guardedArcTangent(dx, dy);
    if (a < 0) a = a + kPi;
    d.aim = (0 <= a && a < 1.178097) ? 2 : (1.178097 <= a && a < 1.963495) ? 1 : 0;
    AimHead(d.headX, d.headY, d.bodyX + diveOffsets[d.aim], -36, 300);
}

void Fireball(bool slow) {
    Dragon& d = game.dragon;
    if (d.step == 0) {
        AimHead(d.headX + 90, d.headY, d.bodyX + 300, d.bodyY - 96, 30);
        d.wingSequence = 2;
        d.targetX = game.player.x;
        d.targetY = game.player.y;
        d.step = 1;
    }
    if (d.step == 1 && d.headY < -96) {
        d.headY = -96;
        d.headX = d.bodyX + 300 - 90;
        d.headColumn = 0;
        d.headVx = d.headVy = 0;
        d.step = 2;
    }
    if (d.step == 2) {
        d.phaseTimer += frameTime;
        if (d.phaseTimer > (slow ? 3.0 : 1.0)) {
            ChooseAimAndDive();
            d.phaseTimer = 0;
            d.wingSequence = 3;
            d.step = 3;
        }
    }
    if (d.step == 3 && d.headY > -36) {
        d.headY = -36;
        d.headX = d.bodyX + diveOffsets[d.aim];
        d.headColumn = 2;
        d.headVx = d.headVy = 0;
        d.step = 4;
        fireShot(d.headX + 60, d.headY + 250, kFireballShot, d.targetX, d.targetY);
    }
    if (d.step == 4) {
        d.phaseTimer += frameTime;
        if (d.phaseTimer > 1.0) {
            AimHead(d.headX, d.headY, d.bodyX + 50, -46, 30);
            d.phaseTimer = 0;
            d.step = 5;
        }
    }
    if (d.step == 5 && d.headY < -46) {
        if (!slow) {
            if (d.fireCount >= 2) {
                d.phase = 3;
                d.fireCount = 0;
            } else {
                d.phase = 1;
                d.fireCount += 1;
            }
            d.headX = d.bodyX + 50;
            d.headY = -46;
        } else {
            d.phase = 1;
        }
        d.headColumn = 1;
        d.step = 0;
    }
}

void Draw() {
    const Dragon& d = game.dragon;
    elDraw::DrawObject(elSystem::ToPixel(d.bodyX) + 150, 168, game.pictures.dragonShadowObject, 0,
                       0, 260, 80);
    if (d.blink == 0) {
        elDraw::DrawObject(elSystem::ToPixel(d.bodyX), elSystem::ToPixel(d.bodyY),
                           game.pictures.dragonBodyObject, 0, 0, 600, 250);
        const int column = d.headColumn * 180, row = d.headRow * 250;
        elDraw::DrawObject(elSystem::ToPixel(d.headX), elSystem::ToPixel(d.headY) - 50,
                           game.pictures.dragonHeadObject, column, row, column + 180, row + 250);
    }
    if (d.phase == 0 && d.step == 4)
        elDraw::DrawObject(elSystem::ToPixel(d.headX) + 10, elSystem::ToPixel(d.headY) + 150,
                           game.pictures.roarObject, 0, 0, 160, 80);
    elDraw::Print(200, 290, "ドラゴンのHP=%d", d.hp);
}

}  // namespace

void startDragon() {
    if (game.dragonStarted > 0) return;
    Dragon& d = game.dragon;
    d.hp = 12;
    d.phase = 0;
    d.step = 0;
    d.wingSequence = 1;
    d.headX = 150;
    d.headY = -296;
    d.bodyX = 100;
    d.bodyY = -250;
    d.bodyVx = 0;
    d.bodyVy = 40;
    d.headVx = 0;
    d.headVy = 40;
    d.wingStep = 0;
    d.headColumn = 1;
    d.headRow = 0;
    d.phaseTimer = 0;
    game.player.inputLocked = 1;
    game.dragonStarted += 1;
}

void stepDragon() {
    Dragon& d = game.dragon;
    TakeDamage();
    Blink();
    KeepArena();
    d.bodyX += frameTime * d.bodyVx;
    d.bodyY += frameTime * d.bodyVy;
    d.headX += frameTime * d.headVx;
    d.headY += frameTime * d.headVy;
    Wings();
    d.headRow = d.headX > d.bodyX + 300 ? 1 : 0;
    switch (d.phase) {
        case 0:
            Entrance();
            break;
        case 1:
            Sweep();
            break;
        case 2:
            Fireball(false);
            break;
        case 3:
            Fireball(true);
            break;
        default:
            break;
    }
    Draw();
}

void updateDragon() {
    startDragon();
    stepDragon();
}
