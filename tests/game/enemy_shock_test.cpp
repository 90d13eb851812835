// The shock field that damenzu 2 spreads while it lies landed: its reach, its length, its frozen
// course off the view, the holding of each kind and the field picture the brawlers draw.
#include "game/state/game_state.h"
#include "tests/game/enemy_fixture.h"

namespace {

class ShockFieldTest : public EnemyTest {
  protected:
    // Damenzu 2 landed with its picture at screen (sx, sy).
    static void Land(float sx, float sy, int sweet = 0) {
        game.damenzuState[2] = Landed;
        game.damenzu[2].x = sx;
        game.damenzu[2].y = sy;
        game.damenzu[2].sweetHit = static_cast<uint8_t>(sweet);
    }
    // Damenzu 2 up again and away.
    static void Leave() {
        game.damenzuState[2] = Waiting;
        game.damenzu[2].x = game.damenzu[2].y = 3000;
    }
    // The frame on which a float timer from 0 first reaches `limit`.
    static int FramesToReach(float limit) {
        float t = 0;
        int n = 0;
        while (t < limit && n < 100000) {
            t += elSystem::frameTime;
            ++n;
        }
        return n;
    }
};

struct ReachCase {
    int sweet;
    float dx, dy;  // enemy centre minus field centre
    bool held;
};

TEST_F(ShockFieldTest, HoldsEnemiesCloserThanHalfTheDiameter) {
    const ReachCase cases[] = {
        {0, 124, 0, true},     {0, 125, 0, false},       {0, 0, -124.5f, true},
        {0, 75, 100, false},   {0, 74, 99, true},        {1, 187, 0, true},
        {1, 187.5f, 0, false}, {1, -112.5f, 150, false}, {1, -112, 149.5f, true},
        {1, 126, 0, true},
    };
    for (const ReachCase& c : cases) {
        spawnSentry(0, kLeft + 300 + c.dx, kTop + 200 + c.dy);
        game.sentries[0].shocked = 0;
        game.sentries[0].shockTimer = 0;
        Land(300, 200, c.sweet);
        updateSentries();
        EXPECT_EQ(game.sentries[0].state, c.held ? Shocked : Active) << c.dx << ", " << c.dy;
        EXPECT_EQ(game.sentries[0].faceRow, c.held ? 4 : 0);
        EXPECT_EQ(game.sentries[0].shocked, 1);  // every enemy on the screen runs the field
        EXPECT_EQ(game.sentries[0].shockDiameter, c.sweet ? 375.0f : 250.0f);
    }
}

TEST_F(ShockFieldTest, LastsFourSecondsOrSixAfterASweetSpotHit) {
    for (int sweet : {0, 1}) {
        spawnSentry(0, kLeft + 300, kTop + 200);
        Sentry& s = game.sentries[0];
        s.shocked = 0;
        s.shockTimer = 0;
        Land(300, 200, sweet);
        updateSentries();
        Leave();
        const int end = FramesToReach(sweet ? 6.0f : 4.0f);
        EXPECT_EQ(end, sweet ? 360 : 241);
        Run(updateSentries, end - 2);
        EXPECT_EQ(s.state, Shocked) << "sweet " << sweet;
        Run(updateSentries);
        EXPECT_EQ(s.state, Active) << "sweet " << sweet;
        EXPECT_EQ(s.faceRow, 0);
        EXPECT_EQ(s.shocked, 0);
        EXPECT_EQ(s.shockTimer, 0.0f);
    }
}

TEST_F(ShockFieldTest, AnEnemyOutOfViewKeepsItsFieldFrozenWithTheCentreItCaptured) {
    spawnSentry(0, kLeft + 300, kTop + 200);
    Sentry& s = game.sentries[0];
    Land(310, 200);
    Run(updateSentries, 60);
    Leave();
    const float timer = s.shockTimer;
    cameraY += 700;
    Run(updateSentries, 400);
    EXPECT_EQ(s.shockTimer, timer);
    EXPECT_EQ(s.state, Shocked);
    cameraY -= 700;
    Land(700, 500);  // a later landing far away does not move the running field
    Run(updateSentries);
    Leave();
    EXPECT_EQ(s.shockX, 310.0f);
    EXPECT_EQ(s.state, Shocked);  // still held by the old centre
    int more = 1;
    while (s.state == Shocked && more < 1000) {
        Run(updateSentries);
        ++more;
    }
    EXPECT_EQ(60 + more, FramesToReach(4.0f));
}

TEST_F(ShockFieldTest, ASweetHitLandingLengthensARunningFieldWithoutMovingIt) {
    spawnSentry(0, kLeft + 300, kTop + 200);
    Sentry& s = game.sentries[0];
    Land(300, 200, 0);
    Run(updateSentries);
    Leave();
    Run(updateSentries, 119);
    Land(600, 400, 1);
    Run(updateSentries);
    Leave();
    EXPECT_EQ(s.shockX, 300.0f);
    EXPECT_EQ(s.shockY, 200.0f);
    EXPECT_EQ(s.shockDuration, 6.0f);
    int frame = 121;
    while (s.state == Shocked && frame < 1000) {
        Run(updateSentries);
        ++frame;
    }
    EXPECT_EQ(frame, FramesToReach(6.0f));
    // A landing after the end starts a new field around the new place.
    Land(500, 300, 0);
    Run(updateSentries);
    EXPECT_EQ(s.shockX, 500.0f);
    EXPECT_EQ(s.state, Active);  // 200 px away: out of reach
}

TEST_F(ShockFieldTest, HeldStandingEnemiesShakeAndKeepTheLastShakeAfterTheField) {
    game.pictures.sentryObject = Sheet(1);
    spawnSentry(0, kLeft + 300, kTop + 200);
    Sentry& s = game.sentries[0];
    Land(300, 200, 1);
    Run(updateSentries);
    Leave();
    const int step = FramesToPass(0.5f);
    Run(updateSentries, step - 2);
    EXPECT_EQ(s.x, kLeft + 300);
    EXPECT_EQ(CellAt(324, 224), (Cell{1, 0, 4}));
    Run(updateSentries);
    EXPECT_EQ(s.x, kLeft + 298);  // 2 px left
    EXPECT_EQ(s.animFrame, 1);
    Run(updateSentries);  // drawn before the field's step: the new picture shows a frame later
    EXPECT_EQ(CellAt(322, 224), (Cell{1, 1, 4}));
    Run(updateSentries, step - 1);
    EXPECT_EQ(s.x, kLeft + 300);  // and back
    EXPECT_EQ(s.animFrame, 0);
    // The six-second field ends after eleven shake steps: the enemy stays 2 px left.
    for (int n = 0; s.state == Shocked && n < 1000; ++n) Run(updateSentries);
    EXPECT_NE(s.state, Shocked);
    EXPECT_EQ(s.shakeStep, 1);
    EXPECT_EQ(s.x, kLeft + 298);
}

TEST_F(ShockFieldTest, AnArcherFieldFreezesItsShotCycleUntilTheEnd) {
    spawnArcher(0, kLeft + 300, kTop + 200);
    Archer& a = game.archers[0];
    a.alert = 1;
    a.animFrame = 2;
    Land(300, 200);
    Run(updateArchers);
    Leave();
    game.player.x = 300;
    game.player.y = 150;  // in sight
    Run(updateArchers, 200);
    EXPECT_EQ(a.animFrame, 0);  // the shocked pictures
    EXPECT_EQ(a.alert, 1);
    EXPECT_EQ(game.shots[0].active, 0);
    Run(updateArchers, 40);  // the field is over
    EXPECT_EQ(a.state, Active);
    EXPECT_EQ(a.faceRow, 0);
}

struct NumbCase {
    int faceRow;
    int action;
    int frames[3];  // animFrame after the first three animation steps
};

TEST_F(ShockFieldTest, HeldWalkersGoNumbByTheirFacingAndShowTheirNumbPictures) {
    const NumbCase cases[] = {{0, Numb, {2, 0, 2}}, {2, Numb, {2, 0, 2}}, {3, NumbUp, {3, 4, 3}}};
    for (const NumbCase& c : cases) {
        spawnProwler(0, kLeft + 300, kTop + 200);
        Walker& w = game.prowlers[0];
        w.shocked = 0;
        w.shockTimer = 0;
        w.state = Chasing;
        w.faceRow = c.faceRow;
        Land(300, 200);
        Run(updateProwlers);
        Leave();
        EXPECT_EQ(w.state, Shocked);
        EXPECT_EQ(w.action, c.action);
        EXPECT_EQ(w.faceRow, 4);
        const float x = w.x;
        Run(updateProwlers, FramesToPass(0.5f) - 1);
        EXPECT_EQ(w.animFrame, c.frames[0]) << "facing " << c.faceRow;
        Run(updateProwlers, FramesToPass(0.5f));
        EXPECT_EQ(w.animFrame, c.frames[1]) << "facing " << c.faceRow;
        Run(updateProwlers, FramesToPass(0.5f));
        EXPECT_EQ(w.animFrame, c.frames[2]) << "facing " << c.faceRow;
        EXPECT_EQ(w.x, x);  // a held walker does not move
        for (int n = 0; w.state == Shocked && n < 1000; ++n) Run(updateProwlers);
        EXPECT_EQ(w.state, Active);
        EXPECT_EQ(w.faceRow, 0);
    }
}

TEST_F(ShockFieldTest, AChasingWalkerOutOfReachAlsoWandersAgainWhenTheFieldEnds) {
    spawnBrawler(0, kLeft + 600, kTop + 400);
    Walker& w = game.brawlers[0];
    w.state = Chasing;
    Land(100, 100);
    Run(updateBrawlers);
    Leave();
    EXPECT_EQ(w.state, Chasing);
    int frames = 1;
    while (w.shocked == 1 && frames < 1000) {
        Run(updateBrawlers);
        ++frames;
    }
    EXPECT_EQ(frames, FramesToReach(4.0f));
    EXPECT_EQ(w.state, Active);
}

TEST_F(ShockFieldTest, EveryBrawlerOnTheScreenDrawsTheFieldUnderItselfOtherKindsDoNot) {
    game.pictures.shockFieldObject = Sheet(4, 1, 1, 250);
    game.pictures.brawlerObject = Sheet(2);
    spawnSentry(0, kLeft + 400, kTop + 300);
    Land(400, 300);
    Run(updateSentries);
    EXPECT_EQ(CellAt(400 - 101 + 2, 300 - 101 + 2), Cell{});  // no brawler: no field picture
    spawnBrawler(0, kLeft + 100, kTop + 500);  // out of reach: it still draws the field
    game.brawlers[0].cycleStarted = 1;
    Run(updateBrawlers);
    EXPECT_EQ(CellAt(400 - 101 + 2, 300 - 101 + 2), (Cell{4, 0, 0}));
    // The later brawler's field covers the earlier brawler: the one in reach comes last.
    spawnBrawler(0, kLeft + 100, kTop + 500);  // out of reach, on the screen
    spawnBrawler(1, kLeft + 420, kTop + 300);  // in reach
    game.brawlers[0].cycleStarted = game.brawlers[1].cycleStarted = 1;  // standing still
    elDraw::Clear();
    updateSentries();
    updateBrawlers();
    EXPECT_EQ(CellAt(400 - 101 + 2, 300 - 101 + 2), (Cell{4, 0, 0}));
    EXPECT_EQ(CellAt(400 - 101 + 247, 300 - 101 + 247), (Cell{4, 0, 0}));
    EXPECT_EQ(CellAt(400 - 101 - 1, 300 - 101 + 2), Cell{});
    EXPECT_EQ(CellAt(400 - 101 + 250, 300 - 101 + 2), Cell{});
    EXPECT_EQ(CellAt(444, 324).sheet, 2);  // the brawler over the field
    EXPECT_EQ(CellAt(405, 310).sheet, 4);  // the sentry, drawn earlier, lies under it
    EXPECT_EQ(game.brawlers[0].state, Active);
    EXPECT_EQ(game.brawlers[1].state, Shocked);
}

}  // namespace
