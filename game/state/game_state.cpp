// The game's state.
#include "game/state/game_state.h"

GameState game;
