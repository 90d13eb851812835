// Archers and sentries: the idle pictures, the archer's sight, its turn towards the princess and
// its arrow every two and a half seconds.
#include "game/state/game_state.h"
#include "tests/game/enemy_fixture.h"

namespace {

class StationaryTest : public EnemyTest {
  protected:
    // An archer whose picture shows at screen (300, 200): its centre is (324, 224).
    static Archer& ArcherAt() {
        spawnArcher(0, kLeft + 300, kTop + 200);
        return game.archers[0];
    }
    // The princess with her centre (x + 48, y + 48) at `distance` px left of the archer's centre.
    static void PrincessLeftOf(float distance) {
        game.player.x = 324 - distance - 48;
        game.player.y = 224 - 48;
    }
    static int ActiveShots() {
        int n = 0;
        for (const Shot& s : game.shots) n += s.active;
        return n;
    }
    // Frames (from 1) on which the archer's loop started a shot. The shots are left unmoved.
    static std::vector<int> ShotFrames(int frames) {
        std::vector<int> fired;
        for (int frame = 1; frame <= frames; ++frame) {
            const int before = ActiveShots();
            updateArchers();
            if (ActiveShots() != before) fired.push_back(frame);
        }
        return fired;
    }
};

TEST_F(StationaryTest, AnArcherShootsEveryTwoAndAHalfSecondsWhileThePrincessIsInRange) {
    Archer& a = ArcherAt();
    PrincessLeftOf(200);
    const int step = FramesToPass(0.5f);
    ASSERT_EQ(step, 30);
    // Sighted on frame 1; four steps of the cycle to the shot, five from shot to shot.
    EXPECT_EQ(ShotFrames(500), (std::vector<int>{1 + 4 * step, 1 + 9 * step, 1 + 14 * step}));
    EXPECT_EQ(a.alert, 1);
    EXPECT_EQ(a.shotKind, kArrowShot);
}

TEST_F(StationaryTest, TheFirstArrowComesSoonerFromTheSecondIdlePicture) {
    Archer& a = ArcherAt();
    a.animFrame = 1;
    PrincessLeftOf(100);
    EXPECT_EQ(ShotFrames(100), (std::vector<int>{1 + 3 * 30}));
}

TEST_F(StationaryTest, ACycleStartsWithWhateverTimeItsShotTimerHolds) {
    Archer& a = ArcherAt();
    a.shotTimer = 0.3f;
    PrincessLeftOf(100);
    float t = 0.3f;
    int first = 1;
    while (!(t > 0.5f) && first < 1000) {
        t += elSystem::frameTime;
        ++first;
    }
    EXPECT_EQ(ShotFrames(200), (std::vector<int>{first + 3 * 30}));
}

TEST_F(StationaryTest, SightEndsShortOfTwoHundredSeventyThreePixelsCentreToCentre) {
    for (float distance : {272.9f, 273.0f, 280.0f}) {
        Archer& a = ArcherAt();
        PrincessLeftOf(distance);
        a.animTimer = 0.2f;
        stepArcher(a);
        senseArcher(a);
        EXPECT_EQ(a.alert, distance < 273 ? 1 : 0) << distance;
        EXPECT_NEAR(a.distance, distance, 1e-3);
        if (distance < 273) {
            EXPECT_EQ(a.animTimer, 0.0f);
        }
    }
}

TEST_F(StationaryTest, APrincessWhoLeavesDuringACycleStillGetsItsArrow) {
    ArcherAt();
    PrincessLeftOf(100);
    updateArchers();
    PrincessLeftOf(400);
    EXPECT_EQ(ShotFrames(400), (std::vector<int>{4 * 30}));
    EXPECT_EQ(game.archers[0].alert, 0);
}

TEST_F(StationaryTest, TheArrowLeavesTheArchersCentreAimedAtThePrincess) {
    ArcherAt();
    game.player.x = 324 + 100 - 43;  // her aim point (x + 43, y + 43) level to the right
    game.player.y = 224 - 43;
    ShotFrames(121);
    ASSERT_EQ(game.shots[0].active, 1);
    EXPECT_EQ(game.shots[0].x, 324.0f);
    EXPECT_EQ(game.shots[0].y, 224.0f);
    EXPECT_EQ(game.shots[0].angle, 0);
    EXPECT_EQ(game.shots[0].vx, 100.0f);
    EXPECT_EQ(game.shots[0].vy, 0.0f);
    EXPECT_EQ(game.archers[0].faceRow, 2);
}

TEST_F(StationaryTest, TheArrowMovesInTheFrameItIsShotBecauseShotsComeAfterTheArchers) {
    ArcherAt();
    game.player.x = 324 + 100 - 43;
    game.player.y = 224 - 43;
    game.player.hp = 20;
    Frames(121);  // the whole frame: archers, then shots
    ASSERT_EQ(game.shots[0].active, 1);
    EXPECT_EQ(game.shots[0].x, 324 + elSystem::frameTime * 100);
}

struct FacingCase {
    float px, py;  // the princess's screen position
    int faceRow;
};

TEST_F(StationaryTest, AnAlertArcherTurnsToThePrincessEveryFrame) {
    game.pictures.archerObject = Sheet(3);
    // The archer aims from (312, 212) at the princess's point (x + 24, y + 24).
    const FacingCase cases[] = {
        {388, 188, 2}, {288, 288, 0}, {188, 188, 1},
        {288, 88, 3},  {188, 300, 1}, {388, 240, 2},  // (100, 52): just right of 0.5 rad
        {388, 248, 0},                                // (100, 60): just past it
    };
    Archer& a = ArcherAt();
    a.alert = 1;
    for (const FacingCase& c : cases) {
        game.player.x = c.px;
        game.player.y = c.py;
        Run(updateArchers);
        EXPECT_EQ(a.faceRow, c.faceRow) << c.px << ", " << c.py;
        EXPECT_EQ(CellAt(324, 224).row, c.faceRow);
    }
}

TEST_F(StationaryTest, IdlePicturesChangeEveryHalfSecondForArchersAndEverySecondForSentries) {
    game.pictures.archerObject = Sheet(3);
    game.pictures.sentryObject = Sheet(1);
    ArcherAt();
    spawnSentry(0, kLeft + 500, kTop + 200);
    const int archerStep = FramesToPass(0.5f), sentryStep = FramesToPass(1.0f);
    EXPECT_EQ(sentryStep, 61);
    std::vector<int> archerColumns, sentryColumns;
    for (int frame = 1; frame <= 2 * sentryStep; ++frame) {
        elDraw::Clear();
        updateArchers();
        updateSentries();
        if (frame % archerStep == 0) archerColumns.push_back(CellAt(324, 224).column);
        if (frame % sentryStep == 0) sentryColumns.push_back(CellAt(524, 224).column);
    }
    EXPECT_EQ(archerColumns, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(sentryColumns, (std::vector<int>{1, 0}));
    EXPECT_EQ(CellAt(524, 224).row, 0);  // a sentry never turns
}

TEST_F(StationaryTest, ASentryShootsNothingAndNeverTurns) {
    spawnSentry(0, kLeft + 300, kTop + 200);
    game.player.x = 250;
    game.player.y = 150;
    for (int i = 0; i < 400; ++i) updateSentries();
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(game.sentries[0].faceRow, 0);
}

TEST_F(StationaryTest, SpawnsIgnoreIndicesOutsideTheTables) {
    spawnArcher(100, 10, 10);
    spawnSentry(-1, 10, 10);
    spawnBrawler(100, 10, 10);
    spawnProwler(1000, 10, 10);
    spawnArcher(99, 10, 20);
    EXPECT_EQ(game.archers[99].state, Active);
    EXPECT_EQ(game.archers[99].y, 20.0f);
    EXPECT_EQ(game.archers[99].shotKind, kArrowShot);
}

}  // namespace
