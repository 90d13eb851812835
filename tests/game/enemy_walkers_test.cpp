// Brawlers and prowlers: the wander cycle and its blocked steps, sight and chase, the blow and its
// hits on the princess and the damenzu, and what tells the two kinds apart.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/state/game_state.h"
#include "tests/game/enemy_fixture.h"

namespace {

class WalkerTest : public EnemyTest {
  protected:
    // A brawler (or prowler) whose picture shows at screen (sx, sy).
    static Walker& BrawlerAt(float sx, float sy) {
        spawnBrawler(0, kLeft + sx, kTop + sy);
        return game.brawlers[0];
    }
    static Walker& ProwlerAt(float sx, float sy) {
        spawnProwler(0, kLeft + sx, kTop + sy);
        return game.prowlers[0];
    }
    // This wander cycle's direction already drawn.
    static void Heading(Walker& w, int direction) {
        w.cycleStarted = 1;
        w.wanderDirection = direction;
    }
    // Marks the 8 x 8 cell under world pixel (wx, wy) blocked.
    static void Block(int wx, int wy) { attrMap[wy / 8][wx / 8] = 1; }
    // The pixels of the diagnostics corner (0, 0)-(160, 60).
    static std::vector<uint32_t> Corner() {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 60; y += 1)
            for (int x = 0; x < 160; x += 1) pixels.push_back(BackBufferPixel(x, y));
        return pixels;
    }
};

struct StepCase {
    int direction;
    int moveCode;
    float heading;
    int faceRow;
    int sx, sy;  // sign of the step on each axis
};

TEST_F(WalkerTest, EachWanderDirectionStepsFiftyPixelsASecond) {
    const StepCase cases[] = {
        {1, 10, 0, 2, 1, 0},       {2, 1000, 180, 1, -1, 0}, {3, 1, 270, 3, 0, -1},
        {4, 100, 90, 0, 0, 1},     {5, 11, 315, 2, 1, -1},   {6, 110, 45, 2, 1, 1},
        {7, 1001, 225, 1, -1, -1}, {8, 1100, 135, 1, -1, 1},
    };
    for (const StepCase& c : cases) {
        Walker& w = BrawlerAt(300, 200);
        Heading(w, c.direction);
        const float x = w.x, y = w.y;
        stepWalker(w);
        EXPECT_EQ(w.moveCode, c.moveCode) << "direction " << c.direction;
        EXPECT_EQ(w.heading, c.heading);
        EXPECT_EQ(w.faceRow, c.faceRow);
        EXPECT_EQ(w.action, Walk);
        const float dx = w.x - x, dy = w.y - y;
        // Positions near 1000 px keep about 1e-4 px.
        EXPECT_NEAR(std::hypot(dx, dy), 50.0f / 60, 3e-4) << "direction " << c.direction;
        EXPECT_EQ(dx > 1e-3f ? 1 : dx < -1e-3f ? -1 : 0, c.sx) << "direction " << c.direction;
        EXPECT_EQ(dy > 1e-3f ? 1 : dy < -1e-3f ? -1 : 0, c.sy) << "direction " << c.direction;
    }
}

TEST_F(WalkerTest, AWanderCycleWalksTwoSecondsStandsOneAndDrawsANewDirection) {
    unsigned seed = 1;
    int first = 0, second = 0;
    for (;; ++seed) {
        std::srand(seed);
        first = std::rand() % 100;
        second = std::rand() % 100;
        if (wanderTable[first] != 0) break;
    }
    std::srand(seed);
    Walker& w = BrawlerAt(300, 200);
    const float x = w.x, y = w.y;
    stepWalker(w);
    EXPECT_EQ(w.wanderRoll, first);
    EXPECT_EQ(w.wanderDirection, wanderTable[first]);
    for (int frame = 2; frame <= 120; ++frame) stepWalker(w);
    EXPECT_NEAR(std::hypot(w.x - x, w.y - y), 100.0f, 0.02f);
    EXPECT_NE(w.moveCode, 0);
    const float x2 = w.x, y2 = w.y;
    for (int frame = 121; frame <= 181; ++frame) {
        stepWalker(w);
        EXPECT_EQ(w.moveCode, 0) << "frame " << frame;
        EXPECT_EQ(w.heading, 400.0f);
        EXPECT_EQ(w.action, Stand);
    }
    EXPECT_EQ(w.x, x2);
    EXPECT_EQ(w.y, y2);
    EXPECT_EQ(w.cycleStarted, 0);
    EXPECT_EQ(w.wanderTimer, 0.0f);
    stepWalker(w);
    EXPECT_EQ(w.wanderRoll, second);
    EXPECT_EQ(w.wanderDirection, wanderTable[second]);
}

TEST_F(WalkerTest, TheWanderTableGivesEachDirectionTwelveChancesInAHundred) {
    int counts[9] = {};
    for (int v : wanderTable) ++counts[v];
    EXPECT_EQ(counts[0], 4);
    for (int d = 1; d <= 8; ++d) EXPECT_EQ(counts[d], 12) << d;
    EXPECT_EQ(wanderTable[11], 1);
    EXPECT_EQ(wanderTable[12], 2);
    EXPECT_EQ(wanderTable[95], 8);
    EXPECT_EQ(wanderTable[96], 0);
}

struct BlockCase {
    int direction;
    int wall;  // 0 up, 1 down, 2 left, 3 right
    bool moves;
};

TEST_F(WalkerTest, AStepTowardABlockedSideIsSkippedAndTheWalkerStands) {
    // The brawler at world (1068, 776) probes from (1052, 764): up row 98, down row 101, left
    // column 131, right column 137.
    const int walls[4][2] = {{1072, 788}, {1072, 812}, {1052, 800}, {1100, 800}};
    const BlockCase cases[] = {
        {1, 3, false}, {2, 2, false}, {3, 0, false}, {4, 1, false}, {5, 0, false},
        {5, 3, false}, {6, 1, false}, {6, 3, false}, {7, 0, false}, {7, 2, false},
        {8, 1, false}, {8, 2, false}, {1, 0, true},  {3, 3, true},  {6, 0, true},
    };
    for (const BlockCase& c : cases) {
        std::memset(attrMap, 0, sizeof attrMap);
        Block(walls[c.wall][0], walls[c.wall][1]);
        Walker& w = BrawlerAt(300, 200);
        ASSERT_EQ(w.x, 1068.0f);
        Heading(w, c.direction);
        w.faceRow = 3;
        const float x = w.x, y = w.y;
        stepWalker(w);
        const bool moved = w.x != x || w.y != y;
        EXPECT_EQ(moved, c.moves) << "direction " << c.direction << " wall " << c.wall;
        if (!c.moves) {
            EXPECT_EQ(w.moveCode, 0);
            EXPECT_EQ(w.heading, 400.0f);
            EXPECT_EQ(w.faceRow, 3);  // faces as before
            EXPECT_EQ(w.action, Stand);
        }
    }
}

TEST_F(WalkerTest, ProbesOffTheMapCountAsWalls) {
    struct EdgeCase {
        float x, y;
        int direction;
        bool moves;
    };
    const EdgeCase cases[] = {
        {7, 500, 2, false},     // the left probe 9 px off the map
        {7, 500, 1, true},      //   while the way right is open
        {9, 500, 2, true},      // 7 px off still falls in column 0 (division toward zero)
        {2300, 500, 1, false},  // the right probe beyond column 287
        {500, 1700, 4, false},  // the lower probe below row 215
        {500, 1700, 3, true},  {500, 2, 3, true},  // the upper probe at row 1
    };
    for (const EdgeCase& c : cases) {
        spawnProwler(0, c.x, c.y);
        Walker& w = game.prowlers[0];
        Heading(w, c.direction);
        stepWalker(w);
        EXPECT_EQ(w.moveCode != 0, c.moves) << c.x << ", " << c.y << " direction " << c.direction;
    }
}

TEST_F(WalkerTest, WalkingShowsColumnsOneTwoOneThreeAndStandingZeroOne) {
    game.pictures.brawlerObject = Sheet(2);
    Walker& w = BrawlerAt(300, 300);
    Heading(w, 4);  // down, row 0
    const int step = FramesToPass(0.5f);
    std::vector<int> columns;
    for (int frame = 1; frame <= 5 * step; ++frame) {
        w.wanderTimer = 0;  // one long walk
        Run(updateBrawlers);
        if (frame % step == 0)
            columns.push_back(
                CellAt(static_cast<int>(w.x - kLeft) + 24, static_cast<int>(w.y - kTop) + 24)
                    .column);
    }
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 1, 3, 1}));
    Heading(w, 0);
    w.animFrame = 0;
    w.wanderTimer = 0;
    columns.clear();
    for (int frame = 1; frame <= 3 * step; ++frame) {
        Run(updateBrawlers);
        if (frame % step == 0)
            columns.push_back(
                CellAt(static_cast<int>(w.x - kLeft) + 24, static_cast<int>(w.y - kTop) + 24)
                    .column);
    }
    EXPECT_EQ(columns, (std::vector<int>{1, 0, 1}));
}

struct SightCase {
    float px;  // the princess's screen x, level with the walker
    bool brawlerSees, prowlerSees;
};

TEST_F(WalkerTest, SightReachesUnderAHundredAndFiftyPixelsFromEachKindsReference) {
    // The walker's centre (324, 224); a brawler looks at the target's point (24, 24), a prowler
    // at (48, 48).
    const SightCase cases[] = {
        {151, true, true},   {150, false, true},  {127, false, true},
        {126, false, false}, {450, false, false},
    };
    for (const SightCase& c : cases) {
        game.player.x = c.px;
        game.player.y = 200 - 24 + 24;  // level with the brawler's reference
        Walker& b = BrawlerAt(300, 200);
        senseWalker(b);
        EXPECT_EQ(b.state == Chasing, c.brawlerSees) << c.px;
        game.player.y = 200 - 24;  // level with the prowler's reference
        Walker& p = ProwlerAt(300, 200);
        senseWalker(p);
        EXPECT_EQ(p.state == Chasing, c.prowlerSees) << c.px;
    }
}

TEST_F(WalkerTest, TheChaseGoesForThePrincessFirstThenTheLowestDamenzu) {
    Walker& w = BrawlerAt(300, 200);
    game.player.x = 200;  // to the left
    game.player.y = 200;
    game.damenzu[0].x = 400;  // to the right
    game.damenzu[0].y = 200;
    senseWalker(w);
    ASSERT_EQ(w.state, Chasing);
    EXPECT_EQ(w.near[0], 1);
    EXPECT_EQ(w.near[1], 0);  // not looked at once the princess is near
    stepWalker(w);
    EXPECT_LT(w.vx, 0);
    EXPECT_EQ(w.faceRow, 1);
    EXPECT_FLOAT_EQ(w.heading, aimAngle(200 + 24 - (300 + 12), 200 + 24 - (200 + 12)));

    MoveAway();
    game.damenzu[1].x = 300;  // below
    game.damenzu[1].y = 300;
    game.damenzu[2].x = 300;  // above
    game.damenzu[2].y = 100;
    w.near[0] = 0;
    senseWalker(w);
    stepWalker(w);
    EXPECT_GT(w.vy, 0);
    EXPECT_EQ(w.faceRow, 0);
    EXPECT_EQ(w.damenzuHeading[1],
              aimAngle(300 + 24 - (w.x - cameraX + 12), 300 + 24 - (w.y - cameraY + 12)));
    EXPECT_NEAR(std::hypot(w.vx, w.vy), 50.0f, 1e-4);
    EXPECT_EQ(w.action, Walk);
}

TEST_F(WalkerTest, ChasingMovesEachAxisUntilAWallBlocksIt) {
    Walker& w = BrawlerAt(300, 200);
    w.state = Chasing;
    w.vx = 30;
    w.vy = 40;
    Block(1100, 800);  // the right probe
    const float x = w.x, y = w.y;
    stepWalker(w);
    EXPECT_EQ(w.x, x);
    EXPECT_EQ(w.y, y + elSystem::frameTime * 40);
}

TEST_F(WalkerTest, AProwlerGivesUpWhenNobodyIsNearButABrawlerKeepsGoing) {
    Walker& b = BrawlerAt(300, 200);
    Walker& p = ProwlerAt(300, 200);
    for (Walker* w : {&b, &p}) {
        w->state = Chasing;
        w->action = Walk;
        w->vx = 50;
        w->wanderTimer = 1.25f;
    }
    senseWalker(b);
    senseWalker(p);
    EXPECT_EQ(b.state, Chasing);
    EXPECT_EQ(p.state, Active);
    const float x = b.x;
    for (int i = 0; i < 60; ++i) stepWalker(b);
    EXPECT_NEAR(b.x - x, 50.0f, 0.01f);  // on with its last velocity
    EXPECT_EQ(b.action, Walk);
    stepWalker(p);
    EXPECT_EQ(p.wanderTimer, 1.25f + elSystem::frameTime);  // wandering from where it stood
    // The brawler turns to a target as soon as one comes near.
    game.player.x = 250 + b.x - x;
    game.player.y = 300;
    senseWalker(b);
    stepWalker(b);
    EXPECT_GT(b.vy, 0);
}

// A brawler chasing the princess from 10 px, facing `faceRow`, its blow about to start.
class BlowTest : public WalkerTest {
  protected:
    Walker& ReadyToStrike(int faceRow) {
        Walker& w = BrawlerAt(300, 200);
        w.state = Chasing;
        w.faceRow = faceRow;
        game.player.x = 290;
        game.player.y = 200;
        w.near[0] = 1;  // seen at 10 px in the frame before
        w.distance[0] = 10;
        return w;
    }
};

TEST_F(BlowTest, ABlowIsDangerousOnItsSixthAndSeventhFramesAndHurtsOncePerImmunity) {
    game.pictures.blowEffectObjects[0] = Sheet(3, 1, 1, 48);
    Walker& w = ReadyToStrike(0);
    const int step = FramesToPass(0.5f);
    std::vector<int> hurtFrames, effectFrames;
    for (int frame = 1; frame <= 4 * step + 1; ++frame) {
        const int hp = game.player.hp;
        Run(updateBrawlers);
        if (game.player.hp != hp) hurtFrames.push_back(frame);
        if (CellAt(310, 240).sheet == 3) effectFrames.push_back(frame);  // the box below
        if (frame == 1) {
            EXPECT_EQ(w.action, Blow);  // straight to the blow
        }
        if (frame == 2 * step + 10) game.player.invulnerable = 0;  // the immunity has run out
    }
    EXPECT_EQ(hurtFrames, (std::vector<int>{2 * step, 2 * step + 11}));
    ASSERT_EQ(effectFrames.size(), 2u * step);
    EXPECT_EQ(effectFrames.front(), 2 * step);
    EXPECT_EQ(effectFrames.back(), 4 * step - 1);
    EXPECT_EQ(game.player.recoilAngle, 4.712388f);  // from the princess up towards the brawler
    EXPECT_EQ(game.player.invulTimer, 1.0f);
    EXPECT_EQ(game.player.control, 0);
    EXPECT_EQ(w.faceRow, 0);  // it kept its facing
    // The blow ended on the step after frame 7 and at 10 px the next one has begun.
    EXPECT_EQ(w.action, Blow);
    EXPECT_EQ(w.animFrame, 0);
}

struct BoxCase {
    int faceRow;
    float tx, ty;  // a target's screen position
    bool touched;
};

TEST_F(BlowTest, EachFacingHasItsOwnBlowBox) {
    // The brawler at screen (300, 200); the box's corner is its offset less 24 on each axis.
    const BoxCase cases[] = {
        {0, 276 + 47, 200 - 47, true}, {0, 276 + 48, 200, false},   {0, 276, 200 + 48, false},
        {1, 268 - 47, 176, true},      {1, 268 - 48, 176, false},   {2, 300 + 47, 176, true},
        {2, 300, 176 + 48, false},     {3, 276, 168 - 47.5f, true}, {3, 276, 168 + 48, false},
    };
    for (const BoxCase& c : cases) {
        Walker& w = BrawlerAt(300, 200);
        w.action = Blow;
        w.animFrame = 6;
        w.faceRow = c.faceRow;
        game.player.hp = 20;
        game.player.invulnerable = 0;
        game.player.x = c.tx;
        game.player.y = c.ty;
        blowCheck(w);
        EXPECT_EQ(game.player.hp, c.touched ? 19 : 20)
            << "facing " << c.faceRow << " at " << c.tx << ", " << c.ty;
        if (c.touched) {
            EXPECT_EQ(game.player.recoilAngle, recoilAngles[c.faceRow]);
        }
    }
    EXPECT_EQ(recoilAngles[1], 0.0f);
    EXPECT_EQ(recoilAngles[2], 3.141592f);
    EXPECT_EQ(recoilAngles[3], 1.570796f);
}

TEST_F(BlowTest, AHurtDamenzuCostsThePrincessAHitPointEvenWhileSheIsImmune) {
    Walker& w = BrawlerAt(300, 200);
    w.action = Blow;
    w.animFrame = 7;
    w.faceRow = 2;  // the box's corner at (300, 176)
    game.player.x = 310;
    game.player.y = 180;
    game.player.invulnerable = 1;
    const int32_t states[3] = {Following, Flying, Resting};
    for (int k = 0; k < 3; ++k) {
        game.damenzuState[k] = states[k];
        game.damenzu[k].x = 305;
        game.damenzu[k].y = 170;
    }
    game.damenzu[2].hurt = 1;  // still immune from an earlier blow
    blowCheck(w);
    EXPECT_EQ(game.player.hp, 19);  // damenzu 0 only
    EXPECT_EQ(game.damenzu[0].hurt, 1);
    EXPECT_EQ(game.damenzu[0].hurtAngle, 3.141592f);
    EXPECT_EQ(game.damenzu[0].hurtTimer, 4.0f);
    EXPECT_EQ(game.damenzu[0].hurtStep, 0);
    EXPECT_EQ(game.damenzu[1].hurt, 0);  // a flying damenzu cannot be hurt
    // One blow frame touches the princess and a damenzu at once: each costs a point.
    game.player.invulnerable = 0;
    game.player.hp = 20;
    game.damenzu[0].hurt = 0;
    game.damenzuState[1] = Gathering;
    blowCheck(w);
    EXPECT_EQ(game.player.hp, 18);
    EXPECT_EQ(game.damenzu[1].hurt, 0);
}

TEST_F(BlowTest, AProwlersBlowHurtsNobody) {
    Walker& w = ProwlerAt(300, 200);
    w.state = Chasing;
    game.player.x = 290;
    game.player.y = 200 - 24;
    for (int i = 0; i < 200; ++i) Run(updateProwlers);
    EXPECT_EQ(game.player.hp, 20);
    EXPECT_EQ(w.action, Blow);
}

TEST_F(BlowTest, TheBrawlersDiagnosticsNameItsStepAndAction) {
    struct TextCase {
        int state;
        int direction;
        bool blocked;
        const char* text;
        int action;
    };
    const TextCase cases[] = {
        {Active, 1, false, "右", Walk},     {Active, 2, false, "左", Walk},
        {Active, 3, false, "上", Walk},     {Active, 4, false, "下", Walk},
        {Active, 5, false, "右上", Walk},   {Active, 6, false, "右下", Walk},
        {Active, 7, false, "左上", Walk},   {Active, 8, false, "左下", Walk},
        {Active, 0, false, "静止", Stand},  {Active, 1, true, "静止", Stand},
        {Chasing, 0, false, "追従", Stand},
    };
    for (const TextCase& c : cases) {
        std::memset(attrMap, 0, sizeof attrMap);
        if (c.blocked) Block(1100, 800);
        Walker& w = BrawlerAt(300, 200);
        w.state = c.state;
        Heading(w, c.direction);
        elDraw::Clear();
        stepWalker(w);
        const std::vector<uint32_t> printed = Corner();
        elDraw::Clear();
        elDraw::Print(0, 0, "%s", Sjis(c.text).c_str());
        elDraw::Print(0, 20, "act=%d", c.action);
        const std::vector<uint32_t> expected = Corner();
        EXPECT_NE(std::count(expected.begin(), expected.end(), 0u), 160 * 60);
        EXPECT_TRUE(printed == expected) << c.text;
    }
    // A prowler prints nothing.
    Walker& p = ProwlerAt(300, 200);
    Heading(p, 1);
    elDraw::Clear();
    stepWalker(p);
    const std::vector<uint32_t> corner = Corner();
    EXPECT_EQ(std::count(corner.begin(), corner.end(), 0u), 160 * 60);
}

TEST_F(BlowTest, ATouchPrintsItsNoticeEvenWhenItChangesNothing) {
    Walker& w = BrawlerAt(300, 200);
    w.action = Blow;
    w.animFrame = 6;
    game.player.x = 280;
    game.player.y = 200;
    game.player.invulnerable = 1;
    elDraw::Clear();
    blowCheck(w);
    std::vector<uint32_t> printed;
    for (int x = 0; x < 120; ++x) printed.push_back(BackBufferPixel(x, 48));
    elDraw::Clear();
    elDraw::Print(0, 40, "%s", Sjis("当たった").c_str());
    std::vector<uint32_t> expected;
    for (int x = 0; x < 120; ++x) expected.push_back(BackBufferPixel(x, 48));
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0u), 120);
    EXPECT_TRUE(printed == expected);
    EXPECT_EQ(game.player.hp, 20);
}

}  // namespace
