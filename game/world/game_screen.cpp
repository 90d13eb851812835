// The game screen: set-up of the display and the pictures, and the frame in its fixed order.
#include "game/world/game_screen.h"

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "game/common/geometry.h"
#include "game/enemies/dragon.h"
#include "game/enemies/enemy_loops.h"
#include "game/enemies/shots.h"
#include "game/map/world_files.h"
#include "game/player/damenzu.h"
#include "game/player/items.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "game/world/room_change.h"

const GameHooks milterraGame{"ミルテラ！", GameInit, GameFrame};

namespace {
int Load(const char* name) {
    return elDraw::LoadObject(name, 2);
}
}  // namespace

void GameInit() {
    registerDamenzuHitTests();
    registerEnemyContacts();
    elDraw::Screen(800, 600, 1);
    game.pictures.enObject = Load("BMP\\en.BMP");
    game.pictures.en1Object = Load("BMP\\en1.BMP");
    game.pictures.tileSheetObject = Load("BMP\\m_cp.bmp");
    for (auto& column : game.pictures.roomSurface)
        for (int32_t& room : column) room = elDraw::CreateObject(kRoomWidth, kRoomHeight, 2);
    game.pictures.fireballObject = Load("BMP\\boss01\\dragon_fireball.BMP");
    game.pictures.frameObject = Load("BMP\\waku.BMP");
    game.pictures.shadowObject = Load("BMP\\kake.bmp");
    game.pictures.itemObject = Load("BMP\\item.bmp");
    game.pictures.shockFieldObject = Load("BMP\\biribiri.bmp");
    game.pictures.blowEffectObjects[0] = Load("BMP\\g_a1.bmp");
    game.pictures.blowEffectObjects[1] = Load("BMP\\g_a2.bmp");
    game.pictures.arrowObject = Load("bmp\\Ya.bmp");
    game.pictures.archerObject = Load("bmp\\atya.bmp");
    game.pictures.sentryObject = Load("bmp\\tate1.bmp");
    elDraw::SetColorKeyPixel();
    game.pictures.brawlerObject = Load("bmp\\enemy00_00.bmp");
    game.pictures.prowlerObject = Load("bmp\\enemy00_01.bmp");
    game.pictures.roarObject = Load("bmp\\boss01\\sakebi.bmp");
    game.pictures.dragonShadowObject = Load("bmp\\boss01\\d_kage.bmp");
    game.pictures.dragonHeadObject = Load("bmp\\boss01\\dragon_head.bmp");
    game.pictures.dragonBodyObject = Load("bmp\\boss01\\dragon_haba00.bmp");
    game.pictures.princessObject = Load("BMP\\princess.bmp");
    game.pictures.damenzuObject[0] = Load("BMP\\damenzu_00.bmp");
    game.pictures.damenzuObject[1] = Load("BMP\\damenzu_01.bmp");
    game.pictures.damenzuObject[2] = Load("BMP\\damenzu_02.bmp");
    game.pictures.damenzuEffectObject = Load("BMP\\damenzu_ef00.bmp");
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
    elDraw::DrawObject(elSystem::ToPixel(game.player.x + 24),
                       elSystem::ToPixel(game.player.y + 36 + 24), game.pictures.shadowObject, 0, 0,
                       48, 16);
    for (const Damenzu& d : game.damenzu)
        elDraw::DrawObject(elSystem::ToPixel(d.x + 4), elSystem::ToPixel(d.y + 36 + 4),
                           game.pictures.shadowObject, 0, 0, 48, 16);
    updatePlayer();
    updateDamenzu();
    updateItems();
    if (game.worldTables.stageData[2] == roomCol && game.worldTables.stageData[2] == roomRow &&
        game.damenzuState[0] == Returning && game.damenzuState[1] == Returning &&
        game.damenzuState[2] == Returning)
        game.bossActive = 1;
    if (game.bossActive == 1) updateDragon();
    elDraw::Print(400, 300, "PCのHP=%d", game.player.hp);
    elDraw::DrawObject(0, 0, game.pictures.frameObject, 0, 0, kScreenWidth, kScreenHeight);
    elDraw::Refresh();
}
