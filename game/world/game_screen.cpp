// The game screen: set-up of the display and the pictures, and the frame in its fixed order.
#include "game/world/game_screen.h"

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/enemies/dragon.h"
#include "game/enemies/enemy_model.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/player/damenzu.h"
#include "game/player/items.h"
#include "game/player/player.h"
#include "game/world/rooms.h"
#include "game/world/shots.h"
#include "game/world/world_files.h"

const GameHooks milterraGame{"ミルテラ！", GameInit, GameFrame};

int32_t bossActive = 0;
GamePictures pictures;

namespace {
int Load(const char* name) {
    return elDraw::LoadObject(name, 2);
}
}  // namespace

void GameInit() {
    elDraw::Screen(800, 600, 1);
    enObject = Load("BMP\\en.BMP");
    en1Object = Load("BMP\\en1.BMP");
    tileSheetObject = Load("BMP\\m_cp.bmp");
    for (auto& column : roomSurface)
        for (int32_t& room : column) room = elDraw::CreateObject(kRoomWidth, kRoomHeight, 2);
    fireballObject = Load("BMP\\boss01\\dragon_fireball.BMP");
    frameObject = Load("BMP\\waku.BMP");
    shadowObject = Load("BMP\\kake.bmp");
    itemObject = Load("BMP\\item.bmp");
    shockFieldObject = Load("BMP\\biribiri.bmp");
    blowEffectObjects[0] = Load("BMP\\g_a1.bmp");
    blowEffectObjects[1] = Load("BMP\\g_a2.bmp");
    arrowObject = Load("bmp\\Ya.bmp");
    archerObject = Load("bmp\\atya.bmp");
    sentryObject = Load("bmp\\tate1.bmp");
    elDraw::SetColorKeyPixel();
    brawlerObject = Load("bmp\\enemy00_00.bmp");
    prowlerObject = Load("bmp\\enemy00_01.bmp");
    roarObject = Load("bmp\\boss01\\sakebi.bmp");
    dragonShadowObject = Load("bmp\\boss01\\d_kage.bmp");
    dragonHeadObject = Load("bmp\\boss01\\dragon_head.bmp");
    dragonBodyObject = Load("bmp\\boss01\\dragon_haba00.bmp");
    princessObject = Load("BMP\\princess.bmp");
    damenzuObject[0] = Load("BMP\\damenzu_00.bmp");
    damenzuObject[1] = Load("BMP\\damenzu_01.bmp");
    damenzuObject[2] = Load("BMP\\damenzu_02.bmp");
    damenzuEffectObject = Load("BMP\\damenzu_ef00.bmp");
    elSystem::SetFrameRate(75);
    elSystem::scene = 1;
    elSystem::systemState.previousScene = 0;
}

void GameFrame() {
    elSystem::frameTime = 1.0f / 60.0f;
    elDraw::Clear();
    loadStage();
    updateRooms();
    updateArchers();
    updateSentries();
    updateShots();
    updateBrawlers();
    updateProwlers();
    elDraw::DrawObject(elSystem::ToPixel(player.x + 24), elSystem::ToPixel(player.y + 36 + 24),
                       shadowObject, 0, 0, 48, 16);
    for (const Damenzu& d : damenzu)
        elDraw::DrawObject(elSystem::ToPixel(d.x + 4), elSystem::ToPixel(d.y + 36 + 4),
                           shadowObject, 0, 0, 48, 16);
    updatePlayer();
    updateDamenzu();
    updateItems();
    if (stageData[2] == roomCol && stageData[2] == roomRow && damenzuState[0] == Returning &&
        damenzuState[1] == Returning && damenzuState[2] == Returning)
        bossActive = 1;
    if (bossActive == 1) updateDragon();
    elDraw::Print(400, 300, "PCのHP=%d", player.hp);
    elDraw::DrawObject(0, 0, frameObject, 0, 0, kScreenWidth, kScreenHeight);
    elDraw::Refresh();
}
