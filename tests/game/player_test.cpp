#include <cmath>

#include "game/map/world_files.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "game/world/map_loader.h"
#include "tests/support/game_fixture.h"

namespace {

class PlayerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        PutCameraOn(0, 0);
        game.player.hp = 18;
        placePlayer(300, 200);  // open ground: the attribute map is all free
    }
    // Marks the 8 x 8 cell under world pixel (wx, wy) blocked.
    static void Block(int wx, int wy) { attrMap[wy / 8][wx / 8] = 1; }
    // Frames until `done` holds (at most `limit`).
    template <typename Done>
    int FramesUntil(Done done, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (done()) return n;
        }
        return -1;
    }
};

TEST_F(PlayerTest, WalksAHundredPixelsASecondFromTheSecondFrameOfAPress) {
    const float x0 = game.player.x;
    Press(os::VK_RIGHT);
    Frame();
    EXPECT_EQ(game.player.x, x0);    // the first frame of a press does not move
    EXPECT_EQ(game.player.cell, 2);  // the walk cycle restarts at its first cell
    Frames(60);
    EXPECT_NEAR(game.player.x - x0, 100.0f, 0.01f);
    EXPECT_EQ(game.player.direction, 1);
    EXPECT_EQ(game.player.moveAngle, 0.0f);
}

TEST_F(PlayerTest, RunsThreeHundredPixelsASecondWithBHeld) {
    const float y0 = game.player.y;
    Press('B');
    Press(os::VK_DOWN);
    Frames(61);
    EXPECT_NEAR(game.player.y - y0, 300.0f, 0.05f);
    EXPECT_EQ(game.player.direction, 0);
}

TEST_F(PlayerTest, HoldingBAloneOrContradictoryKeysDoesNotMove) {
    const float x0 = game.player.x, y0 = game.player.y;
    Press('B');
    Frames(10);
    Press(os::VK_UP);
    Press(os::VK_DOWN);
    Frames(30);
    EXPECT_EQ(game.player.x, x0);
    EXPECT_EQ(game.player.y, y0);
    EXPECT_EQ(game.player.keyCode, 101);
    EXPECT_EQ(game.player.moveAngle, 400.0f);
    EXPECT_EQ(game.player.direction, 0);  // unchanged
}

TEST_F(PlayerTest, AWallOnTheRightStopsThatWayButADiagonalSlidesAlongIt) {
    // The right probes are at x + 72 of the sprite, 52 … 68 down; at x = 296 they fall in
    // another cell column than the foot probes (x + 28 … x + 68): block that column.
    game.player.x = 296;
    const int wx = 296 - 16 + 72;
    for (int wy = 0; wy < 576; wy += 8) Block(wx, wy);
    const float x0 = game.player.x, y0 = game.player.y;
    Press(os::VK_RIGHT);
    Press(os::VK_DOWN);
    Frames(31);
    EXPECT_EQ(game.player.x, x0);
    EXPECT_NEAR(game.player.y - y0, 100.0f * 30 / 60 * std::sin(3.141592f / 4), 0.05f);
    Release(os::VK_RIGHT);
    Release(os::VK_DOWN);
    Frame();
    Press(os::VK_LEFT);
    Frames(7);
    EXPECT_LT(game.player.x, x0);  // the other way is free
}

TEST_F(PlayerTest, SwingShowsItsThreeCellsAFifthOfASecondEach) {
    Press('C');
    std::vector<int> cells;
    for (int i = 0; i < 45; ++i) {
        Frame();
        cells.push_back(game.player.cell);
    }
    int run6 = 0, run7 = 0, run8 = 0;
    for (int c : cells) run6 += c == 6, run7 += c == 7, run8 += c == 8;
    for (int run : {run6, run7, run8}) {
        EXPECT_GE(run, 12);
        EXPECT_LE(run, 13);
    }
    EXPECT_EQ(game.player.swinging, 0);
}

TEST_F(PlayerTest, CDuringASwingDoesNothingButAnArrowRestartsIt) {
    Press('C');
    Frames(14);
    ASSERT_EQ(game.player.cell, 7);
    Release('C');
    Frame();
    Press('C');
    Frame();
    EXPECT_EQ(game.player.cell, 7);
    Press(os::VK_LEFT);
    Frame();
    EXPECT_EQ(game.player.cell, 6);
    EXPECT_EQ(game.player.swinging, 1);
}

TEST_F(PlayerTest, SwingHitTestByDirection) {
    game.player.swinging = 1;
    game.player.animFrame = 2;
    game.player.x = 200;
    game.player.y = 200;
    const float cx = 248, cy = 248;  // the player's centre
    // For each direction: a target centred on the sweet spot, one inside box 1 only, one away.
    const struct {
        int direction;
        float sweetX, sweetY, boxX, boxY;
    } rows[] = {{0, -36, 0, -36, 40},   {1, 0, 36, 40, 36},    {2, 36, 0, 36, -40},
                {3, 0, -36, -40, -36},  {4, -36, 36, -36, 0},  {5, 36, 36, 36, 0},
                {6, -36, -36, 10, -36}, {7, 36, -36, -10, -36}};
    for (const auto& r : rows) {
        game.player.direction = r.direction;
        auto test = [&](float tx, float ty) {
            return swingHitTest(static_cast<int>(tx) - 28, static_cast<int>(ty) - 28, 56, 56, 48,
                                48);
        };
        SCOPED_TRACE(r.direction);
        EXPECT_EQ(test(cx + r.sweetX, cy + r.sweetY).result, 2);
        EXPECT_EQ(test(cx + r.boxX, cy + r.boxY).result, 1);
        EXPECT_EQ(test(cx + 150, cy + 150).result, 0);
        EXPECT_EQ(test(cx + r.sweetX, cy + r.sweetY).direction, r.direction);
    }
    game.player.direction = 1;
    EXPECT_EQ(swingHitTest(200 - 28 + 48, 200 - 28 + 84, 56, 56, 48, 48).result, 2);
    game.player.animFrame = 1;
    EXPECT_EQ(swingHitTest(200 - 28 + 48, 200 - 28 + 84, 56, 56, 48, 48).result, 0);
    game.player.animFrame = 2;
    game.player.direction = 8;
    EXPECT_EQ(swingHitTest(200 - 28 + 48, 200 - 28 + 84, 56, 56, 48, 48).result, 0);
}

TEST_F(PlayerTest, SweetSpotRadiusIsStrict) {
    game.player.swinging = 1;
    game.player.animFrame = 2;
    game.player.x = 200;
    game.player.y = 200;
    game.player.direction = 2;  // sweet spot 36 right of the centre: (284, 248)
    // A 56 x 56 target gives a radius of 32: centre 31 away hits sweet, 32 away does not.
    EXPECT_EQ(swingHitTest(284 + 31 - 28, 248 - 28, 56, 56, 48, 48).result, 2);
    EXPECT_NE(swingHitTest(284 + 32 - 28, 248 - 28, 56, 56, 48, 48).result, 2);
}

TEST_F(PlayerTest, AHitRecoilsAwayAndImmunityLastsUntilTheTimerRunsOut) {
    Frames(3);
    const float x0 = game.player.x;
    hitPlayer(0.0f);  // the blow came from the right
    EXPECT_EQ(game.player.hp, 17);
    EXPECT_EQ(game.player.control, 0);
    hitPlayer(0.0f);
    EXPECT_EQ(game.player.hp, 17);  // immune
    const float timerAtHit = game.player.animTimer;
    const int recoil = FramesUntil([] { return game.player.control == 1; });
    EXPECT_EQ(game.player.cell, 11);
    EXPECT_EQ(game.player.direction, 1);  // facing the attacker
    EXPECT_LT(game.player.x, x0);         // pushed away from it
    EXPECT_NEAR(recoil / 60.0, 0.5 - timerAtHit, 1.5 / 60);
    const int immune = FramesUntil([] { return game.player.invulnerable == 0; });
    EXPECT_NEAR(immune / 60.0, 1.0, 2.5 / 60);  // float sums may need one more frame
    hitPlayer(1.570796f);
    EXPECT_EQ(game.player.hp, 16);
}

TEST_F(PlayerTest, BlinksEveryTenthOfASecondWhileImmune) {
    hitPlayer(0);
    FramesUntil([] { return game.player.control == 1; });
    std::vector<int> blinks;
    for (int i = 0; i < 30; ++i) {
        Frame();
        blinks.push_back(game.player.blink);
    }
    int changes = 0;
    for (size_t i = 1; i < blinks.size(); ++i) changes += blinks[i] != blinks[i - 1];
    EXPECT_GE(changes, 4);
    EXPECT_LE(changes, 6);
}

TEST_F(PlayerTest, DefeatShowsTheFallAndGameOverAfterElevenSeconds) {
    game.player.hp = 1;
    hitPlayer(0);
    ASSERT_EQ(game.player.hp, 0);
    Frame();
    EXPECT_EQ(game.player.direction, 8);
    EXPECT_LE(game.player.cell, 1);
    Frames(70);  // past 1 s
    EXPECT_GE(game.player.cell, 2);
    Frames(300);
    EXPECT_TRUE(game.player.cell == 4 || game.player.cell == 5);
    auto gameOverShown = [] { return BackBufferPixel(400, 350) != 0; };
    const int more = FramesUntil(gameOverShown, 1000);
    const float at = game.player.deathTimer;
    EXPECT_GT(more, 0);
    EXPECT_GE(at, 11.0f);
    EXPECT_LT(at, 11.0f + 1.5f / 60);
}

TEST_F(PlayerTest, ALockedPlayerDoesNotWalkButSwingsAtMostOnce) {
    Press(os::VK_RIGHT);
    Frames(5);
    game.player.inputLocked = 1;
    const float x0 = game.player.x;
    Press('C');
    Frame();  // C is not read while locked
    Frames(20);
    EXPECT_EQ(game.player.x, x0);
    EXPECT_EQ(game.player.swinging, 0);
    game.player.inputLocked = 0;
    Frame();  // the press is read now
    EXPECT_EQ(game.player.swinging, 1);
    // A press taken into the lock acts once.
    Release('C');
    Frames(40);
    Press('C');
    Frame();
    ASSERT_EQ(game.player.keyC, 1);
    game.player.inputLocked = 1;
    Frames(120);
    int swings = 0;
    for (int i = 0; i < 200; ++i) {
        const int before = game.player.swinging;
        Frame();
        swings += before == 0 && game.player.swinging == 1;
    }
    EXPECT_EQ(swings, 0);
}

}  // namespace
