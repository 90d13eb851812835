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

void ResetGameState() {
    std::memset(stageData, 0, sizeof stageData);
    std::memset(tileMap, 0, sizeof tileMap);
    std::memset(attrMap, 0, sizeof attrMap);
    stageLoaded = mapLoaded = 0;
    roomCol = roomRow = 0;
    cameraX = cameraY = cameraVX = cameraVY = 0;
    shiftState = 0;
    shiftX = shiftY = shiftSpeed = playerShiftVX = playerShiftVY = 0;
    bossActive = 0;
    player = Player{};
    runKey = 0;
    std::memset(damenzuSlot, 0, sizeof damenzuSlot);
    std::memset(damenzuState, 0, sizeof damenzuState);
    for (auto& d : damenzu) d = Damenzu{};
    for (float& t : gatheringTime) t = 0;
    for (auto& i : items) i = Item{};
    for (auto& s : shots) s = Shot{};
    for (auto& w : brawlers) w = Walker{};
    for (auto& w : prowlers) w = Walker{};
    for (auto& a : archers) a = Archer{};
    for (auto& s : sentries) s = Sentry{};
    dragon = Dragon{};
    // Picture numbers of an earlier test would point at whatever this test loads first.
    enObject = en1Object = tileSheetObject = fireballObject = frameObject = shadowObject = 0;
    itemObject = shockFieldObject = arrowObject = archerObject = sentryObject = 0;
    blowEffectObjects[0] = blowEffectObjects[1] = 0;
    brawlerObject = prowlerObject = roarObject = dragonShadowObject = dragonHeadObject = 0;
    dragonBodyObject = princessObject = damenzuEffectObject = 0;
    for (int32_t& n : damenzuObject) n = 0;
    for (auto& column : roomSurface)
        for (int32_t& room : column) room = 0;
    dragonStarted = 0;
    std::strcpy(dragonBodyPath, "bmp\\boss01\\dragon_haba00.bmp");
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
