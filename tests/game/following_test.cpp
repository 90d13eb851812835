// When the damenzu rest beside the princess, follow her or answer her call, and the slots they
// take.
#include <cmath>

#include "game/player/damenzu.h"
#include "game/player/following.h"
#include "game/player/player.h"
#include "game/state/game_state.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class FollowingTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        PrincessInRoom(1, 1);
        elSystem::frameTime = kStep;
        game.player.x = 352;  // centre (400, 300)
        game.player.y = 252;
        for (int k = 0; k < 3; ++k) game.damenzuState[k] = Absent;
    }

    // Damenzu k with its centre `distance` px from the princess's centre, at `angle` degrees.
    Damenzu& PutAt(int k, float distance, double angle, int32_t state) {
        const double a = angle * 3.14159265358979 / 180;
        game.damenzu[k] = Damenzu{};
        game.damenzu[k].x = static_cast<float>(400 + distance * std::cos(a)) - 28;
        game.damenzu[k].y = static_cast<float>(300 + distance * std::sin(a)) - 28;
        game.damenzu[k].hurtStep = 2;
        game.damenzuState[k] = state;
        game.damenzuSlot[k] = -1;
        return game.damenzu[k];
    }
};

// The 76 px rule, at the bound and on either side of it.
TEST_F(FollowingTest, SeventySixPixelsDecideBetweenRestingAndFollowing) {
    struct Case {
        int32_t state;
        float distance;
        float awayTimer;
        int32_t after;
        float awayAfter;  // < 0: reset to 0
    };
    const Case cases[] = {
        {Waiting, 75.9f, 3.0f, Resting, -1},           {Following, 75.9f, 0.2f, Resting, -1},
        {Waiting, 76, 3.0f, Waiting, 3.0f + kStep},    {Resting, 76, 0.6f, Resting, 0.6f + kStep},
        {Following, 76, 0.0f, Following, kStep},       {Resting, 76.1f, 0.6f, Following, 0.6f},
        {Resting, 76.1f, 0.5f, Resting, 0.5f + kStep}, {Waiting, 300, 0.6f, Waiting, 0.6f + kStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.distance);
        // Straight to the right, so the distance is exact in float.
        Damenzu& d = PutAt(0, c.distance, 0, c.state);
        d.x = 400 + c.distance - 28;
        d.awayTimer = c.awayTimer;
        updateFollowing(0);
        EXPECT_EQ(game.damenzuState[0], c.after);
        EXPECT_FLOAT_EQ(d.awayTimer, c.awayAfter < 0 ? 0.0f : c.awayAfter);
        if (c.after == Following && c.state == Resting) {
            EXPECT_EQ(game.damenzuSlot[0], 1);
        }
    }
}

TEST_F(FollowingTest, OnlyFollowingRestingAndWaitingDamenzuAreConsidered) {
    for (int32_t state : {Flying, Landed, Gathering, Carried, Returning, Absent}) {
        Damenzu& d = PutAt(1, 10, 0, state);
        d.awayTimer = 0.3f;
        updateFollowing(1);
        EXPECT_EQ(game.damenzuState[1], state);
        EXPECT_EQ(d.awayTimer, 0.3f);
    }
}

TEST_F(FollowingTest, ARestingDamenzuLeftBehindFollowsAfterHalfASecond) {
    PutAt(2, 60, 180, Waiting);  // left of her
    Frame();
    ASSERT_EQ(game.damenzuState[2], Resting);
    game.player.x += 100;  // she has walked away to the right
    int frames = 0;
    while (game.damenzuState[2] == Resting && frames < 100) {
        Frame();
        ++frames;
    }
    // awayTimer must exceed 0.5 s: 30 float steps of 1/60 already do, and the frame after
    // turns it into following.
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(game.damenzuState[2], Following);
    EXPECT_EQ(game.damenzuSlot[2], 3);  // the nearest slot, on her left
    Frame();                            // the new velocity moves it from the next frame on
    const float x = game.damenzu[2].x;
    Frame();
    EXPECT_NEAR(game.damenzu[2].x - x, 80 * kStep, 0.001);  // walks at 80 px/s
    while (game.damenzuState[2] == Following && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(game.damenzuState[2], Resting);
    const float dx = (game.player.x + 48) - (game.damenzu[2].x + 28);
    // It stops on the first step within 76 px, short of its slot 72 px out.
    EXPECT_LT(std::fabs(dx), 76.0f);
    EXPECT_GT(std::fabs(dx), 76 - 80 * kStep - 0.01f);
}

TEST_F(FollowingTest, AFarWaitingDamenzuStaysWhereItIs) {
    Damenzu& d = PutAt(0, 200, 90, Waiting);
    const float x = d.x, y = d.y;
    Frames(120);
    EXPECT_EQ(game.damenzuState[0], Waiting);
    EXPECT_EQ(d.x, x);
    EXPECT_EQ(d.y, y);
    EXPECT_GT(d.awayTimer, 1.9f);
}

TEST_F(FollowingTest, TheCallReachesFollowingAndWaitingDamenzuCloserThan174Pixels) {
    struct Case {
        int32_t state;
        float distance;
        bool called;
    };
    const Case cases[] = {
        {Waiting, 173.9f, true}, {Waiting, 174, false}, {Following, 173.9f, true},
        {Resting, 100, false},   {Flying, 100, false},  {Landed, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.distance);
        Damenzu& d = PutAt(1, c.distance, 0, c.state);
        d.x = 400 + c.distance - 28;
        callDamenzu();
        EXPECT_EQ(game.damenzuState[1], c.called ? Following : c.state);
        EXPECT_EQ(game.damenzuSlot[1], c.called ? 1 : -1);
    }
}

TEST_F(FollowingTest, TheVKeyCallsThroughTheFrame) {
    PutAt(0, 150, 90, Waiting);  // below her
    Press('V');
    Frame();
    Release('V');
    EXPECT_EQ(game.damenzuState[0], Following);
    EXPECT_EQ(game.damenzuSlot[0], 2);
    const float y = game.damenzu[0].y;
    Frame();
    EXPECT_LT(game.damenzu[0].y, y);  // walking up towards her
}

TEST_F(FollowingTest, TwoCalledOnOneFrameTakeDifferentSlots) {
    // Both stand right of her, nearest to slot 1; damenzu 0 is called first and takes it.
    PutAt(0, 150, 0, Waiting);
    PutAt(1, 150, 10, Waiting);
    callDamenzu();
    EXPECT_EQ(game.damenzuSlot[0], 1);
    EXPECT_EQ(game.damenzuSlot[1], 2);  // the next nearest, below
}

TEST_F(FollowingTest, TheThirdChoosesAmongTheSlotsTheOthersDoNotHold) {
    struct Case {
        int slot0, slot1;
        double angle;  // where damenzu 2 stands
        int expected;
    };
    const Case cases[] = {
        {1, 2, 0, 0},     // right and below taken: above is nearer than left
        {1, 0, 0, 2},     // right and above taken: below
        {3, 2, 180, 0},   // left and below taken: above (nearer than the right)
        {-1, -1, 90, 2},  // no slots held: its own nearest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slots " << c.slot0 << ", " << c.slot1);
        PutAt(0, 300, 0, Following);
        PutAt(1, 300, 0, Following);
        game.damenzuSlot[0] = c.slot0;
        game.damenzuSlot[1] = c.slot1;
        PutAt(2, 150, c.angle, Following);
        EXPECT_EQ(chooseSlot(2), c.expected);
    }
}

TEST_F(FollowingTest, AbsentDamenzuHoldNoSlot) {
    PutAt(0, 150, 0, Absent);
    game.damenzuSlot[0] = 1;
    PutAt(1, 150, 0, Waiting);
    EXPECT_EQ(chooseSlot(1), 1);
    game.damenzuState[0] = Flying;
    EXPECT_EQ(chooseSlot(1), 0);  // above and below are equally near: the lower slot
}

}  // namespace
