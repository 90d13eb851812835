#include "game/rooms/rooms.h"
#include "engine/draw/el_draw.h"
#include "game/map/attributes.h"
#include "game/map/world_files.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "game/world/map_loader.h"
#include "game/world/room_change.h"
#include "tests/support/game_fixture.h"

namespace {

class RoomsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        PrincessInRoom(1, 1);
        game.player.animStep = 1;
    }
    // The three damenzu beside the player, waiting.
    void DamenzuBeside() {
        for (int k = 0; k < 3; ++k) {
            game.damenzuState[k] = Waiting;
            game.damenzu[k].x = game.player.x + 20 + 10 * k;
            game.damenzu[k].y = game.player.y + 20;
            game.damenzu[k].hurtStep = 2;
        }
    }
    // Frames of the slide (camera moving) until the room change has ended.
    int SlideFrames() {
        int sliding = 0;
        for (int i = 0; i < 600 && (game.roomState.shiftState != 0 || i == 0); ++i) {
            Frame();
            sliding += game.roomState.cameraVX != 0 || game.roomState.cameraVY != 0;
        }
        return sliding;
    }
};

TEST_F(RoomsTest, AttributeLookupNeverLeavesTheMap) {
    attrMap[0][0] = 0;
    attrMap[215][287] = 7;
    EXPECT_EQ(attributeAt(0, 0), 0);
    EXPECT_EQ(attributeAt(-5, 3), 0);  // truncation toward zero keeps it in column 0
    EXPECT_EQ(attributeAt(2303, 1727), 7);
    EXPECT_EQ(attributeAt(-8, 0), 1);
    EXPECT_EQ(attributeAt(2304, 0), 1);
    EXPECT_EQ(attributeAt(0, 1728), 1);
    EXPECT_EQ(attributeAt(0, -9), 1);
}

TEST_F(RoomsTest, HorizontalChangeSlidesSixtyOneFramesAndVerticalSixty) {
    game.player.x = 737;
    game.player.y = 250;
    DamenzuBeside();
    EXPECT_EQ(SlideFrames(), 61);
    EXPECT_EQ(roomCol, 2);
    EXPECT_EQ(cameraX, 1536.0f);
    EXPECT_NEAR(game.player.x, 0.0f, 13.0f);  // on the new room's left side
    EXPECT_EQ(game.player.inputLocked, 0);

    game.player.y = 541;
    game.player.x = 300;
    DamenzuBeside();
    EXPECT_EQ(SlideFrames(), 60);
    EXPECT_EQ(roomRow, 2);
    EXPECT_EQ(cameraY, 1152.0f);
    EXPECT_NEAR(game.player.y, 0.0f, 10.0f);
}

TEST_F(RoomsTest, ThresholdsAreStrictAndTheOuterEdgeHasNoChange) {
    const struct {
        float x, y;
        int col, row;
        int state;
    } cases[] = {
        {300, -36, 1, 1, 0}, {300, -36.5f, 1, 1, 3}, {300, 540, 1, 1, 0}, {300, 540.5f, 1, 1, 4},
        {-32, 200, 1, 1, 0}, {-33, 200, 1, 1, 2},    {736, 200, 1, 1, 0}, {737, 200, 1, 1, 1},
        {300, -40, 1, 0, 0}, {300, 545, 1, 2, 0},    {-40, 200, 0, 1, 0}, {740, 200, 2, 1, 0},
        {740, -40, 1, 1, 3},  // up wins over right
    };
    for (const auto& c : cases) {
        ResetGameState();
        game.worldTables.stageLoaded = game.worldTables.mapLoaded = 1;
        PrincessInRoom(c.col, c.row);
        game.player.x = c.x;
        game.player.y = c.y;
        Frame();
        EXPECT_EQ(game.roomState.shiftState, c.state)
            << c.x << "," << c.y << " in " << c.col << "," << c.row;
        EXPECT_EQ(game.player.inputLocked, c.state != 0 ? 1 : 0);
    }
}

TEST_F(RoomsTest, TheSlideWaitsUntilAllThreeAreCarried) {
    game.player.x = 300;
    game.player.y = -40;
    DamenzuBeside();
    game.damenzu[2].x = game.player.x + 400;  // far away: it needs a while to fly in
    Frame();
    ASSERT_EQ(game.roomState.shiftState, 3);
    EXPECT_EQ(roomRow, 0);
    EXPECT_EQ(game.roomState.cameraVY, 0.0f);
    int waited = 0;
    while (game.roomState.cameraVY == 0 && waited < 300) {
        Frame();
        ++waited;
    }
    EXPECT_GT(waited, 5);
    EXPECT_EQ(game.damenzuState[0], Carried);
    EXPECT_EQ(game.damenzuState[2], Carried);
    EXPECT_EQ(game.roomState.cameraVY, -576.0f);
    EXPECT_EQ(game.roomState.playerShiftVY, 544 - (-40.0f + 36));
}

TEST_F(RoomsTest, SlotsAfterAChangeFollowTheOrderOfTheDamenzu) {
    const struct {
        int direction;
        float a, b, c;  // x for up/down, y for right/left, of damenzu 0, 1, 2
        int slots[3];
    } cases[] = {
        {0, 30, 20, 10, {1, 0, 3}},
        {1, 10, 20, 30, {3, 2, 1}},
        {2, 5, 5, 1, {2, 1, 0}},
        {3, 1, 9, 5, {0, 2, 3}},
    };
    for (const auto& c : cases) {
        const float v[3] = {c.a, c.b, c.c};
        for (int k = 0; k < 3; ++k) {
            game.damenzu[k].x = c.direction < 2 ? v[k] : 0;
            game.damenzu[k].y = c.direction < 2 ? 0 : v[k];
        }
        arrangeDamenzuSlots(c.direction);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(game.damenzuSlot[k], c.slots[k]) << c.direction << " " << k;
    }
}

TEST_F(RoomsTest, RoomsArePreRenderedFromTheTileSheet) {
    // A 16 x 8 tile sheet: tile 0 white, tile 1 black (the clear colour shows through).
    game.pictures.tileSheetObject = elDraw::CreateObject(640, 8, 2);
    os::Rect white{0, 0, 8, 8};
    os::Blt(elDraw::draw.objects[game.pictures.tileSheetObject].surface, &white, nullptr, nullptr,
            os::DDBLT_COLORFILL, 0xFFFF);
    for (auto& column : game.pictures.roomSurface)
        for (int32_t& room : column) room = elDraw::CreateObject(768, 576, 2);
    game.worldTables.tileMap[72 * 1 + 0][96 * 1 + 0] = 1;  // room (1, 1), its first cell
    renderRooms();
    PutCameraOn(1, 1);
    elDraw::Clear();
    drawRooms();
    EXPECT_EQ(BackBufferPixel(16, 12), 0u);             // tile 1 in the room's corner
    EXPECT_EQ(BackBufferPixel(16 + 8, 12), 0xFFFFFFu);  // tile 0 beside it
    EXPECT_EQ(BackBufferPixel(15, 12), 0xFFFFFFu);      // the room to the left, at the margin
}

}  // namespace
