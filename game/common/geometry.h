// The game's measures: the screen, the play area inside it, the rooms and the world, the sprite
// sizes with their centres, and pi as the game writes it.
#pragma once
#include <cstdint>

// The screen and the play area, which sits 16 pixels right and 12 down of the screen's corner
// so that a room is centred in it.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kPlayAreaX = 16;
constexpr int kPlayAreaY = 12;

// A room is 768 x 576 pixels (96 x 72 cells of 8 x 8); the world is 3 x 3 rooms.
constexpr int kCellSize = 8;
constexpr int kRoomWidth = 768;
constexpr int kRoomHeight = 576;
constexpr int kRoomColumns = 3;
constexpr int kRoomRows = 3;

// Sprites are squares: the princess 96, a damenzu 56, an enemy 48 pixels. Every distance test
// measures from the centre, half the side in from the top-left corner.
constexpr int kPrincessSize = 96;
constexpr int kPrincessCentre = kPrincessSize / 2;
constexpr int kDamenzuSize = 56;
constexpr int kDamenzuCentre = kDamenzuSize / 2;
constexpr int kEnemySize = 48;
constexpr int kEnemyCentre = kEnemySize / 2;

// The walking columns that the princess's and the damenzu's sheets share.
constexpr int32_t walkCells[4] = {2, 3, 4, 5};

// The game's value of pi, in single precision where its formulas work in floats, and the same
// decimal in double precision where a formula is worked in doubles.
constexpr float kPi = 3.141592f;
constexpr double kPiDouble = 3.141592;
