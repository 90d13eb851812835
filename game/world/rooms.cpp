// Rooms, camera and the room change.
#include "game/world/rooms.h"

#include <cmath>
#include <utility>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/world/world_files.h"

RoomState roomState;

using elSystem::frameTime;

int32_t attributeAt(int wx, int wy) {
    const int column = wx / kCellSize, row = wy / kCellSize;
    if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) return 1;
    return attrMap[row][column];
}

void renderRooms() {
    constexpr int kCellsAcross = kRoomWidth / kCellSize, kCellsDown = kRoomHeight / kCellSize;
    constexpr int kSheetTilesPerRow = 80;
    for (int i = 0; i < kRoomColumns; ++i)
        for (int j = 0; j < kRoomRows; ++j) {
            elDraw::Clear();
            for (int k = 0; k < kCellsAcross; ++k)
                for (int l = 0; l < kCellsDown; ++l) {
                    const int t = tileMap[kCellsDown * j + l][kCellsAcross * i + k];
                    const int left = (t % kSheetTilesPerRow) * kCellSize;
                    const int top = (t / kSheetTilesPerRow) * kCellSize;
                    elDraw::DrawObject(kCellSize * k, kCellSize * l, tileSheetObject, left, top,
                                       left + kCellSize, top + kCellSize);
                }
            elDraw::CopyScreen(roomSurface[i][j], 0, 0, kRoomWidth, kRoomHeight);
        }
}

void drawRooms() {
    cameraX += frameTime * cameraVX;
    cameraY += frameTime * cameraVY;
    for (int i = 0; i < kRoomColumns; ++i)
        for (int j = 0; j < kRoomRows; ++j)
            elDraw::DrawObject(elSystem::ToPixel(-cameraX) + kRoomWidth * i + kPlayAreaX,
                               elSystem::ToPixel(-cameraY) + kRoomHeight * j + kPlayAreaY,
                               roomSurface[i][j], 0, 0, kRoomWidth, kRoomHeight);
}

namespace {

void StartRoomChange(int direction) {
    player.inputLocked = 1;
    for (int k = 0; k < 3; ++k) {
        damenzuState[k] = Gathering;
        // Half a second to her centre on each axis.
        damenzu[k].homingSpeedX =
            std::fabs((player.x + kPrincessCentre) - (damenzu[k].x + kDamenzuCentre)) / 0.5f;
        damenzu[k].homingSpeedY =
            std::fabs((player.y + kPrincessCentre) - (damenzu[k].y + kDamenzuCentre)) / 0.5f;
    }
    arrangeDamenzuSlots(direction);
}

bool AllCarried() {
    return damenzuState[0] == Carried && damenzuState[1] == Carried && damenzuState[2] == Carried;
}

}  // namespace

void updateRooms() {
    loadMap();
    if (shiftState == 0) {
        const float x = player.x, y = player.y;
        if (y < -36 && roomRow != 0) {
            roomRow -= 1;
            shiftState = 3;
            shiftSpeed = 544 - (y + 36);
            StartRoomChange(0);
        } else if (y > 540 && roomRow != 2) {
            roomRow += 1;
            shiftState = 4;
            shiftSpeed = -y;
            StartRoomChange(1);
        } else if (x < -32 && roomCol != 0) {
            roomCol -= 1;
            shiftState = 2;
            shiftSpeed = 736 - (x + 32);
            StartRoomChange(3);
        } else if (x > 736 && roomCol != 2) {
            roomCol += 1;
            shiftState = 1;
            shiftSpeed = -x;
            StartRoomChange(2);
        }
    }
    if (-kRoomWidth < shiftX && shiftX < kRoomWidth && -kRoomHeight < shiftY &&
        shiftY < kRoomHeight) {
        if (AllCarried()) {
            switch (shiftState) {
                case 1:
                    cameraVX = kRoomWidth;  // a room a second
                    playerShiftVX = shiftSpeed;
                    break;
                case 2:
                    cameraVX = -kRoomWidth;
                    playerShiftVX = shiftSpeed;
                    break;
                case 3:
                    cameraVY = -kRoomHeight;
                    playerShiftVY = shiftSpeed;
                    break;
                case 4:
                    cameraVY = kRoomHeight;
                    playerShiftVY = shiftSpeed;
                    break;
                default:
                    break;
            }
        }
        shiftX += frameTime * cameraVX;
        shiftY += frameTime * cameraVY;
        player.x += frameTime * playerShiftVX;
        player.y += frameTime * playerShiftVY;
    } else {
        player.inputLocked = 0;
        shiftX = shiftY = 0;
        shiftState = 0;
        cameraVX = cameraVY = 0;
        playerShiftVX = playerShiftVY = 0;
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
    for (int k = 0; k < 3; ++k) value[k] = direction < 2 ? damenzu[k].x : damenzu[k].y;
    // Largest first; of two equal values the lower index counts as the larger.
    auto larger = [&](int a, int b) {
        return value[a] > value[b] || (value[a] == value[b] && a < b);
    };
    int order[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (larger(order[j], order[i])) std::swap(order[i], order[j]);
    damenzuSlot[order[0]] = largestSlot[direction];
    damenzuSlot[order[1]] = middleSlot[direction];
    damenzuSlot[order[2]] = smallestSlot[direction];
}
