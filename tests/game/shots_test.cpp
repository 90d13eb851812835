// The shot pool: aiming arrows at the princess and fireballs at a point, the flight, the arrow
// picture by direction, and the end of a shot beyond the screen area.
#include <cmath>

#include "game/state/game_state.h"
#include "tests/game/enemy_fixture.h"

namespace {

class ShotsTest : public EnemyTest {
  protected:
    static int ActiveShots() {
        int n = 0;
        for (const Shot& s : game.shots) n += s.active;
        return n;
    }
    // A shot in flight with the given record values, and no speed.
    static Shot& Still(int32_t kind, float x, float y, int32_t angle = 0) {
        Shot& s = game.shots[0];
        s = Shot{1, angle, 0, 0, x, y, kind, kind == kArrowShot ? 12 : 56};
        return s;
    }
};

struct AimCase {
    float px, py;  // the princess's position; the arrow aims at (px + 43, py + 43)
    int32_t angle;
    float vx, vy;
};

TEST_F(ShotsTest, AnArrowAimsFromWhereItStartsAtThePrincessPlus43) {
    // Started at (200, 300): aim point offsets (100, 0), (0, 100), (-100, 0), (0, -100), ...
    const AimCase cases[] = {
        {257, 257, 0, 100, 0},
        {157, 357, 90, 0, 100},
        {57, 257, 180, -100, 0},
        {157, 157, -90, 0, -100},
        {257, 357, 45, 70.7107f, 70.7107f},
        {57, 357, 134, -69.4658f, 71.9340f},  // the game's pi leaves 134.99998 degrees
        {57, 157, 225, -70.7107f, -70.7107f},
        {157 + 1, 157 - 300, -89, 1.7452f, -99.9848f},
    };
    for (const AimCase& c : cases) {
        for (Shot& s : game.shots) s = Shot{};
        game.player.x = c.px;
        game.player.y = c.py;
        fireShot(200, 300, kArrowShot, 9999, -9999);  // an arrow ignores the target
        const Shot& s = game.shots[0];
        ASSERT_EQ(s.active, 1);
        EXPECT_EQ(s.angle, c.angle) << c.px << ", " << c.py;
        EXPECT_NEAR(s.vx, c.vx, 1e-3) << c.angle;
        EXPECT_NEAR(s.vy, c.vy, 1e-3) << c.angle;
        EXPECT_EQ(s.x, 200.0f);
        EXPECT_EQ(s.y, 300.0f);
        EXPECT_EQ(s.size, 12);
        EXPECT_EQ(s.kind, kArrowShot);
    }
}

struct FireballCase {
    double tx, ty;
    int32_t angle;
};

TEST_F(ShotsTest, AFireballAimsFromItsCentreAtTheTargetPlus43) {
    // From (0, 0) the aim starts at (28, 28); the target point is (tx + 43, ty + 43).
    const FireballCase cases[] = {
        {-15, -15, 0},  // the same point: dx taken as 1e-8, dy 0
        {85, -15, 0},     {-15, 85, 90}, {-115, -15, 180},
        {-15, -115, -90}, {85, 85, 45},  {-115, 85, 134},
    };
    for (const FireballCase& c : cases) {
        for (Shot& s : game.shots) s = Shot{};
        game.player.x = game.player.y = 1000;  // a fireball does not look at the princess
        fireShot(0, 0, kFireballShot, c.tx, c.ty);
        const Shot& s = game.shots[0];
        ASSERT_EQ(s.active, 1);
        EXPECT_EQ(s.angle, c.angle) << c.tx << ", " << c.ty;
        EXPECT_NEAR(std::hypot(s.vx, s.vy), 300.0f, 1e-3);
        EXPECT_EQ(s.size, 56);
    }
}

TEST_F(ShotsTest, ShotsOfOtherKindsAreNotStarted) {
    fireShot(100, 100, 402, 0, 0);
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(initShot(game.shots[0], 1, 2, 0, 12, 7), 0);
    EXPECT_EQ(game.shots[0].active, 0);
}

TEST_F(ShotsTest, TheFirstFreeRecordTakesTheShotAndAFullPoolDropsIt) {
    for (int i = 0; i < 500; ++i) game.shots[i].active = 1;
    game.shots[3].active = 0;
    game.player.x = game.player.y = 100;
    fireShot(10, 10, kArrowShot, 0, 0);
    EXPECT_EQ(game.shots[3].active, 1);
    EXPECT_EQ(game.shots[3].kind, kArrowShot);
    fireShot(10, 10, kFireballShot, 0, 0);
    EXPECT_EQ(game.shots[500].active, 1);
    EXPECT_EQ(game.shots[500].kind, kFireballShot);

    for (Shot& s : game.shots) s = Shot{1, 7, 1, 2, 3, 4, kArrowShot, 12};
    fireShot(10, 10, kArrowShot, 0, 0);
    fireShot(10, 10, kFireballShot, 50, 50);
    for (const Shot& s : game.shots) {
        ASSERT_EQ(s.angle, 7);
        ASSERT_EQ(s.x, 3.0f);
    }
}

TEST_F(ShotsTest, InitShotFillsOnlyAFreeRecord) {
    Shot s{};
    EXPECT_EQ(initShot(s, 10.5, 20.25, 90, 56, kFireballShot), 1);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.angle, 90);
    EXPECT_EQ(s.x, 10.5f);
    EXPECT_EQ(s.y, 20.25f);
    EXPECT_NEAR(s.vx, 0.0f, 1e-3);
    EXPECT_NEAR(s.vy, 300.0f, 1e-3);
    EXPECT_EQ(initShot(s, 0, 0, 180, 12, kArrowShot), 0);
    EXPECT_EQ(s.angle, 90);
    EXPECT_EQ(s.kind, kFireballShot);
}

TEST_F(ShotsTest, TheSpeedTurnsDegreesIntoRadiansWithPiInDoublePrecision) {
    // Nearly level arrows show the last bits of pi: with pi as a float, -180 degrees would give
    // vy = -6.2783292e-05 and -179 degrees -1.7453032.
    struct {
        int32_t angle;
        float vx, vy;
    } const cases[] = {{-180, -100.0f, -6.535898137371987e-05f},
                       {-179, -99.98477172851562f, -1.7453055381774902f}};
    for (const auto& c : cases) {
        Shot s{};
        ASSERT_EQ(initShot(s, 0, 0, c.angle, 12, kArrowShot), 1);
        EXPECT_EQ(s.vx, c.vx) << c.angle;
        EXPECT_EQ(s.vy, c.vy) << c.angle;
    }
}

TEST_F(ShotsTest, AShotMovesByItsVelocityEveryFrame) {
    Shot& s = game.shots[0];
    initShot(s, 100, 100, 0, 12, kArrowShot);
    updateShots();
    updateShots();
    EXPECT_EQ(s.x, 100 + elSystem::frameTime * 100 + elSystem::frameTime * 100);
    initShot(game.shots[1], 100, 100, 90, 56, kFireballShot);
    for (int i = 0; i < 60; ++i) updateShots();
    EXPECT_NEAR(game.shots[1].y, 400.0f, 1e-3);
}

struct CellCase {
    int32_t angle;
    int cell;  // 0 up, 1 right, 2 down, 3 left
};

TEST_F(ShotsTest, AnArrowShowsTheCellOfItsDirection) {
    game.pictures.arrowObject = Sheet(1, 4, 1, 12);
    const CellCase cases[] = {
        {0, 1},   {45, 1},  {46, 2},  {90, 2},  {135, 2}, {136, 3}, {180, 3},
        {225, 3}, {226, 0}, {269, 0}, {-44, 1}, {-45, 0}, {-90, 0},
    };
    for (const CellCase& c : cases) {
        Still(kArrowShot, 300, 200, c.angle);
        elDraw::Clear();
        updateShots();
        EXPECT_EQ(CellAt(305, 205), (Cell{1, c.cell, 0})) << "angle " << c.angle;
        EXPECT_EQ(CellAt(312, 205), Cell{}) << "angle " << c.angle;  // 12 px wide
    }
}

struct EdgeCase {
    float x, y;
    bool stays;
};

TEST_F(ShotsTest, AShotEndsOnlyBeyondTheScreenAreaPlusForty) {
    const EdgeCase cases[] = {
        {840, 300, true}, {840.5f, 300, false}, {-40, 300, true},  {-40.5f, 300, false},
        {400, 640, true}, {400, 640.5f, false}, {400, -40, true},  {400, -40.5f, false},
        {-40, -40, true}, {840, 640, true},     {900, 700, false},
    };
    for (const EdgeCase& c : cases) {
        Still(kFireballShot, c.x, c.y);
        updateShots();
        EXPECT_EQ(game.shots[0].active, c.stays ? 1 : 0) << c.x << ", " << c.y;
    }
}

TEST_F(ShotsTest, AShotThatLeavesIsDrawnOnceMoreAtItsNewPlace) {
    game.pictures.fireballObject = Sheet(2, 1, 1, 56);
    Shot& s = game.shots[0];
    initShot(s, -38, 100, 180, 56, kFireballShot);  // 5 px a frame to the left
    elDraw::Clear();
    updateShots();
    ASSERT_EQ(s.active, 0);
    EXPECT_EQ(static_cast<int>(s.x), -43);
    EXPECT_EQ(CellAt(12, 120), (Cell{2, 0, 0}));  // columns 0 … 12 of the screen
    EXPECT_EQ(CellAt(13, 120), Cell{});
    elDraw::Clear();
    updateShots();
    EXPECT_EQ(CellAt(5, 120), Cell{});
    EXPECT_EQ(static_cast<int>(s.x), -43);  // no longer moved
    // The freed record is the next one to be used.
    game.player.x = game.player.y = 0;
    fireShot(400, 300, kArrowShot, 0, 0);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.kind, kArrowShot);
}

}  // namespace
