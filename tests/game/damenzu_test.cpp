// The damenzu: flight after a swing, landing, hits on enemies, hurt and immunity, the departure
// after the princess's defeat.
#include <cmath>
#include <cstdlib>

#include "game/enemies/stationary.h"
#include "game/map/world_files.h"
#include "game/player/damenzu.h"
#include "game/player/following.h"
#include "game/player/player.h"
#include "game/state/contacts.h"
#include "game/state/game_state.h"
#include "game/world/map_loader.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Where the damenzu's centre must lie, from the princess's centre, for each of her facings: in the
// first hit box but away from the sweet spot, and on the sweet spot.
constexpr int kBoxHit[8][2] = {{-36, 50},  {50, 36},  {36, -50}, {-50, -36},
                               {-36, -10}, {36, -10}, {10, -36}, {-10, -36}};
constexpr int kSweetSpot[8][2] = {{-36, 0},  {0, 36},  {36, 0},    {0, -36},
                                  {-36, 36}, {36, 36}, {-36, -36}, {36, -36}};
// The flight for each facing, as a unit vector on the screen.
constexpr float kDiagonal = 0.70710678f;
constexpr float kFlight[8][2] = {{0, 1},
                                 {1, 0},
                                 {0, -1},
                                 {-1, 0},
                                 {kDiagonal, kDiagonal},
                                 {kDiagonal, -kDiagonal},
                                 {-kDiagonal, kDiagonal},
                                 {-kDiagonal, -kDiagonal}};

class DamenzuTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        PrincessInRoom(1, 1);         // the whole screen lies inside the map
        elSystem::frameTime = kStep;  // as every game frame sets it
        game.player.x = 352;
        game.player.y = 252;
        for (float& t : game.gatheringTime) t = 0;
    }

    Damenzu& Put(int k, float x, float y, int32_t state) {
        game.damenzu[k] = Damenzu{};
        game.damenzu[k].x = x;
        game.damenzu[k].y = y;
        game.damenzu[k].hurtStep = 2;
        game.damenzuState[k] = state;
        game.damenzuSlot[k] = -1;
        return game.damenzu[k];
    }

    // The princess in the hitting cell of her swing, facing `direction`, placed so that damenzu
    // k's centre lies at `offset` from her centre.
    void SwingOn(int k, int direction, const int offset[2]) {
        game.player.swinging = 1;
        game.player.animFrame = 2;
        game.player.direction = direction;
        game.player.x = game.damenzu[k].x + 28 - offset[0] - 48;
        game.player.y = game.damenzu[k].y + 28 - offset[1] - 48;
    }
    void EndSwing() { game.player.swinging = 0; }

    // Steps damenzu k until its state is `state`; the number of steps, or -1 after `limit`.
    int StepsUntil(int k, int32_t state, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            stepDamenzu(k);
            if (game.damenzuState[k] == state) return n;
        }
        return -1;
    }

    // A wall tile under screen pixel (sx, sy).
    void Wall(int sx, int sy) {
        attrMap[(sy + static_cast<int>(cameraY) - 12) / 8]
               [(sx + static_cast<int>(cameraX) - 16) / 8] = 1;
    }

    // Something other than black at (x, y) of the back buffer: a text box, since nothing else is
    // drawn there in these tests.
    static bool Marked(int x, int y) { return BackBufferPixel(x, y) != 0; }
};

// Every facing, normal and sweet-spot hits: the damenzu flies her way until 300 px are counted;
// the count starts on the launch frame, one frame before the first move.
TEST_F(DamenzuTest, FlightFollowsTheFacingAndLastsUntil300PixelsAreCounted) {
    struct Case {
        bool sweet;
        int framesFlying;  // the launch frame included
        float travelled;
    };
    // 200 px/s: 90 float steps of 3.3333335 stay just under 300, so the count reaches it on the
    // 91st frame (about 1.5 s), after 90 moves; 300 px/s: 60 frames (1 s), 59 moves of 5 px.
    const Case cases[] = {{false, 91, 90 * (200.0f / 60)}, {true, 60, 59 * 5.0f}};
    for (const Case& c : cases)
        for (int direction = 0; direction < 8; ++direction) {
            SCOPED_TRACE(testing::Message() << "direction " << direction << " sweet " << c.sweet);
            const float ux = kFlight[direction][0], uy = kFlight[direction][1];
            const float startX = 372 - 150 * ux, startY = 272 - 150 * uy;
            Put(1, startX, startY, Resting);
            SwingOn(1, direction, c.sweet ? kSweetSpot[direction] : kBoxHit[direction]);
            stepDamenzu(1);
            ASSERT_EQ(game.damenzuState[1], Flying);
            EXPECT_EQ(game.damenzu[1].sweetHit, c.sweet ? 1 : 0);
            EXPECT_EQ(game.damenzu[1].launchDirection, direction);
            EXPECT_EQ(game.damenzu[1].x, startX);  // no move on the launch frame
            EndSwing();
            EXPECT_EQ(StepsUntil(1, Landed), c.framesFlying - 1);
            EXPECT_NEAR(game.damenzu[1].x - startX, c.travelled * ux, 0.01);
            EXPECT_NEAR(game.damenzu[1].y - startY, c.travelled * uy, 0.01);
            EXPECT_EQ(game.damenzu[1].cellColumn, 8);  // the landed cell
        }
}

TEST_F(DamenzuTest, ALandedDamenzuWaitsAgainAfterOneSecond) {
    Put(2, 300, 400, Resting);
    SwingOn(2, 1, kBoxHit[1]);
    stepDamenzu(2);
    EndSwing();
    ASSERT_GT(StepsUntil(2, Landed), 0);
    // The landing frame counts the first 1/60 s; sixty float steps stay just under 1 s.
    const float x = game.damenzu[2].x;
    EXPECT_EQ(StepsUntil(2, Waiting), 60);
    EXPECT_EQ(game.damenzu[2].landedTimer, 0.0f);
    EXPECT_EQ(game.damenzu[2].x, x);
}

TEST_F(DamenzuTest, AWallOnTheFlightSideLandsItAtOnce) {
    Put(1, 300, 400, Resting);
    Wall(300 + 56, 400 + 44);  // under a right-hand probe
    SwingOn(1, 1, kBoxHit[1]);
    stepDamenzu(1);
    EXPECT_EQ(game.damenzuState[1], Landed);
    stepDamenzu(1);
    EXPECT_EQ(game.damenzu[1].x, 300.0f);

    // The same wall does not hold a flight to the left.
    Put(1, 300, 400, Resting);
    SwingOn(1, 3, kBoxHit[3]);
    stepDamenzu(1);
    EndSwing();
    stepDamenzu(1);
    EXPECT_EQ(game.damenzuState[1], Flying);
    EXPECT_LT(game.damenzu[1].x, 300.0f);
}

// Cells beyond the map count as walls: at the world's outer edge a flight outwards lands at once.
TEST_F(DamenzuTest, TheWorldsBorderHoldsAFlightLikeAWall) {
    struct Case {
        int col, row;
        int direction;
        float x, y;
    };
    const Case cases[] = {{0, 1, 3, 0, 300}, {2, 1, 1, 740, 300}, {1, 2, 0, 300, 540}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        PutCameraOn(c.col, c.row);
        Put(0, c.x, c.y, Resting);
        SwingOn(0, c.direction, kBoxHit[c.direction]);
        stepDamenzu(0);
        EXPECT_EQ(game.damenzuState[0], Landed);
        EndSwing();
        stepDamenzu(0);
        EXPECT_EQ(game.damenzu[0].x, c.x);
        EXPECT_EQ(game.damenzu[0].y, c.y);
    }
}

TEST_F(DamenzuTest, TheScreenEdgeHoldsAndLandsAFlight) {
    struct Case {
        int direction;
        float x, y;
        float heldX, heldY;
    };
    const Case cases[] = {{1, 730, 300, 748, 300},
                          {3, 20, 300, -4, 300},
                          {2, 300, 10, 300, -4},
                          {0, 300, 530, 300, 548}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        Put(0, c.x, c.y, Resting);
        SwingOn(0, c.direction, kBoxHit[c.direction]);
        stepDamenzu(0);
        EndSwing();
        const int steps = StepsUntil(0, Landed);
        EXPECT_GT(steps, 1);
        EXPECT_LT(steps, 20);  // long before 300 px
        EXPECT_NEAR(game.damenzu[0].x, c.heldX, 0.0001);
        EXPECT_NEAR(game.damenzu[0].y, c.heldY, 0.0001);
    }
}

TEST_F(DamenzuTest, ASecondHitInFlightRestartsTheFlightAndShowsTheTextAgain) {
    Put(1, 200, 100, Resting);
    SwingOn(1, 1, kBoxHit[1]);
    elDraw::Clear();
    stepDamenzu(1);
    EXPECT_TRUE(Marked(200, 90));
    EndSwing();
    for (int i = 0; i < 30; ++i) stepDamenzu(1);
    ASSERT_EQ(game.damenzuState[1], Flying);
    EXPECT_GT(game.damenzu[1].flightDistance, 90.0f);

    // The text box starts at the damenzu's corner after this frame's move of 3.3 px.
    elDraw::Clear();
    stepDamenzu(1);  // no swing: no text
    const int x = static_cast<int>(game.damenzu[1].x), y = static_cast<int>(game.damenzu[1].y);
    EXPECT_FALSE(Marked(x + 10, y - 10));

    SwingOn(1, 0, kBoxHit[0]);  // facing down now
    elDraw::Clear();
    stepDamenzu(1);
    EXPECT_TRUE(Marked(x + 10, y - 10));
    EXPECT_EQ(game.damenzuState[1], Flying);
    EXPECT_EQ(game.damenzu[1].launchDirection, 0);
    EXPECT_EQ(game.damenzu[1].flightDirection, 2);
    EXPECT_NEAR(game.damenzu[1].flightDistance, 200.0f / 60, 0.001);
    EndSwing();
    const float relaunchX = game.damenzu[1].x, relaunchY = game.damenzu[1].y;
    EXPECT_EQ(StepsUntil(1, Landed), 90);
    EXPECT_NEAR(game.damenzu[1].x, relaunchX,
                0.01);  // straight down from where the second hit found it
    EXPECT_NEAR(game.damenzu[1].y - relaunchY, 300, 0.01);
}

TEST_F(DamenzuTest, TheCKeyLaunchesTheDamenzuOnTheSwingsThirdCell) {
    Put(0, 352 + 48 - 36 - 28, 252 + 48 - 28, Waiting);  // on the sweet spot when facing down
    Press('C');
    int frames = 0;
    while (game.damenzuState[0] != Flying && frames < 60) {
        Frame();
        ++frames;
    }
    Release('C');
    // The swing shows each of its first two cells for 0.2 s before the hitting one.
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 26);
    EXPECT_EQ(game.damenzu[0].sweetHit, 1);
    EXPECT_EQ(game.damenzu[0].flightDirection, 2);
    const float y = game.damenzu[0].y;
    Frames(10);
    EXPECT_GT(game.damenzu[0].y, y + 40);
}

TEST_F(DamenzuTest, AnAbsentDamenzuIsNeitherLaunchedNorDrawnNorHit) {
    Put(0, 300, 400, Absent);
    SwingOn(0, 1, kSweetSpot[1]);
    elDraw::Clear();
    stepDamenzu(0);
    EXPECT_EQ(game.damenzuState[0], Absent);
    EXPECT_FALSE(Marked(300, 390));
    EXPECT_FALSE(Marked(100, 200));  // no status line either
    EXPECT_FALSE(contacts.damenzuHitTests[0](48, 48, 300, 400, 0, 0));
}

// An enemy's question: a 48 x 48 picture whose top-left corner is (x, y) on the screen.
bool EnemyAsks(int k, float x, float y) {
    return contacts.damenzuHitTests[k](48, 48, x, y, 0, 0);
}

TEST_F(DamenzuTest, HitReachOfEachDamenzu) {
    struct Case {
        int k;
        uint8_t sweet;
        float centreDistance;  // from the hit centre to the enemy's centre, along x
        bool hit;
    };
    // Damenzu 1 and 2 reach 24 + 24 px round their centre; damenzu 0 reaches 24 + 4 round a hit
    // centre 52 px ahead of it, 24 + 8 after a sweet-spot hit.
    const Case cases[] = {{1, 0, 47.9f, true}, {1, 0, 48, false},   {2, 1, 47.9f, true},
                          {2, 0, 48, false},   {0, 0, 27.9f, true}, {0, 0, 28, false},
                          {0, 1, 31.9f, true}, {0, 1, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "damenzu " << c.k << " at " << c.centreDistance);
        Damenzu& d = Put(c.k, 300, 300, Flying);
        d.sweetHit = c.sweet;
        d.hitOffsetX = 52;  // flying right; damenzu 1 and 2 ignore it
        const float hitCentreX = 300 + 28 + (c.k == 0 ? 52 : 0);
        EXPECT_EQ(EnemyAsks(c.k, hitCentreX + c.centreDistance - 24, 328 - 24), c.hit);
        EXPECT_EQ(d.hitOffsetX, c.k == 0 ? 52 : 0);
    }
}

// Three enemies in a row across the flight: damenzu 0 hits each and flies on; damenzu 1 stops
// at the first.
TEST_F(DamenzuTest, DamenzuZeroPassesThroughARowOfEnemiesTheOthersStopAtTheFirst) {
    const float enemyX[3] = {330, 420, 510};
    for (int k : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "damenzu " << k);
        Put(k, 200, 400, Resting);
        SwingOn(k, 1, kBoxHit[1]);
        stepDamenzu(k);
        EndSwing();
        bool hit[3] = {};
        for (int frame = 0; frame < 100 && game.damenzuState[k] == Flying; ++frame) {
            for (int e = 0; e < 3; ++e)
                if (EnemyAsks(k, enemyX[e], 404)) hit[e] = true;
            stepDamenzu(k);
        }
        if (k == 0) {
            EXPECT_TRUE(hit[0] && hit[1] && hit[2]);
            EXPECT_GT(game.damenzu[0].x, 450.0f);  // flew on to the end of its 300 px
        } else {
            EXPECT_TRUE(hit[0]);
            EXPECT_FALSE(hit[1] || hit[2]);
            EXPECT_EQ(game.damenzuState[1], Landed);
            EXPECT_LT(game.damenzu[1].x, 330.0f);
        }
    }
}

TEST_F(DamenzuTest, TheDragonsBoxStopsEveryDamenzuAndOnlyFlyingOnesHit) {
    for (int k = 0; k < 3; ++k) {
        Damenzu& d = Put(k, 300, 150, Flying);
        d.landedTimer = 0.5f;
        EXPECT_TRUE(contacts.damenzuHitTests[k](150, 50, 250, 150, 1, 1));
        EXPECT_EQ(game.damenzuState[k], Landed);
        EXPECT_EQ(d.landedTimer, 0.0f);
        EXPECT_FALSE(contacts.damenzuHitTests[k](150, 50, 250, 150, 1, 1));  // landed now
    }
}

// A live enemy next to the damenzu's next position holds damenzu 1 and 2 where they are, and
// damenzu 0 too, except while it flies.
TEST_F(DamenzuTest, AnEnemyInTheWayHoldsTheDamenzuExceptDamenzuZeroInFlight) {
    game.sentries[0].state = 1;
    game.sentries[0].x = 400 + cameraX;  // screen (400, 400)
    game.sentries[0].y = 400 + cameraY;
    game.player.x = 100;
    game.player.y = 100;
    for (int k = 0; k < 3; ++k) {
        Damenzu& d = Put(k, 360, 396, Flying);  // centres 36 px apart
        d.vx = 200;
        d.flightDirection = 0;
        d.launchDirection = 1;
    }
    updateDamenzu();
    EXPECT_EQ(game.damenzu[0].touchingEnemy, 0);
    EXPECT_GT(game.damenzu[0].x, 360.0f);
    for (int k : {1, 2}) {
        EXPECT_EQ(game.damenzu[k].touchingEnemy, 1);
        EXPECT_EQ(game.damenzu[k].x, 360.0f);
    }
    game.sentries[0].state = 0;
    updateDamenzu();
    EXPECT_EQ(game.damenzu[1].touchingEnemy, 0);
    EXPECT_GT(game.damenzu[1].x, 360.0f);
}

TEST_F(DamenzuTest, HurtCostsThePrincessAPointAndGivesImmunityOfAboutFourAndAHalfSeconds) {
    struct Case {
        float animTimer;  // the animation's time when the blow lands
        int immuneFrames;
    };
    // Two hurt steps of 0.3 s (the first counts on from the animation's time), then 241 frames of
    // the 4 s countdown and one frame that finds it run out: 4.3 to 4.6 s.
    const Case cases[] = {{0.0f, 18 + 18 + 241}, {0.29f, 1 + 18 + 241}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "animTimer " << c.animTimer);
        game.player.hp = 10;
        game.player.invulnerable = 1;  // the princess's own immunity does not spare her
        Damenzu& d = Put(2, 300, 300, Resting);
        d.animTimer = c.animTimer;
        hurtDamenzu(2, 1.0f);
        EXPECT_EQ(game.player.hp, 9);
        EXPECT_EQ(d.hurt, 1);
        EXPECT_EQ(d.hurtStep, 0);
        int frames = 0;
        bool blinked = false;
        while (d.hurt == 1 && frames < 400) {
            stepDamenzu(2);
            ++frames;
            if (d.hurt == 1) hurtDamenzu(2, 1.0f);  // ignored while immune
            blinked = blinked || d.blink == 1;
        }
        EXPECT_EQ(frames, c.immuneFrames + 1);
        EXPECT_GE(c.immuneFrames / 60.0, 4.3);
        EXPECT_LE(c.immuneFrames / 60.0, 4.62);
        EXPECT_TRUE(blinked);
        EXPECT_EQ(game.player.hp, 9);
        hurtDamenzu(2, 1.0f);
        EXPECT_EQ(game.player.hp, 8);
    }
}

TEST_F(DamenzuTest, TheHurtAnimationHoldsTheDamenzuStill) {
    game.player.hp = 5;
    Damenzu& d = Put(0, 500, 300, Following);
    game.damenzuSlot[0] = 3;
    d.vx = -80;
    d.facing = 3;
    hurtDamenzu(0, 2.5f);  // from the left: the left-facing row
    stepDamenzu(0);
    EXPECT_EQ(d.x, 500.0f);
    EXPECT_EQ(d.cellColumn, 6);
    EXPECT_EQ(d.cellRow, 3);
    EXPECT_EQ(d.hurtTimer, 4.0f);  // no countdown during the animation
    for (int i = 0; i < 18; ++i) stepDamenzu(0);
    EXPECT_EQ(d.cellColumn, 7);
    EXPECT_EQ(d.x, 500.0f);
}

TEST_F(DamenzuTest, FlyingGatheringAndAbsentDamenzuCannotBeHurt) {
    for (int32_t state : {Flying, Gathering, Absent}) {
        SCOPED_TRACE(testing::Message() << "state " << state);
        game.player.hp = 10;
        Damenzu& d = Put(1, 300, 300, state);
        hurtDamenzu(1, 0.0f);
        EXPECT_EQ(d.hurt, 0);
        EXPECT_EQ(d.hurtStep, 2);
        EXPECT_EQ(game.player.hp, 10);
    }
    for (int32_t state : {Following, Resting, Waiting, Landed, Carried, Returning}) {
        game.player.hp = 10;
        Put(1, 300, 300, state);
        hurtDamenzu(1, 0.0f);
        EXPECT_EQ(game.player.hp, 9) << "state " << state;
    }
}

TEST_F(DamenzuTest, AfterTheDefeatTheDamenzuTakeFrightThenFleeOffTheScreen) {
    std::srand(7);
    game.player.hp = 0;
    Put(0, 300, 300, Resting);
    Put(1, 400, 250, Flying);
    Put(2, 200, 350, Absent);
    int frightened = 0;
    while (game.damenzu[0].x == 300 && game.damenzu[0].y == 300 && frightened < 100) {
        for (int k = 0; k < 3; ++k) stepDamenzu(k);
        ++frightened;
        if (game.damenzu[0].x == 300 && game.damenzu[0].y == 300) {
            EXPECT_GE(game.damenzu[0].cellColumn, 9);
            EXPECT_LE(game.damenzu[0].cellColumn, 10);
        }
    }
    // Sixty float steps of 1/60 stay under 1 s: the flight starts on the 61st frame.
    EXPECT_EQ(frightened, 61);
    for (int k : {0, 1}) {
        const Damenzu& d = game.damenzu[k];
        const float expectedX =
            (k == 0 ? 300.0f : 400.0f) +
            static_cast<float>(std::cos(d.departAngle * 3.141592 / 180) * kStep * 400);
        EXPECT_NEAR(d.x, expectedX, 0.001) << k;
        EXPECT_GE(d.cellColumn, 11);
    }
    EXPECT_EQ(game.damenzu[2].x, 200.0f);  // an absent one stays out of play

    int frames = 0;
    while (game.damenzuState[0] != Absent && frames < 300) {
        const float x = game.damenzu[0].x, y = game.damenzu[0].y;
        stepDamenzu(0);
        ++frames;
        if (game.damenzuState[0] == Absent) {
            EXPECT_TRUE(x >= -60 && x <= 804 && y >= -60 && y <= 604);
            const Damenzu& d = game.damenzu[0];
            EXPECT_TRUE(d.x < -60 || d.x > 804 || d.y < -60 || d.y > 604);
        }
    }
    EXPECT_EQ(game.damenzuState[0], Absent);
    EXPECT_LE(frames, 80);  // at most 600 px at 400 px/s
}

TEST_F(DamenzuTest, PlacingAtAMarkerTurnsWorldIntoScreenPositions) {
    game.damenzu[1].animTimer = 0.25f;
    placeDamenzu(1, 1000, 700);
    EXPECT_EQ(game.damenzu[1].x, 1000 - cameraX);
    EXPECT_EQ(game.damenzu[1].y, 700 - cameraY);
    EXPECT_EQ(game.damenzuState[1], Waiting);
    EXPECT_EQ(game.damenzuSlot[1], -1);
    EXPECT_EQ(game.damenzu[1].hurtStep, 2);
    EXPECT_EQ(game.damenzu[1].animTimer, 0.25f);
}

// The room change as the frame runs it: the damenzu fly onto the princess, ride along while the
// picture slides, then walk back to the slots the change gave them.
class RoomChangeTest : public DamenzuTest {
  protected:
    static bool AllCarried() {
        return game.damenzuState[0] == Carried && game.damenzuState[1] == Carried &&
               game.damenzuState[2] == Carried;
    }
    // Frames until all three are carried (the gathering), or -1 after `limit`.
    int GatheringFrames(int limit) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (AllCarried()) return n;
            EXPECT_EQ(game.roomState.cameraVX, 0.0f);  // nothing slides while they gather
            EXPECT_EQ(game.roomState.cameraVY, 0.0f);
        }
        return -1;
    }
};

TEST_F(RoomChangeTest, TheDamenzuGatherRideAlongAndReturnToTheirSlots) {
    game.player.x = 737;  // past the right edge of room (1, 1)
    game.player.y = 252;
    Put(0, 600, 260, Resting);
    Put(1, 100, 100, Waiting);
    Put(2, -70, 300, Absent);  // fled off the screen earlier: it comes back too
    game.damenzu[1].animTimer = 0.25f;
    const int gathering = GatheringFrames(60);
    // Each homes at twice its starting distance per second on each axis, along a curve that
    // ends within 8 px of her centre: half a second to less than one.
    EXPECT_GE(gathering, 30);
    EXPECT_LE(gathering, 55);
    EXPECT_EQ(game.damenzuSlot[0],
              1);  // ordered by y for a move to the right: the middle goes ahead
    EXPECT_EQ(game.damenzuSlot[1], 0);  // the smallest y: above
    EXPECT_EQ(game.damenzuSlot[2], 2);  // the largest y: below

    int sliding = 0;
    while (game.player.inputLocked == 1 && sliding < 100) {
        Frame();
        ++sliding;
        for (int k = 0; k < 3; ++k) {
            if (game.damenzuState[k] != Carried) continue;
            EXPECT_EQ(game.damenzu[k].x, game.player.x + 24);
            EXPECT_EQ(game.damenzu[k].y, game.player.y + 24);
        }
    }
    EXPECT_EQ(roomCol, 2);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.damenzuState[k], Returning) << k;

    for (int n = 0; n < 120; ++n) Frame();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "damenzu " << k);
        EXPECT_EQ(game.damenzuState[k], Resting);
        // Damenzu 0 took the right slot, 72 px right of her centre; 1 the one 72 px above; 2 the
        // one 72 px below.
        const SlotOffset slot = k == 0   ? SlotOffset{72, 0}
                                : k == 1 ? SlotOffset{0, -72}
                                         : SlotOffset{0, 72};
        EXPECT_NEAR(game.damenzu[k].x + 28, game.player.x + 48 + slot.x, 2.0);
        EXPECT_NEAR(game.damenzu[k].y + 28, game.player.y + 48 + slot.y, 2.0);
    }
}

// A swing begun just before the change hits while the damenzu gather and ride: they are not
// launched, and the slide starts.
TEST_F(RoomChangeTest, ASwingDuringTheGatheringLaunchesNobody) {
    game.player.x = 700;
    game.player.y = 252;
    game.player.direction = 2;  // up: its hit box reaches a carried damenzu
    for (int k = 0; k < 3; ++k) Put(k, 740 + 4 * k, 280 + 4 * k, Resting);
    Press('C');
    Frame();
    Release('C');
    ASSERT_EQ(game.player.swinging, 1);
    game.player.x = 737;
    bool swingReachedOne = false;
    int frames = 0;
    while ((game.roomState.shiftState != 0 || frames == 0) && frames < 300) {
        Frame();
        ++frames;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NE(game.damenzuState[k], Flying) << "frame " << frames;
            const SwingHit hit = swingHitTest(static_cast<int>(game.damenzu[k].x),
                                              static_cast<int>(game.damenzu[k].y), 56, 56, 48, 48);
            swingReachedOne = swingReachedOne || hit.result > 0;
        }
    }
    EXPECT_TRUE(swingReachedOne);  // without the rule one would have been sent flying
    EXPECT_EQ(game.roomState.shiftState, 0);
    EXPECT_EQ(roomCol, 2);
    EXPECT_LT(frames, 120);
}

// From far across the screen the homing step is longer than the 16-pixel window round the
// princess and jumps to and fro over it; the time limit ends the chase.
TEST_F(RoomChangeTest, ADamenzuThatCannotSettleOnThePrincessCountsAsArrivedAfterTheLimit) {
    game.player.x = -33;
    game.player.y = -37;  // past the top edge of room (1, 1)
    Put(0, 675, -4, Resting);
    Put(1, 10, 10, Resting);
    Put(2, 20, 20, Resting);
    const int gathering = GatheringFrames(300);
    const int limitFrames = static_cast<int>(kGatheringLimit * 60);
    EXPECT_GE(gathering, limitFrames);
    EXPECT_LE(gathering, limitFrames + 2);
    int frames = 0;
    while (game.roomState.shiftState != 0 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(game.roomState.shiftState, 0);
    EXPECT_EQ(roomRow, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.damenzuState[k], Returning) << k;
}

TEST_F(RoomChangeTest, TheGatheringTimeStartsAgainWithEachRoomChange) {
    Put(0, 675, -4, Gathering);
    game.damenzu[0].homingSpeedX = 0;  // it cannot come any closer
    game.player.x = -33;
    game.player.y = -37;
    for (int n = 0; n < 60; ++n) stepDamenzu(0);
    EXPECT_NEAR(game.gatheringTime[0], 1.0f, 0.02f);
    game.damenzuState[0] = Resting;
    stepDamenzu(0);
    EXPECT_EQ(game.gatheringTime[0], 0.0f);
    game.damenzuState[0] = Gathering;
    for (int n = 0; n < 60; ++n) stepDamenzu(0);
    EXPECT_EQ(game.damenzuState[0], Gathering);
}

}  // namespace
