// What every enemy kind shares: the view test, the defeat by a flying damenzu, the death blink
// with its drop, the contact test and the aiming and facing rules.
#include <cmath>

#include "game/common/geometry.h"
#include "game/state/game_state.h"
#include "tests/game/enemy_fixture.h"

namespace {

// Puts an enemy and damenzu at chosen screen positions, runs the real update loops frame by frame,
// and reads the outcome from the game state and the back buffer. Sentries carry the view, defeat
// and death-timeline tests; brawlers and archers show how the death picture is chosen, and all
// four kinds go through the contact tests. The state is the global game object, so a case that
// follows another in one test has to place its records afresh. The random generator is shared too:
// a test that predicts a drop seeds it just before the frames that lead to the drop.
class EnemyModelTest : public EnemyTest {
  protected:
    // A sentry whose picture shows at screen (sx, sy).
    Sentry& SentryAt(float sx, float sy, int index = 0) {
        spawnSentry(index, kLeft + sx, kTop + sy);
        return game.sentries[index];
    }
    // Damenzu k flying right onto an enemy whose picture is at screen (sx, sy).
    static void FlyOnto(int k, float sx, float sy) {
        game.damenzuState[k] = Flying;
        // The damenzu's centre lies 28 px into its picture and the enemy's 24 px, so 4 px up and
        // left makes the centres coincide.
        game.damenzu[k].x = sx - 4;
        game.damenzu[k].y = sy - 4;
    }
    // A seed after which the next drop leaves an item, and that item's kind.
    static unsigned DropSeed(int* kind) {
        // Tries seeds until the first two draws, row then column, land on an entry other than -1.
        // The prediction holds only while a drop draws in that same order and nothing else draws
        // before it. A table of nothing but -1 would loop forever.
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            const int row = std::rand() % 10, column = std::rand() % 10;
            if (dropTable[row][column] != -1) {
                *kind = dropTable[row][column];
                return seed;
            }
        }
    }
};

struct ViewCase {
    float sx, sy;
    bool handled;
};

// The view is 800 x 600 and the picture 48 x 48. Merely touching an edge is outside: at x = -48
// the right side is at 0 and the sentry is skipped, at -47.5 half a pixel shows and it is handled.
TEST_F(EnemyModelTest, OnlyABoxOverlappingTheViewIsHandledAndCanBeHit) {
    const ViewCase cases[] = {
        {800, 100, false}, {799.5f, 100, true}, {-48, 100, false}, {-47.5f, 100, true},
        {100, 600, false}, {100, 599.5f, true}, {100, -48, false}, {100, -47.5f, true},
        {-48, -48, false}, {0, 0, true},
    };
    for (const ViewCase& c : cases) {
        // An earlier case may leave the sentry dying, so each starts from a fresh state, which
        // needs the camera and the distant positions set again.
        ResetGameState();
        PutCameraOn(1, 1);
        MoveAway();
        Sentry& s = SentryAt(c.sx, c.sy);
        updateSentries();
        // No damenzu is near yet, so a running timer is the sign that the loop handled the sentry.
        EXPECT_EQ(s.animTimer > 0, c.handled) << c.sx << ", " << c.sy;
        FlyOnto(1, c.sx, c.sy);
        updateSentries();
        EXPECT_EQ(s.state, c.handled ? Dying : Active) << c.sx << ", " << c.sy;
    }
}

TEST_F(EnemyModelTest, TheFirstDamenzuThatHitsDefeatsTheEnemyAndTheRestAreNotAsked) {
    Sentry& s = SentryAt(300, 200);
    s.animTimer = 0.7f;
    FlyOnto(1, 300, 200);
    FlyOnto(2, 300, 200);
    updateSentries();
    EXPECT_EQ(s.state, Dying);
    // Exactly zero: the hit clears the old 0.7 and the death gains no time until the next frame.
    EXPECT_EQ(s.animTimer, 0.0f);
    EXPECT_EQ(game.damenzuState[1], Landed);  // it stopped on the enemy
    EXPECT_EQ(game.damenzuState[2], Flying);  // never asked in this frame
}

TEST_F(EnemyModelTest, AHitOnADyingEnemyChangesNothingAndTheNextDamenzuIsStillAsked) {
    Sentry& s = SentryAt(300, 200);
    s.state = Dying;
    s.animTimer = 0.3f;
    FlyOnto(1, 300, 200);
    FlyOnto(2, 300, 200);
    updateSentries();
    EXPECT_EQ(s.state, Dying);
    EXPECT_EQ(s.animTimer, 0.3f + elSystem::frameTime);  // the death goes on, not restarted
    EXPECT_EQ(game.damenzuState[1], Landed);
    EXPECT_EQ(game.damenzuState[2], Landed);
}

TEST_F(EnemyModelTest, AShockedEnemyCanBeDefeated) {
    Sentry& s = SentryAt(300, 200);
    s.state = Shocked;
    s.faceRow = 4;
    FlyOnto(2, 300, 200);
    updateSentries();
    EXPECT_EQ(s.state, Dying);
}

TEST_F(EnemyModelTest, TheDeadBlinkOnOffOnOffForTwoSecondsThenDropAnItemWhereTheyStood) {
    game.pictures.sentryObject = Sheet(1);
    int kind = -1;
    const unsigned seed = DropSeed(&kind);
    Sentry& s = SentryAt(300, 200);
    s.state = Dying;
    const float wx = s.x, wy = s.y;
    float timer = 0;
    // Adds up the same float steps as the enemy's timer, so both pass 2.0 on the same frame,
    // rounding included.
    const int end = FramesToPass(2.0f);
    std::srand(seed);
    for (int frame = 1; frame <= end; ++frame) {
        Run(updateSentries);
        timer += elSystem::frameTime;
        const bool shown = timer < 0.5f || (timer > 1.0f && timer < 1.5f);
        // Pixel (324, 224) is the centre of the picture at (300, 200); the death pictures are in
        // row 4 of the sheet.
        EXPECT_EQ(CellAt(324, 224), shown ? (Cell{1, 0, 4}) : Cell{}) << "frame " << frame;
        EXPECT_EQ(game.items[0].active != 0, frame == end) << "frame " << frame;
        EXPECT_EQ(s.state, frame == end ? Inactive : Dying) << "frame " << frame;
    }
    // Spot checks of the timeline at 60 frames a second.
    EXPECT_EQ(end, 121);
    EXPECT_EQ(game.items[0].x, wx);
    EXPECT_EQ(game.items[0].y, wy);
    EXPECT_EQ(game.items[0].kind, kind);
    EXPECT_EQ(s.animFrame, 0);
    EXPECT_EQ(s.faceRow, 0);
    EXPECT_EQ(s.animTimer, 0.0f);
    // A defeated enemy never comes back, and a damenzu no longer finds it.
    FlyOnto(1, 300, 200);
    Run(updateSentries, 200);
    EXPECT_EQ(s.state, Inactive);
    EXPECT_EQ(game.damenzuState[1], Flying);
    EXPECT_EQ(CellAt(324, 224), Cell{});
}

TEST_F(EnemyModelTest, BlinkFramesAtTheEdgesOfTheTimeline) {
    game.pictures.sentryObject = Sheet(1);
    Sentry& s = SentryAt(300, 200);
    s.state = Dying;
    std::vector<int> shown;
    for (int frame = 1; frame <= 121; ++frame) {
        Run(updateSentries);
        if (CellAt(324, 224).sheet == 1) shown.push_back(frame);
    }
    // On for frames 1-29 (0.5 s not yet reached), off until past 1.0 s, on for frames 61-90.
    ASSERT_EQ(shown.size(), 29u + 30u);
    EXPECT_EQ(shown.front(), 1);
    EXPECT_EQ(shown[28], 29);
    EXPECT_EQ(shown[29], 61);
    EXPECT_EQ(shown.back(), 90);
}

TEST_F(EnemyModelTest, ADyingEnemyOutOfViewFinishesItsDeathWhenItComesBack) {
    int kind = -1;
    const unsigned seed = DropSeed(&kind);
    Sentry& s = SentryAt(300, 200);
    s.state = Dying;
    Run(updateSentries, 60);
    const float timer = s.animTimer;
    // The sentry now shows at x = 300 - 1200 = -900, outside the view, so its death timer must
    // stand still.
    cameraX += 1200;  // the room to the right
    Run(updateSentries, 300);
    EXPECT_EQ(s.state, Dying);
    EXPECT_EQ(s.animTimer, timer);
    EXPECT_EQ(game.items[0].active, 0u);
    cameraX -= 1200;
    std::srand(seed);
    int more = 0;
    while (s.state == Dying && more < 500) {
        Run(updateSentries);
        ++more;
    }
    // The 60 frames before the camera left still count, so 61 remain.
    EXPECT_EQ(more, 121 - 60);
    EXPECT_EQ(game.items[0].active, 1u);
    EXPECT_EQ(game.items[0].x, kLeft + 300);
}

// The expected column in row 4 for each facing: walkerColumn is checked on a brawler,
// standingColumn on an archer.
struct DeathCase {
    int faceRow;
    int walkerColumn, standingColumn;
};

TEST_F(EnemyModelTest, TheDeathPictureFollowsTheFacingByEachKindsTable) {
    game.pictures.brawlerObject = Sheet(2);
    game.pictures.archerObject = Sheet(3);
    const DeathCase cases[] = {{0, 0, 0}, {1, 3, 0}, {2, 2, 1}, {3, 1, 1}};
    for (const DeathCase& c : cases) {
        // Spawned anew for each case, because the first dying frame overwrites the facing with 4.
        // The two stand 200 px apart so that one back buffer shows both.
        spawnBrawler(0, kLeft + 300, kTop + 300);
        game.brawlers[0].state = Dying;
        game.brawlers[0].faceRow = c.faceRow;
        spawnArcher(0, kLeft + 500, kTop + 300);
        game.archers[0].state = Dying;
        game.archers[0].faceRow = c.faceRow;
        elDraw::Clear();
        updateBrawlers();
        updateArchers();
        EXPECT_EQ(CellAt(324, 324), (Cell{2, c.walkerColumn, 4})) << "facing " << c.faceRow;
        EXPECT_EQ(CellAt(524, 324), (Cell{3, c.standingColumn, 4})) << "facing " << c.faceRow;
        EXPECT_EQ(game.brawlers[0].faceRow, 4);
    }
}

TEST_F(EnemyModelTest, AnEnemyDefeatedWhileShockedKeepsItsShockedColumn) {
    game.pictures.brawlerObject = Sheet(2);
    spawnBrawler(0, kLeft + 300, kTop + 300);
    Walker& w = game.brawlers[0];
    w.state = Dying;
    // Row 4 is already the row of the death pictures, so no facing is left to translate and
    // animFrame stays as the column.
    w.faceRow = 4;
    w.animFrame = 2;  // the second numb picture
    Run(updateBrawlers);
    EXPECT_EQ(CellAt(324, 324), (Cell{2, 2, 4}));
    EXPECT_EQ(w.animFrame, 2);
}

// Each kind's contact test, with a record of that kind placed at screen (sx, sy).
struct Kind {
    const char* name;
    // Takes the damenzu's top-left corner on screen and its number, and returns 1 when an enemy
    // blocks it. The position comes from the arguments, not from the damenzu's record.
    int32_t (*contact)(float, float, int32_t);
    void (*place)(float sx, float sy, int32_t state);
};

// The table is a template argument because brawlers and prowlers share the Walker type, so the
// type alone could not tell them apart.
template <class Enemy, Enemy (GameState::*kTable)[kEnemyCount]>
void PlaceIn(float sx, float sy, int32_t state) {
    Enemy(&table)[kEnemyCount] = game.*kTable;
    for (Enemy& e : table) e = Enemy{};
    // Every other record is cleared, so a contact can come only from slot 57, which a test that
    // looked at just the first records would miss. 768 and 576 are the fixture's kLeft and kTop,
    // which are protected and out of reach here.
    table[57].x = 768 + sx;
    table[57].y = 576 + sy;
    table[57].state = state;
}

const Kind kinds[] = {
    {"brawler", brawlerContact, PlaceIn<Walker, &GameState::brawlers>},
    {"archer", archerContact, PlaceIn<Archer, &GameState::archers>},
    {"prowler", prowlerContact, PlaceIn<Walker, &GameState::prowlers>},
    {"sentry", sentryContact, PlaceIn<Sentry, &GameState::sentries>},
};

struct ContactCase {
    float dx, dy;  // damenzu centre minus enemy centre
    int32_t state;
    int32_t damenzuState;
    int32_t expected;
};

// The distance must be strictly below 39. With (15, 36) the squares add up to 225 + 1296 = 1521 =
// 39 * 39, so there is no contact; with (15, 35.5) they give 1485.25 and there is. An inactive
// enemy or an absent damenzu never makes contact.
TEST_F(EnemyModelTest, ContactBlocksADamenzuWithinThirtyNinePixelsOfAnyEnemyNotInactive) {
    const ContactCase cases[] = {
        {38, 0, Active, Following, 1},  {39, 0, Active, Following, 0},
        {-38.5f, 0, Active, Flying, 1}, {0, 39, Active, Flying, 0},
        {15, 36, Active, Flying, 0},    {15, 35.5f, Active, Flying, 1},  // 15-36-39
        {10, 10, Dying, Flying, 1},     {10, 10, Shocked, Resting, 1},
        {10, 10, Chasing, Waiting, 1},  {10, 10, Inactive, Flying, 0},
        {0, 0, Active, Absent, 0},
    };
    for (const Kind& kind : kinds)
        for (const ContactCase& c : cases) {
            kind.place(300, 200, c.state);
            game.damenzuState[1] = c.damenzuState;
            // The damenzu's centre is 28 px into its picture, the enemy's 24 px into its own.
            EXPECT_EQ(kind.contact(300 + 24 - 28 + c.dx, 200 + 24 - 28 + c.dy, 1), c.expected)
                << kind.name << " at (" << c.dx << ", " << c.dy << ") state " << c.state;
        }
}

TEST_F(EnemyModelTest, ContactHasNoViewTest) {
    for (const Kind& kind : kinds) {
        kind.place(-900, 1300, Active);  // far outside the view
        game.damenzuState[0] = Following;
        // The centres are 10 px apart, both far off screen, and still touch; the next call, inside
        // the view but far from the enemy, finds nothing.
        EXPECT_EQ(kind.contact(-900 - 4 + 10, 1300 - 4, 0), 1) << kind.name;
        EXPECT_EQ(kind.contact(300, 200, 0), 0) << kind.name;
    }
}

TEST(AimAngle, PointsRightAtZeroAndDownAtHalfPi) {
    EXPECT_EQ(aimAngle(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(aimAngle(0, 5), 1.5707964f);    // dx 0 is taken as 1e-8
    EXPECT_FLOAT_EQ(aimAngle(0, -5), -1.5707964f);  // straight up is -pi/2
    EXPECT_EQ(aimAngle(0, 0), 0.0f);
    EXPECT_EQ(aimAngle(-3, 0), kPi);  // the game's pi, not the library's
    EXPECT_FLOAT_EQ(aimAngle(-1, -1), 0.7853982f + 3.141592f);
    EXPECT_FLOAT_EQ(aimAngle(-1, 1), -0.7853982f + 3.141592f);
    EXPECT_FLOAT_EQ(aimAngle(1, -1), -0.7853982f);
}

// On aimAngle's scale the rows are 2 right, 0 down, 1 left and 3 up. Row 0 starts at 0.5, row 1 at
// 2 and row 3 at 4, each boundary belonging to the later band. Up lies at both ends of the scale,
// so -1 and below also give row 3.
TEST(FaceRowFor, LaterRulesWinAtTheBoundaries) {
    const std::pair<float, int> cases[] = {
        {0, 2},     {-1, 3}, {-0.99f, 2}, {0.5f, 0},  {0.49f, 2}, {1, 0},     {2, 1},
        {1.99f, 0}, {3, 1},  {4, 3},      {3.99f, 1}, {4.7f, 3},  {-1.5f, 3},
    };
    for (const auto& [heading, row] : cases) EXPECT_EQ(faceRowFor(heading), row) << heading;
}

}  // namespace
