// The room change: when the princess walks off a room, the damenzu gather onto her and the camera
// and she slide together to the next room.
#include "game/world/room_change.h"

#include <cmath>
#include <utility>

#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/rooms/rooms.h"
#include "game/state/game_state.h"
#include "game/world/map_loader.h"

using elSystem::frameTime;

namespace {

void StartRoomChange(int direction) {
    game.player.inputLocked = 1;
    for (int k = 0; k < 3; ++k) {
        game.damenzuState[k] = Gathering;
        // Half a second to her centre on each axis.
        game.damenzu[k].homingSpeedX =
            std::fabs((game.player.x + kPrincessCentre) - (game.damenzu[k].x + kDamenzuCentre)) /
            0.5f;
        game.damenzu[k].homingSpeedY =
            std::fabs((game.player.y + kPrincessCentre) - (game.damenzu[k].y + kDamenzuCentre)) /
            0.5f;
    }
    arrangeDamenzuSlots(direction);
}

bool AllCarried() {
    return game.damenzuState[0] == Carried && game.damenzuState[1] == Carried &&
           game.damenzuState[2] == Carried;
}

}  // namespace

void updateRooms() {
    loadMap();
    if (game.roomState.shiftState == 0) {
        const float x = game.player.x, y = game.player.y;
        if (y < -36 && roomRow != 0) {
            roomRow -= 1;
            game.roomState.shiftState = 3;
            game.roomState.shiftSpeed = 544 - (y + 36);
            StartRoomChange(0);
        } else if (y > 540 && roomRow != 2) {
            roomRow += 1;
            game.roomState.shiftState = 4;
            game.roomState.shiftSpeed = -y;
            StartRoomChange(1);
        } else if (x < -32 && roomCol != 0) {
            roomCol -= 1;
            game.roomState.shiftState = 2;
            game.roomState.shiftSpeed = 736 - (x + 32);
            StartRoomChange(3);
        } else if (x > 736 && roomCol != 2) {
            roomCol += 1;
            game.roomState.shiftState = 1;
            game.roomState.shiftSpeed = -x;
            StartRoomChange(2);
        }
    }
    if (-kRoomWidth < game.roomState.shiftX && game.roomState.shiftX < kRoomWidth &&
        -kRoomHeight < game.roomState.shiftY && game.roomState.shiftY < kRoomHeight) {
        if (AllCarried()) {
            switch (game.roomState.shiftState) {
                case 1:
                    game.roomState.cameraVX = kRoomWidth;  // a room a second
                    game.roomState.playerShiftVX = game.roomState.shiftSpeed;
                    break;
                case 2:
                    game.roomState.cameraVX = -kRoomWidth;
                    game.roomState.playerShiftVX = game.roomState.shiftSpeed;
                    break;
                case 3:
                    game.roomState.cameraVY = -kRoomHeight;
                    game.roomState.playerShiftVY = game.roomState.shiftSpeed;
                    break;
                case 4:
                    game.roomState.cameraVY = kRoomHeight;
                    game.roomState.playerShiftVY = game.roomState.shiftSpeed;
                    break;
                default:
                    break;
            }
        }
        game.roomState.shiftX += frameTime * game.roomState.cameraVX;
        game.roomState.shiftY += frameTime * game.roomState.cameraVY;
        game.player.x += frameTime * game.roomState.playerShiftVX;
        game.player.y += frameTime * game.roomState.playerShiftVY;
    } else {
        game.player.inputLocked = 0;
        game.roomState.shiftX = game.roomState.shiftY = 0;
        game.roomState.shiftState = 0;
        game.roomState.cameraVX = game.roomState.cameraVY = 0;
        game.roomState.playerShiftVX = game.roomState.playerShiftVY = 0;
        cameraX = static_cast<float>(kRoomWidth * roomCol);
        cameraY = static_cast<float>(kRoomHeight * roomRow);
    }
    drawRooms();
}

void arrangeDamenzuSlots(int direction) {
    static const int largestSlot[4] = {1, 1, 2, 2};
    static const int middleSlot[4] = {0, 2, 1, 3};
    static const int smallestSlot[4] = {3, 3, 0, 0};
    float value[3];
    for (int k = 0; k < 3; ++k) value[k] = direction < 2 ? game.damenzu[k].x : game.damenzu[k].y;
    // Largest first; of two equal values the lower index counts as the larger.
    auto larger = [&](int a, int b) {
        return value[a] > value[b] || (value[a] == value[b] && a < b);
    };
    int order[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (larger(order[j], order[i])) std::swap(order[i], order[j]);
    game.damenzuSlot[order[0]] = largestSlot[direction];
    game.damenzuSlot[order[1]] = middleSlot[direction];
    game.damenzuSlot[order[2]] = smallestSlot[direction];
}
