// The dragon: the damage box across its lower body with the two seconds of immunity after a
// counted hit, the sweep that cannot be hurt, and the order in which its wing pictures are
// reloaded.
#include <cstring>
#include <string>
#include <vector>

#include "engine/draw/el_draw.h"
#include "game/enemies/dragon.h"
#include "game/player/damenzu.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class DragonTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        elSystem::frameTime = kStep;
        game.player.hp = 18;
        game.player.x = 352;
        game.player.y = 300;
        // The generated body picture beside the tests, so that its reloads really load.
        game.pictures.dragonBodyObject = elDraw::LoadObject("bmp\\boss01\\dragon_haba00.bmp", 2);
        ASSERT_GT(game.pictures.dragonBodyObject, 0);
        startDragon();
    }

    // Damenzu k flying with its top-left corner at screen (x, y).
    void Fly(int k, float x, float y, bool sweet = false) {
        game.damenzu[k] = Damenzu{};
        game.damenzu[k].x = x;
        game.damenzu[k].y = y;
        game.damenzu[k].hurtStep = 2;
        game.damenzu[k].sweetHit = sweet ? 1 : 0;
        game.damenzuState[k] = Flying;
    }

    // One frame of the dragon, with frameTime as the game screen sets it.
    void Step() {
        elSystem::frameTime = kStep;
        stepDragon();
    }

    char WingDigit() const { return game.dragonBodyPath[23]; }
    const char* BodyEntryName() const {
        return elDraw::draw.objects[game.pictures.dragonBodyObject].name;
    }
};

struct BoxCase {
    int k;
    float x, y;  // the damenzu's top-left corner
    bool sweet;
    bool counts;
};

// The box is 150 x 50 with its top-left at (bodyX + 200, 150); a damenzu's centre (x + 28,
// y + 28) must come within half the box plus 24 (damenzu 0: plus 4, or 8 after a sweet-spot hit).
TEST_F(DragonTest, TheBoxAcrossTheLowerBodyTakesOneHitPoint) {
    const BoxCase cases[] = {
        {1, 300, 160, false, true},    {1, 248, 160, false, false},   {1, 248.5f, 160, false, true},
        {1, 446, 160, false, false},   {1, 445.5f, 160, false, true}, {1, 300, 98, false, false},
        {1, 300, 98.5f, false, true},  {1, 300, 196, false, false},   {1, 300, 195.5f, false, true},
        {0, 268, 160, false, false},   {0, 268.5f, 160, false, true}, {0, 300, 176, false, false},
        {0, 300, 175.5f, false, true}, {0, 264.5f, 160, true, true},  {0, 264, 160, true, false},
        {2, 446, 160, false, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "damenzu " << c.k << " at (" << c.x << ", " << c.y << ")"
                                        << (c.sweet ? " after a sweet hit" : ""));
        game.dragon = Dragon{};
        game.dragonStarted = 0;
        startDragon();
        for (int32_t& s : game.damenzuState) s = Absent;
        Fly(c.k, c.x, c.y, c.sweet);
        Step();
        EXPECT_EQ(game.dragon.hp, c.counts ? 11 : 12);
        EXPECT_EQ(game.dragon.hurt, c.counts ? 1 : 0);
        if (c.counts) {
            EXPECT_EQ(game.damenzuState[c.k], Landed);  // a damenzu that hits it stops
        }
    }
}

TEST_F(DragonTest, TheBoxFollowsTheBody) {
    game.dragon.bodyX = 0;  // after a sweep to the left: the box's centre 100 px further left
    Fly(1, 400, 160);       // in the box of the body in the middle
    Step();
    EXPECT_EQ(game.dragon.hp, 12);
    Fly(1, 148.5f, 160);  // out of it
    Step();
    EXPECT_EQ(game.dragon.hp, 11);
}

TEST_F(DragonTest, TwoSecondsOfImmunityFollowACountedHit) {
    Fly(1, 300, 160);
    Step();
    ASSERT_EQ(game.dragon.hp, 11);
    bool blinked = false;
    int frames = 0;
    while (game.dragon.hp == 11 && frames < 300) {
        Fly(2, 300, 160);  // a fresh flying damenzu in the box every frame
        Step();
        ++frames;
        blinked = blinked || game.dragon.blink == 1;
        if (game.dragon.hp == 11) {
            EXPECT_EQ(game.damenzuState[2], Landed) << "frame " << frames;
        }
    }
    // 2.0 s less one frame's step each frame: the hurt ends in the 120th frame after the hit,
    // after its damage test, so the 121st counts again.
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(game.dragon.hp, 10);
    EXPECT_TRUE(blinked);
}

TEST_F(DragonTest, TwoDamenzuInTheBoxInOneFrameCostOnePoint) {
    Fly(1, 300, 160);
    Fly(2, 310, 170);
    Step();
    EXPECT_EQ(game.dragon.hp, 11);
    EXPECT_EQ(game.damenzuState[1], Landed);
    EXPECT_EQ(game.damenzuState[2], Flying);  // not asked once the first counted
    Step();
    EXPECT_EQ(game.dragon.hp, 11);  // hurt now
    EXPECT_EQ(game.damenzuState[2], Landed);
}

TEST_F(DragonTest, NothingCountsWhileItSweeps) {
    // From the end of the entrance: a second's pause, then the sweep. The princess's centre at
    // x = 399 sends it to the left.
    game.player.x = 351;
    game.dragon.phase = 1;
    game.dragon.step = 0;
    game.dragon.bodyY = 0;
    game.dragon.headY = -46;
    game.dragon.bodyVy = game.dragon.headVy = 0;
    std::vector<int> guardedSteps;
    int frames = 0;
    bool wasGuarded = false;
    while (frames < 600) {
        const bool guarded = game.dragon.guarded == 1;
        if (guarded) {
            // Two damenzu in the box: both are asked, both stop, neither counts.
            Fly(1, game.dragon.bodyX + 200, 160);
            Fly(2, game.dragon.bodyX + 210, 170);
        }
        Step();
        ++frames;
        if (guarded) {
            EXPECT_EQ(game.dragon.hp, 12) << "frame " << frames;
            EXPECT_EQ(game.damenzuState[1], Landed) << "frame " << frames;
            EXPECT_EQ(game.damenzuState[2], Landed) << "frame " << frames;
        }
        if (game.dragon.guarded == 1 &&
            (guardedSteps.empty() || guardedSteps.back() != game.dragon.step))
            guardedSteps.push_back(game.dragon.step);
        if (wasGuarded && game.dragon.guarded == 0) break;
        wasGuarded = game.dragon.guarded == 1;
    }
    ASSERT_LT(frames, 600);
    EXPECT_EQ(game.dragon.phase, 1);
    EXPECT_EQ(guardedSteps, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(game.dragon.sweepSide, 1);
    EXPECT_EQ(game.dragon.bodyX, 0.0f);
    // The sweep is over: the next hit counts.
    Fly(1, game.dragon.bodyX + 200, 160);
    Step();
    EXPECT_EQ(game.dragon.hp, 11);
}

// The wing digit written into the body's path, and whether the body was reloaded from it this
// frame (the reload copies the path into the object's entry).
struct Wing {
    char digit;
    bool reloaded;
};

TEST_F(DragonTest, WingPicturesAreReloadedInTheirSequencesOrder) {
    auto frame = [&] {
        std::strcpy(elDraw::draw.objects[game.pictures.dragonBodyObject].name, "-");
        Step();
        return Wing{WingDigit(), std::string(BodyEntryName()) == game.dragonBodyPath};
    };
    // Sequence 1 from rest, one picture per 0.25 s (15 frames): 1, 2, 1, 0, 1, 2, 1, 0.
    std::string shown;
    for (int n = 1; n <= 120; ++n) {
        const Wing w = frame();
        EXPECT_EQ(w.reloaded, n % 15 == 0) << "frame " << n;
        if (w.reloaded) shown += w.digit;
    }
    EXPECT_EQ(shown, "12101210");

    // No sequence: picture 0, reloaded on every frame.
    game.dragon.wingSequence = 0;
    for (int n = 0; n < 3; ++n) {
        const Wing w = frame();
        EXPECT_TRUE(w.reloaded);
        EXPECT_EQ(w.digit, '0');
    }
    EXPECT_EQ(game.dragon.wingStep, 0);

    // The pictures reloaded during `frames` frames.
    auto reloads = [&](int frames) {
        std::string digits;
        for (int n = 0; n < frames; ++n) {
            const Wing w = frame();
            if (w.reloaded) digits += w.digit;
        }
        return digits;
    };
    // Sequence 2 from rest shows 3, then holds 4.
    game.dragon.wingSequence = 2;
    game.dragon.wingTimer = 0;
    EXPECT_EQ(reloads(75), "34444");
    EXPECT_EQ(game.dragon.wingStep, 3);

    // Sequence 3 begun while sequence 2 holds reaches its end marker at its first step.
    game.dragon.wingSequence = 3;
    EXPECT_EQ(reloads(15), "0");
    EXPECT_EQ(game.dragon.wingSequence, 0);
}

}  // namespace
