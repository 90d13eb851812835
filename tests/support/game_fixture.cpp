#include "tests/support/game_fixture.h"

#include "game/enemies/enemy_loops.h"
#include "game/player/damenzu.h"
#include "game/state/game_state.h"
#include "game/world/game_screen.h"

void ResetGameState() {
    // Picture numbers of an earlier test would point at whatever this test loads first, so they
    // go too.
    game = GameState{};
}

void GameTest::SetUp() {
    EngineTest::SetUp();
    ResetGameState();
    // The actors' contact tests are registered as the game's start-up does it.
    registerDamenzuHitTests();
    registerEnemyContacts();
    OpenDisplay();
    elSystem::SetFrameRate(75);
    // The first frame's loaders have nothing to read in a test: mark them done.
    game.worldTables.stageLoaded = game.worldTables.mapLoaded = 1;
}

void GameTest::Frame() {
    Pump();
    GameFrame();
}

void GameTest::Frames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

void GameTest::PutCameraOn(int col, int row) {
    roomCol = col;
    roomRow = row;
    cameraX = static_cast<float>(col * 768);
    cameraY = static_cast<float>(row * 576);
}

void GameTest::PrincessInRoom(int col, int row) {
    PutCameraOn(col, row);
    game.player.hp = 18;
    game.player.control = 1;
}

void GameTest::Press(int vk) {
    headless::PressKey(vk);
}
void GameTest::Release(int vk) {
    headless::ReleaseKey(vk);
}
