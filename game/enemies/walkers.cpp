// Brawlers and prowlers: the wander cycle, the chase, the blow, their sight and the brawler's hits.
#include "game/enemies/walkers.h"

#include <cmath>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/common/moves.h"
#include "game/map/walls.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/state/game_state.h"

const int32_t walkerColumns[8] = {0, 1, 2, 1, 3, 4, 5, 6};

const int32_t wanderTable[100] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5,
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 0, 0, 0, 0,
};

const WanderStep wanderSteps[9] = {
    {false, false, false, false, 0, -1, "静止"}, {false, false, false, true, 10, 2, "右"},
    {false, false, true, false, 1000, 1, "左"},  {true, false, false, false, 1, 3, "上"},
    {false, true, false, false, 100, 0, "下"},   {true, false, false, true, 11, 2, "右上"},
    {false, true, false, true, 110, 2, "右下"},  {true, false, true, false, 1001, 1, "左上"},
    {false, true, true, false, 1100, 1, "左下"},
};

const BlowBox blowBoxes[4] = {
    {0, 24, 48, 32, 0},
    {-8, 0, 32, 48, 1},
    {24, 0, 32, 48, 1},
    {0, -8, 48, 32, 0},
};

const float recoilAngles[4] = {4.712388f, 0.0f, 3.141592f, 1.570796f};

namespace {

bool IsBrawler(const Walker& w) {
    return &w >= game.brawlers && &w < game.brawlers + kEnemyCount;
}

// The feet box starts 16 pixels left of and 12 below the picture's world corner: the walkers
// take the play area's offset off a world position, so their probes sit up and left of them.
Blocked Probe(const Walker& w) {
    const int px = elSystem::ToPixel(w.x - 16), py = elSystem::ToPixel(w.y - 12);
    return feetBlocked(px, py + 24);
}

// Screen position of target t: 0 the player, 1 to 3 damenzu 0 to 2.
void TargetPosition(int t, float& tx, float& ty) {
    tx = t == 0 ? game.player.x : game.damenzu[t - 1].x;
    ty = t == 0 ? game.player.y : game.damenzu[t - 1].y;
}

void Wander(Walker& w, const Blocked& b) {
    w.wanderTimer += elSystem::frameTime;
    if (w.cycleStarted == 0) {
        w.cycleStarted = 1;
        w.wanderRoll = std::rand() % 100;
        w.wanderDirection = wanderTable[w.wanderRoll];
    }
    if (w.wanderTimer >= 2.0f) {
        w.wanderDirection = 0;
        w.vx = w.vy = 0;
    }
    if (w.wanderTimer >= 3.0f) {
        w.wanderTimer = 0;
        w.cycleStarted = 0;
    }
    const WanderStep& s = wanderSteps[w.wanderDirection];
    const bool clear = !(s.needsUp && b.up) && !(s.needsDown && b.down) &&
                       !(s.needsLeft && b.left) && !(s.needsRight && b.right);
    if (clear) w.moveCode = s.moveCode;
    const WanderStep& taken = w.moveCode != 0 ? s : wanderSteps[0];
    const MoveCode* move = findMoveCode(w.moveCode);
    w.heading = move ? move->degrees : kNoMove;
    if (taken.faceRow >= 0) w.faceRow = taken.faceRow;
    if (w.moveCode == 0) return;
    // The wandering step is worked out in double precision.
    const double radians = w.heading * kPiDouble / 180;
    const float stride = elSystem::frameTime * 50;
    w.x = static_cast<float>(w.x + std::cos(radians) * stride);
    w.y = static_cast<float>(w.y + std::sin(radians) * stride);
}

void Chase(Walker& w, const Blocked& b) {
    const float dt = elSystem::frameTime;
    if (w.action != Blow) {
        if ((w.vx > 0 && !b.right) || (w.vx < 0 && !b.left)) w.x += dt * w.vx;
        if ((w.vy > 0 && !b.down) || (w.vy < 0 && !b.up)) w.y += dt * w.vy;
    }
    int t = 0;
    while (t < 4 && w.near[t] != 1) ++t;
    if (t == 4) return;
    if (w.distance[t] >= 24 && w.action != Blow) {
        w.action = Walk;
        float tx, ty;
        TargetPosition(t, tx, ty);
        w.dx[t] = (tx + 24) - (w.x - cameraX + 12);
        w.dy[t] = (ty + 24) - (w.y - cameraY + 12);
        const float angle = aimAngle(w.dx[t], w.dy[t]);
        (t == 0 ? w.heading : w.damenzuHeading[t - 1]) = angle;
        w.vx = 50 * static_cast<float>(std::cos(static_cast<double>(angle)));
        w.vy = 50 * static_cast<float>(std::sin(static_cast<double>(angle)));
        w.faceRow = faceRowFor(angle);
    } else {
        w.action = Blow;
    }
}

void Animate(Walker& w) {
    if (w.state == Active) w.action = w.moveCode != 0 ? Walk : Stand;
    w.animTimer += elSystem::frameTime;
    if (w.animTimer > 0.5f) {
        w.animTimer = 0;
        switch (w.action) {
            case Stand:
                if (++w.animFrame > 1) w.animFrame = 0;
                break;
            case Walk:
                if (++w.animFrame > 4) w.animFrame = 1;
                break;
            case Blow:
                ++w.animFrame;
                if (w.animFrame <= 4) w.animFrame = 5;
                if (w.animFrame > 7) {
                    w.animFrame = 0;
                    w.action = Stand;
                    for (int32_t& n : w.near) n = 0;
                }
                break;
            case Numb:
                w.animFrame += 2;
                if (w.animFrame > 2) w.animFrame = 0;
                break;
            case NumbUp:
                ++w.animFrame;
                if (w.animFrame <= 2 || w.animFrame > 4) w.animFrame = 3;
                break;
        }
    }
    // animFrame stays within 0 … 7 by the steps above.
    drawEnemyCell(w.x, w.y,
                  IsBrawler(w) ? game.pictures.brawlerObject : game.pictures.prowlerObject,
                  walkerColumns[w.animFrame], w.faceRow);
}

void PrintDiagnostics(const Walker& w) {
    if (w.state == Active) {
        const WanderStep& s = w.moveCode != 0 ? wanderSteps[w.wanderDirection] : wanderSteps[0];
        elDraw::Print(0, 0, "%s", s.text);
    }
    if (w.state == Chasing) elDraw::Print(0, 0, "追従");
    elDraw::Print(0, 20, "act=%d", w.action);
}

void ResetWalker(Walker& w, float x, float y) {
    w.moveCode = w.animFrame = w.faceRow = w.action = w.cycleStarted = 0;
    w.wanderRoll = w.wanderDirection = 0;
    w.animTimer = w.deathTimer = w.wanderTimer = 0;
    w.vx = w.vy = 0;
    for (int t = 0; t < 4; ++t) {
        w.near[t] = 0;
        w.distance[t] = 0;
    }
    w.x = x;
    w.y = y;
    w.state = Active;
}

}  // namespace

// Markers beyond the table's 100 records are ignored: the table never grows.
void spawnBrawler(int32_t index, float x, float y) {
    if (index >= 0 && index < kEnemyCount) ResetWalker(game.brawlers[index], x, y);
}

void spawnProwler(int32_t index, float x, float y) {
    if (index >= 0 && index < kEnemyCount) ResetWalker(game.prowlers[index], x, y);
}

void stepWalker(Walker& w) {
    const Blocked b = Probe(w);
    w.moveCode = 0;
    if (w.state == Active)
        Wander(w, b);
    else if (w.state == Chasing)
        Chase(w, b);
    else if (w.state == Dying)
        stepDying(w, IsBrawler(w) ? game.pictures.brawlerObject : game.pictures.prowlerObject);
    // A death that ended just now leaves nothing more to do or draw.
    if (w.state == Inactive) return;
    runShockField(w, IsBrawler(w));
    if (w.state != Dying) Animate(w);
    if (IsBrawler(w)) PrintDiagnostics(w);
}

void senseWalker(Walker& w) {
    if (w.state == Inactive || w.state == Shocked || w.state == Dying) return;
    const float r = IsBrawler(w) ? 24.0f : 48.0f;
    bool found = false;
    for (int t = 0; t < 4 && !found; ++t) {
        float tx, ty;
        TargetPosition(t, tx, ty);
        w.dx[t] = (w.x - cameraX + 24) - (tx + r);
        w.dy[t] = (w.y - cameraY + 24) - (ty + r);
        w.distance[t] = static_cast<float>(
            std::sqrt(static_cast<double>(w.dx[t] * w.dx[t] + w.dy[t] * w.dy[t])));
        w.near[t] = w.distance[t] < 150 ? 1 : 0;
        found = w.near[t] == 1;
    }
    if (found)
        w.state = Chasing;
    else if (!IsBrawler(w))
        w.state = Active;
}

void blowCheck(Walker& w) {
    if (w.action != Blow || (w.animFrame != 6 && w.animFrame != 7)) return;
    // A blow has a box only for the four facings.
    if (w.faceRow < 0 || w.faceRow > 3) return;
    const BlowBox& b = blowBoxes[w.faceRow];
    const float sx = (w.x - cameraX) + b.offsetX - 24;
    const float sy = (w.y - cameraY) + b.offsetY - 24;
    const float angle = recoilAngles[w.faceRow];
    for (int t = 0; t < 4; ++t) {
        float tx, ty;
        TargetPosition(t, tx, ty);
        if (!(std::fabs(sx - tx) < 48 && std::fabs(sy - ty) < 48)) continue;
        elDraw::Print(0, 40, "当たった");
        if (t == 0)
            hitPlayer(angle);
        else
            hurtDamenzu(t - 1, angle);
    }
    elDraw::DrawObject(elSystem::ToPixel(w.x - cameraX) + b.offsetX,
                       elSystem::ToPixel(w.y - cameraY) + b.offsetY,
                       game.pictures.blowEffectObjects[b.effect], 0, 0, b.width, b.height);
}
