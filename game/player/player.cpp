// The princess.
#include "game/player/player.h"

#include <cmath>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/facing.h"
#include "game/common/geometry.h"
#include "game/common/moves.h"
#include "game/map/walls.h"
#include "game/player/following.h"
#include "game/state/game_state.h"

using elSystem::frameTime;

namespace {

struct SwingRow {
    float sweetX, sweetY;
    float box1X, box1Y;
    int ex1, ey1;
    bool twoBoxes;
    float box2X, box2Y;
    int ex2, ey2;
};

constexpr SwingRow swingGeometry[8] = {
    {-36, 0, -36, 12, 12, 36, false, 0, 0, 0, 0},          // down
    {0, 36, 12, 36, 36, 12, false, 0, 0, 0, 0},            // right
    {36, 0, 36, -12, 12, 36, false, 0, 0, 0, 0},           // up
    {0, -36, -12, -36, 36, 12, false, 0, 0, 0, 0},         // left
    {-36, 36, -36, 24, 12, 24, true, -12, 36, 12, 12},     // down-right
    {36, 36, 36, 24, 12, 24, true, 12, 36, 12, 12},        // up-right
    {-36, -36, -24, -36, 24, 12, true, -36, -12, 12, 12},  // down-left
    {36, -36, 24, -36, 24, 12, true, 36, -12, 12, 12},     // up-left
};

// The feet: a 48 x 24 box from (24, 48) to (72, 72) of the sprite.
Blocked FeetFlags() {
    const int x0 = elSystem::ToPixel(game.player.x + cameraX - kPlayAreaX);
    const int y0 = elSystem::ToPixel(game.player.y + cameraY - kPlayAreaY);
    return feetBlocked(x0 + 24, y0 + 48);
}

void Move(const Blocked& b, float c, float s, float speed) {
    if ((c > 0 && !b.right) || (c < 0 && !b.left)) game.player.x += c * frameTime * speed;
    if ((s > 0 && !b.down) || (s < 0 && !b.up)) game.player.y += s * frameTime * speed;
}

// While the input is locked the keys are not read; a press or a release already taken moves on
// to held or up, so that a swing or a call is made at most once during the lock.
void HoldLockedKey(KeyState& k) {
    if (k == 1) k = 3;
    if (k == 2) k = 0;
}

void ReadKeys() {
    if (game.player.inputLocked == 0) {
        elSystem::GetKey(os::VK_UP, &game.player.keyUp);
        elSystem::GetKey(os::VK_DOWN, &game.player.keyDown);
        elSystem::GetKey(os::VK_LEFT, &game.player.keyLeft);
        elSystem::GetKey(os::VK_RIGHT, &game.player.keyRight);
        elSystem::GetKey('V', &game.player.keyV);
        elSystem::GetKey('C', &game.player.keyC);
    } else {
        for (KeyState* k : {&game.player.keyUp, &game.player.keyDown, &game.player.keyLeft,
                            &game.player.keyRight, &game.player.keyV, &game.player.keyC})
            HoldLockedKey(*k);
    }
    elSystem::GetKey('B', &game.runKey);
}

void StepTwoCellIdle() {
    game.player.animTimer += frameTime;
    if (game.player.animTimer > 0.3) {
        game.player.animTimer = 0;
        game.player.animFrame = game.player.animFrame == 0 ? 1 : 0;
    }
}

void NormalBranch(const Blocked& b) {
    Player& p = game.player;
    if (p.keyV == 1) callDamenzu();
    if (p.keyC == 1 && p.swinging == 0) {
        p.swinging = 1;
        p.animTimer = 0;
        p.animFrame = 0;
    }
    if (!p.swinging) {
        p.keyCode = (p.keyRight == 3 ? 10 : 0) + (p.keyLeft == 3 ? 1000 : 0) +
                    (p.keyUp == 3 ? 1 : 0) + (p.keyDown == 3 ? 100 : 0);
        if (const MoveCode* m = findMoveCode(p.keyCode)) {
            p.moveAngle = m->degrees;
            p.direction = m->direction;
        } else {
            p.moveAngle = kNoMove;
        }
        if (p.keyCode != 0 && p.moveAngle < kNoMove && p.inputLocked == 0) {
            const float a = p.moveAngle * kPi / 180;
            const float c = std::cos(a), s = std::sin(a);
            Move(b, c, s, 100);
            if (game.runKey == 3) Move(b, c, s, 200);
        }
    }
    auto changed = [](KeyState k) { return k == 1 || k == 2; };
    if (changed(p.keyUp) || changed(p.keyDown) || changed(p.keyLeft) || changed(p.keyRight)) {
        p.animFrame = 0;
        p.animStep = 1;
    }
    if (p.swinging) {
        p.cell = p.animFrame + 6;
        p.animTimer += frameTime;
        if (p.animTimer > 0.2) {
            p.animTimer = 0;
            p.animFrame += 1;
        }
        if (p.animFrame >= 3) {
            p.swinging = 0;
            p.animFrame = 0;
        }
    } else if (p.keyUp == 0 && p.keyDown == 0 && p.keyLeft == 0 && p.keyRight == 0) {
        StepTwoCellIdle();
        p.cell = p.animFrame;
    } else {
        p.animTimer += frameTime;
        if (p.animTimer > 0.3) {
            p.animTimer = 0;
            p.animFrame += p.animStep;
            if (p.animFrame >= 3 || p.animFrame <= 0) p.animStep = -p.animStep;
        }
        p.cell = walkCells[p.animFrame < 0 ? 0 : p.animFrame > 3 ? 3 : p.animFrame];
    }
    if (p.invulTimer > 0) {
        p.invulTimer -= frameTime;
        p.blink = static_cast<int32_t>(p.invulTimer * 10) % 2;
    } else {
        p.blink = 0;
        p.invulnerable = 0;
    }
}

void RecoilBranch(const Blocked& b) {
    Player& p = game.player;
    p.animTimer += frameTime;
    if (p.animTimer > 0.5) {
        p.control = 1;
        p.animTimer = 0;
    }
    p.cell = 11;
    const float r = p.recoilAngle;
    p.direction = rowFor(facingOf(r), kDownRightUpLeftRows, p.direction);
    if (-8 < p.x && p.x < 712 && -10 < p.y && p.y < 514) {
        const float a = r + kPi;
        Move(b, std::cos(a), std::sin(a), 100);
    }
}

void DefeatedBranch() {
    Player& p = game.player;
    p.deathTimer += frameTime;
    if (p.deathTimer < 1) {
        StepTwoCellIdle();
        p.cell = p.animFrame;
        p.direction = 8;
    } else if (p.deathTimer < 11) {
        p.animTimer += frameTime;
        if (p.animTimer > 0.3) {
            p.animTimer = 0;
            p.animFrame += 1;
            if (p.animFrame > 3) p.animFrame -= 2;
        }
        p.cell = p.animFrame + 2;
    } else {
        elDraw::Print(400, 350, "GAME_OVER");
    }
}

}  // namespace

void placePlayer(float worldX, float worldY) {
    game.player.x = worldX - cameraX;
    game.player.y = worldY - cameraY;
    game.player.animFrame = 0;
    game.player.direction = 0;
    game.player.animStep = 1;
    game.player.animTimer = 0;
    game.player.deathTimer = 0;
    game.player.control = 1;
}

void updatePlayer() {
    ReadKeys();
    const Blocked blocked = FeetFlags();
    if (game.player.control == 1 && game.player.hp > 0)
        NormalBranch(blocked);
    else if (game.player.hp < 1)
        DefeatedBranch();
    else
        RecoilBranch(blocked);
    if (game.player.blink == 0 || game.player.control == 0) {
        const int c = game.player.cell, d = game.player.direction;
        elDraw::DrawObject(elSystem::ToPixel(game.player.x), elSystem::ToPixel(game.player.y),
                           game.pictures.princessObject, c * 96, d * 96, c * 96 + 96, d * 96 + 96);
    }
}

SwingHit swingHitTest(int x, int y, int w, int h, int boxW, int boxH) {
    SwingHit hit{0, game.player.direction};
    if (game.player.swinging != 1 || game.player.animFrame != 2) return hit;
    if (game.player.direction < 0 || game.player.direction > 7) return hit;
    const SwingRow& g = swingGeometry[game.player.direction];
    const float tx = static_cast<float>(x + w / 2), ty = static_cast<float>(y + h / 2);
    const float cx = game.player.x + kPrincessCentre, cy = game.player.y + kPrincessCentre;
    const float sx = tx - (cx + g.sweetX), sy = ty - (cy + g.sweetY);
    if (std::sqrt(sx * sx + sy * sy) < h / 2 + 4) {
        hit.result = 2;
        return hit;
    }
    auto inBox = [&](float bx, float by, int ex, int ey) {
        return std::fabs(tx - (cx + bx)) < boxW / 2 + ex &&
               std::fabs(ty - (cy + by)) < boxH / 2 + ey;
    };
    if (inBox(g.box1X, g.box1Y, g.ex1, g.ey1) ||
        (g.twoBoxes && inBox(g.box2X, g.box2Y, g.ex2, g.ey2)))
        hit.result = 1;
    return hit;
}

void hitPlayer(float angle) {
    if (game.player.invulnerable != 0) return;
    game.player.invulnerable = 1;
    game.player.recoilAngle = angle;
    game.player.invulTimer = 1.0f;
    game.player.control = 0;
    game.player.hp -= 1;
}
