// The game screen: set-up (display, pictures, frame rate) and the frame in its fixed order.
#pragma once
#include <cstdint>

#include "engine/system/el_system.h"

extern int32_t bossActive;
extern int32_t shadowObject;
extern int32_t frameObject;
extern int32_t enObject, en1Object;

void GameInit();
void GameFrame();

// The game as a program on the engine: its title and the two functions above.
extern const GameHooks milterraGame;
