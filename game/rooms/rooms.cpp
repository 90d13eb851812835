// The camera and the room pictures.
#include "game/rooms/rooms.h"

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/state/game_state.h"

using elSystem::frameTime;

void renderRooms() {
    constexpr int kCellsAcross = kRoomWidth / kCellSize, kCellsDown = kRoomHeight / kCellSize;
    constexpr int kSheetTilesPerRow = 80;
    for (int i = 0; i < kRoomColumns; ++i)
        for (int j = 0; j < kRoomRows; ++j) {
            elDraw::Clear();
            for (int k = 0; k < kCellsAcross; ++k)
                for (int l = 0; l < kCellsDown; ++l) {
                    const int t =
                        game.worldTables.tileMap[kCellsDown * j + l][kCellsAcross * i + k];
                    const int left = (t % kSheetTilesPerRow) * kCellSize;
                    const int top = (t / kSheetTilesPerRow) * kCellSize;
                    elDraw::DrawObject(kCellSize * k, kCellSize * l, game.pictures.tileSheetObject,
                                       left, top, left + kCellSize, top + kCellSize);
                }
            elDraw::CopyScreen(game.pictures.roomSurface[i][j], 0, 0, kRoomWidth, kRoomHeight);
        }
}

void drawRooms() {
    cameraX += frameTime * game.roomState.cameraVX;
    cameraY += frameTime * game.roomState.cameraVY;
    for (int i = 0; i < kRoomColumns; ++i)
        for (int j = 0; j < kRoomRows; ++j)
            elDraw::DrawObject(elSystem::ToPixel(-cameraX) + kRoomWidth * i + kPlayAreaX,
                               elSystem::ToPixel(-cameraY) + kRoomHeight * j + kPlayAreaY,
                               game.pictures.roomSurface[i][j], 0, 0, kRoomWidth, kRoomHeight);
}
