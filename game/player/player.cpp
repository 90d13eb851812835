// The princess.
#include "game/player/player.h"

#include <cmath>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/player/following.h"
#include "game/world/rooms.h"

Player player;
KeyState runKey = 0;
int32_t princessObject = 0;

using elSystem::frameTime;

namespace {

constexpr int walkCells[4] = {2, 3, 4, 5};

struct Heading {
    float moveAngle;
    int32_t direction;
};

// keyCode to walking direction and facing; anything else means no movement.
bool HeadingFor(int32_t keyCode, Heading* h) {
    switch (keyCode) {
        case 1:
            *h = {270, 2};
            return true;
        case 10:
            *h = {0, 1};
            return true;
        case 11:
            *h = {315, 5};
            return true;
        case 100:
            *h = {90, 0};
            return true;
        case 110:
            *h = {45, 4};
            return true;
        case 1000:
            *h = {180, 3};
            return true;
        case 1001:
            *h = {225, 7};
            return true;
        case 1100:
            *h = {135, 6};
            return true;
        default:
            return false;
    }
}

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

struct Blocked {
    bool up, down, left, right;
};

// The feet: a 48 x 24 box from (24, 48) to (72, 72) of the sprite, probed along its edges.
Blocked FeetFlags() {
    const int x0 = elSystem::ToPixel(player.x + cameraX - 16);
    const int y0 = elSystem::ToPixel(player.y + cameraY - 12);
    auto any = [&](const int(*probes)[2], int n) {
        for (int i = 0; i < n; ++i)
            if (attributeAt(x0 + probes[i][0], y0 + probes[i][1]) != 0) return true;
        return false;
    };
    static const int up[6][2] = {{28, 48}, {36, 48}, {44, 48}, {52, 48}, {60, 48}, {68, 48}};
    static const int down[6][2] = {{28, 72}, {36, 72}, {44, 72}, {52, 72}, {60, 72}, {68, 72}};
    static const int left[3][2] = {{24, 52}, {24, 60}, {24, 68}};
    static const int right[3][2] = {{72, 52}, {72, 60}, {72, 68}};
    return Blocked{any(up, 6), any(down, 6), any(left, 3), any(right, 3)};
}

void Move(const Blocked& b, float c, float s, float speed) {
    if ((c > 0 && !b.right) || (c < 0 && !b.left)) player.x += c * frameTime * speed;
    if ((s > 0 && !b.down) || (s < 0 && !b.up)) player.y += s * frameTime * speed;
}

// While the input is locked the keys are not read; a press or a release already taken moves on
// to held or up, so that a swing or a call is made at most once during the lock.
void HoldLockedKey(KeyState& k) {
    if (k == 1) k = 3;
    if (k == 2) k = 0;
}

void ReadKeys() {
    if (player.inputLocked == 0) {
        elSystem::GetKey(os::VK_UP, &player.keyUp);
        elSystem::GetKey(os::VK_DOWN, &player.keyDown);
        elSystem::GetKey(os::VK_LEFT, &player.keyLeft);
        elSystem::GetKey(os::VK_RIGHT, &player.keyRight);
        elSystem::GetKey('V', &player.keyV);
        elSystem::GetKey('C', &player.keyC);
    } else {
        for (KeyState* k : {&player.keyUp, &player.keyDown, &player.keyLeft, &player.keyRight,
                            &player.keyV, &player.keyC})
            HoldLockedKey(*k);
    }
    elSystem::GetKey('B', &runKey);
}

void StepTwoCellIdle() {
    player.animTimer += frameTime;
    if (player.animTimer > 0.3) {
        player.animTimer = 0;
        player.animFrame = player.animFrame == 0 ? 1 : 0;
    }
}

void NormalBranch(const Blocked& b) {
    Player& p = player;
    if (p.keyV == 1) callDamenzu();
    if (p.keyC == 1 && p.swinging == 0) {
        p.swinging = 1;
        p.animTimer = 0;
        p.animFrame = 0;
    }
    if (!p.swinging) {
        p.keyCode = (p.keyRight == 3 ? 10 : 0) + (p.keyLeft == 3 ? 1000 : 0) +
                    (p.keyUp == 3 ? 1 : 0) + (p.keyDown == 3 ? 100 : 0);
        Heading h;
        if (HeadingFor(p.keyCode, &h)) {
            p.moveAngle = h.moveAngle;
            p.direction = h.direction;
        } else {
            p.moveAngle = 400;
        }
        if (p.keyCode != 0 && p.moveAngle < 400 && p.inputLocked == 0) {
            const float a = p.moveAngle * 3.141592f / 180;
            const float c = std::cos(a), s = std::sin(a);
            Move(b, c, s, 100);
            if (runKey == 3) Move(b, c, s, 200);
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
    Player& p = player;
    p.animTimer += frameTime;
    if (p.animTimer > 0.5) {
        p.control = 1;
        p.animTimer = 0;
    }
    p.cell = 11;
    const float r = p.recoilAngle;
    if (-1 <= r && r <= 0.5) p.direction = 1;
    if (0.5 <= r && r <= 2) p.direction = 0;
    if (2 <= r && r <= 4) p.direction = 3;
    if (r >= 4 || r <= -1) p.direction = 2;
    if (-8 < p.x && p.x < 712 && -10 < p.y && p.y < 514) {
        const float a = r + 3.141592f;
        Move(b, std::cos(a), std::sin(a), 100);
    }
}

void DefeatedBranch() {
    Player& p = player;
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
    player.x = worldX - cameraX;
    player.y = worldY - cameraY;
    player.animFrame = 0;
    player.direction = 0;
    player.animStep = 1;
    player.animTimer = 0;
    player.deathTimer = 0;
    player.control = 1;
}

void updatePlayer() {
    ReadKeys();
    const Blocked blocked = FeetFlags();
    if (player.control == 1 && player.hp > 0)
        NormalBranch(blocked);
    else if (player.hp < 1)
        DefeatedBranch();
    else
        RecoilBranch(blocked);
    if (player.blink == 0 || player.control == 0) {
        const int c = player.cell, d = player.direction;
        elDraw::DrawObject(elSystem::ToPixel(player.x), elSystem::ToPixel(player.y), princessObject,
                           c * 96, d * 96, c * 96 + 96, d * 96 + 96);
    }
}

SwingHit swingHitTest(int x, int y, int w, int h, int boxW, int boxH) {
    SwingHit hit{0, player.direction};
    if (player.swinging != 1 || player.animFrame != 2) return hit;
    if (player.direction < 0 || player.direction > 7) return hit;
    const SwingRow& g = swingGeometry[player.direction];
    const float tx = static_cast<float>(x + w / 2), ty = static_cast<float>(y + h / 2);
    const float cx = player.x + 48, cy = player.y + 48;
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
    if (player.invulnerable != 0) return;
    player.invulnerable = 1;
    player.recoilAngle = angle;
    player.invulTimer = 1.0f;
    player.control = 0;
    player.hp -= 1;
}
