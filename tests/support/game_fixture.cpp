#include "tests/support/game_fixture.h"

#include <cstring>

#include "game/enemies/dragon.h"
#include "game/enemies/enemy_model.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/player/damenzu.h"
#include "game/player/items.h"
#include "game/player/player.h"
#include "game/world/game_screen.h"
#include "game/world/rooms.h"
#include "game/world/shots.h"
#include "game/world/world_files.h"

namespace {

// A state group back to its start value (the default member values, zero elsewhere).
template <class State>
void Clear(State& state) {
    static const State start{};
    state = start;
}
template <class Record, size_t N>
void Clear(Record (&table)[N]) {
    for (Record& r : table) r = Record{};
}

}  // namespace

void ResetGameState() {
    Clear(worldTables);
    Clear(roomState);
    bossActive = 0;
    // Picture numbers of an earlier test would point at whatever this test loads first.
    Clear(pictures);
    Clear(princessState);
    Clear(companions);
    Clear(items);
    Clear(shots);
    Clear(brawlers);
    Clear(prowlers);
    Clear(archers);
    Clear(sentries);
    Clear(boss);
}

void GameTest::SetUp() {
    EngineTest::SetUp();
    ResetGameState();
    OpenDisplay();
    elSystem::SetFrameRate(75);
    // The first frame's loaders have nothing to read in a test: mark them done.
    stageLoaded = mapLoaded = 1;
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

void GameTest::Press(int vk) {
    headless::PressKey(vk);
}
void GameTest::Release(int vk) {
    headless::ReleaseKey(vk);
}
