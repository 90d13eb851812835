// Everything the game changes while it runs, in one record: the world's tables, the rooms and the
// camera, the picture numbers, every actor's record and table, and the boss. It is zero at
// program start but for the dragon's picture path, so `game = GameState{}` is the game before its
// first frame.
#pragma once
#include <cstdint>

#include "engine/system/el_system.h"
#include "game/common/pictures.h"
#include "game/enemies/dragon_record.h"
#include "game/enemies/enemy_records.h"
#include "game/enemies/shot_record.h"
#include "game/map/world_tables.h"
#include "game/player/damenzu_record.h"
#include "game/player/item_record.h"
#include "game/player/player_record.h"
#include "game/rooms/room_state.h"

struct GameState {
    WorldTables worldTables;
    RoomState roomState;
    GamePictures pictures;

    Player player;
    KeyState runKey;  // B, polled whether or not her input is locked

    int32_t damenzuSlot[3];  // -1 for no slot
    int32_t damenzuState[3];
    Damenzu damenzu[3];
    float gatheringTime[3];  // seconds each has spent flying onto her in this room change

    Walker brawlers[kEnemyCount];
    Walker prowlers[kEnemyCount];
    Archer archers[kEnemyCount];
    Sentry sentries[kEnemyCount];
    Shot shots[kShotCount];
    Item items[kItemCount];

    // 1 from the frame the boss condition first held: the dragon runs on every frame after it.
    int32_t bossActive;
    Dragon dragon;
    int32_t dragonStarted;  // its set-up runs once
    // The body picture is reloaded from here; the wing digit changes before every reload.
    char dragonBodyPath[29] = "bmp\\boss01\\dragon_haba00.bmp";
};

extern GameState game;

// The names every part of the game shares, kept as they stand: the camera, the current room and
// the attribute map.
inline float& cameraX = game.roomState.cameraX;
inline float& cameraY = game.roomState.cameraY;
inline int32_t& roomCol = game.roomState.roomCol;
inline int32_t& roomRow = game.roomState.roomRow;
inline int32_t (&attrMap)[kMapRows][kMapColumns] = game.worldTables.attrMap;
