// The game screen: set-up (display, pictures, frame rate) and the frame in its fixed order.
#pragma once
#include <cstdint>

#include "engine/system/el_system.h"
#include "game/common/pictures.h"

void GameInit();
void GameFrame();

// The game as a program on the engine: its title and the two functions above.
extern const GameHooks milterraGame;
