// Healing items: the drop of a defeated enemy, their drawing and their pick-up by the princess.
#include "game/player/items.h"

#include <cmath>
#include <cstdlib>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/state/game_state.h"

// Row 0 always drops a small heal, rows 1 and 2 only in their first five columns.
// clang-format off
const int32_t dropTable[10][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, -1, -1, -1, -1, -1},
    {1, 1, 1, 1, 1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};
// clang-format on

void dropItem(double x, double y) {
    const int row = std::rand() % 10;
    const int column = std::rand() % 10;
    const int32_t kind = dropTable[row][column];
    if (kind == -1) return;
    // With every record in use the drop is lost.
    for (Item& item : game.items)
        if (placeItem(item, x, y, kind) == 1) return;
}

int placeItem(Item& item, double x, double y, int kind) {
    if (item.active) return 0;
    item.x = x;
    item.y = y;
    item.kind = kind;
    item.active = 1;
    return 1;
}

void updateItems() {
    for (Item& item : game.items) {
        if (!item.active) continue;
        drawItem(item);
        pickUpItem(item);
    }
}

void drawItem(Item& item) {
    elDraw::DrawObject(elSystem::ToPixel(item.x - cameraX), elSystem::ToPixel(item.y - cameraY),
                       game.pictures.itemObject, item.kind * 48, 0, item.kind * 48 + 48, 48);
}

void pickUpItem(Item& item) {
    const float dx =
        static_cast<float>((game.player.x + kPrincessCentre) - (item.x - cameraX + kEnemyCentre));
    const float dy =
        static_cast<float>((game.player.y + kPrincessCentre) - (item.y - cameraY + kEnemyCentre));
    if (std::sqrt(dx * dx + dy * dy) >= 72) return;
    item.active = 0;
    if (item.kind == 0) game.player.hp += 3;
    if (item.kind == 1) game.player.hp += 5;
}
