// Clip-rectangle wipes: each pattern's clip rectangle after its start, its first step and at its
// end, the step distance, refusals, closing at once, and the main loop's cancel on a scene change.
#include <cstdlib>
#include <set>

#include "tests/engine/motion_fixture.h"

namespace {

using namespace elDraw;

// Lies outside namespace os, so EXPECT_EQ would not find it by argument lookup. That is why
// rectangles are compared inside EXPECT_TRUE, with Text supplying the values for a failure.
bool operator==(const os::Rect& a, const os::Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const os::Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

class WipeTest : public MotionTest {
  protected:
    // Steps until StepWipe returns 0, at most `limit`; how many returned 1.
    int StepsToEnd(int limit = 10000) {
        // The step that reaches the end still returns 1 and is counted; the call that returns 0 is
        // not. The limit is tested first, so a wipe that never ends stops the loop after 10000
        // steps.
        int steps = 0;
        while (steps < limit && StepWipe()) ++steps;
        return steps;
    }
};

// On the whole 800 x 600 screen at speed 0 (one pixel a step), slit width 40: midX 400,
// midY 300, half slit 20.
TEST_F(WipeTest, EachPatternsClipRectangleFromStartToEnd) {
    // Any direction other than 0 closes, as the 7 in the last row shows. Patterns 8 and 9 move in
    // two stages, so their steps add up: opening 8 takes 300 steps for top and bottom, then 380
    // for the sides from 380 to 0. Pattern 7 moves all four edges together and takes the longer
    // way, 400 rather than 300.
    const struct {
        int direction, pattern;
        os::Rect start, first, end;
        int steps;
    } cases[] = {
        {0, 1, {0, 600, 800, 600}, {0, 599, 800, 600}, {0, 0, 800, 600}, 600},
        {0, 2, {0, 0, 800, 0}, {0, 0, 800, 1}, {0, 0, 800, 600}, 600},
        {0, 3, {800, 0, 800, 600}, {799, 0, 800, 600}, {0, 0, 800, 600}, 800},
        {0, 4, {0, 0, 0, 600}, {0, 0, 1, 600}, {0, 0, 800, 600}, 800},
        {0, 5, {0, 300, 800, 300}, {0, 299, 800, 301}, {0, 0, 800, 600}, 300},
        {0, 6, {400, 0, 400, 600}, {399, 0, 401, 600}, {0, 0, 800, 600}, 400},
        {0, 7, {400, 300, 400, 300}, {399, 299, 401, 301}, {0, 0, 800, 600}, 400},
        {0, 8, {380, 300, 420, 300}, {380, 299, 420, 301}, {0, 0, 800, 600}, 300 + 380},
        {0, 9, {400, 280, 400, 320}, {399, 280, 401, 320}, {0, 0, 800, 600}, 400 + 280},
        {1, 1, {0, 0, 800, 600}, {0, 1, 800, 600}, {0, 600, 800, 600}, 600},
        {1, 2, {0, 0, 800, 600}, {0, 0, 800, 599}, {0, 0, 800, 0}, 600},
        {1, 3, {0, 0, 800, 600}, {1, 0, 800, 600}, {800, 0, 800, 600}, 800},
        {1, 4, {0, 0, 800, 600}, {0, 0, 799, 600}, {0, 0, 0, 600}, 800},
        {1, 5, {0, 0, 800, 600}, {0, 1, 800, 599}, {0, 300, 800, 300}, 300},
        {1, 6, {0, 0, 800, 600}, {1, 0, 799, 600}, {400, 0, 400, 600}, 400},
        {1, 7, {0, 0, 800, 600}, {1, 1, 799, 599}, {400, 300, 400, 300}, 400},
        {1, 8, {0, 0, 800, 600}, {1, 0, 799, 600}, {380, 300, 420, 300}, 380 + 300},
        {7, 9, {0, 0, 800, 600}, {0, 1, 800, 599}, {400, 280, 400, 320}, 280 + 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.direction ? "closing" : "opening") << " pattern " << c.pattern);
        SetClip(0, 0, 800, 600);
        // A closing row leaves -1 behind, a state in which the clip rectangle is not the one of
        // normal use. Setting 0 makes this row start from the full rectangle just set.
        draw.wipeState = 0;
        ASSERT_EQ(StartWipe(c.direction, c.pattern, 0.0f, 40), 1);
        // The state is 1 while opening and 2 while closing. It ends at 0 with the picture open or
        // at -1 with it closed.
        EXPECT_EQ(draw.wipeState, c.direction ? 2 : 1);
        EXPECT_TRUE(draw.clipRect == c.start) << Text(draw.clipRect);
        EXPECT_TRUE(draw.savedClipRect == (os::Rect{0, 0, 800, 600}));
        ASSERT_EQ(StepWipe(), 1);
        EXPECT_TRUE(draw.clipRect == c.first) << Text(draw.clipRect);
        // The 1 is the step already taken above.
        EXPECT_EQ(1 + StepsToEnd(), c.steps);
        EXPECT_TRUE(draw.clipRect == c.end) << Text(draw.clipRect);
        EXPECT_EQ(draw.wipeState, c.direction ? -1 : 0);
        // Stepping a finished wipe is harmless: it reports 0 and leaves the edges where they
        // ended.
        EXPECT_EQ(StepWipe(), 0);
        EXPECT_TRUE(draw.clipRect == c.end);
    }
}

TEST_F(WipeTest, EachMovingEdgeGoesTruncFrameTimeTimesSpeedPlusOnePixels) {
    elSystem::frameTime = 1.0f / 60.0f;
    ASSERT_EQ(StartWipe(0, 1, 600.0f, 0), 1);
    StepWipe();
    EXPECT_EQ(draw.clipRect.top, 600 - 11);  // trunc(10.000001) + 1
    // The last step would pass the saved edge and stops exactly on it: 600 = 54 × 11 + 6.
    EXPECT_EQ(1 + StepsToEnd(), 55);
    EXPECT_TRUE(draw.clipRect == (os::Rect{0, 0, 800, 600}));
    // Closing edges are not held where they meet: pattern 5 ends with T >= B.
    ASSERT_EQ(StartWipe(1, 5, 600.0f, 0), 1);
    // Each edge moves 11 pixels a step. After 27 steps they stand at 297 and 303, still apart; the
    // 28th takes them past each other to 308 and 292, and the wipe ends there.
    EXPECT_EQ(StepsToEnd(), 28);
    EXPECT_TRUE(draw.clipRect == (os::Rect{0, 308, 800, 292})) << Text(draw.clipRect);
    EXPECT_EQ(StepWipe(), 0);
    // Backward and absurd speeds still move an edge by one pixel at least, 2^30 at most.
    SetClip(0, 0, 800, 600);
    ASSERT_EQ(StartWipe(0, 4, -1e6f, 0), 1);
    StepWipe();
    EXPECT_EQ(draw.clipRect.right, 1);
    // The backward wipe has made just one step and is still running, so the next start would be
    // refused without this.
    draw.wipeState = 0;
    SetClip(0, 0, 800, 600);
    ASSERT_EQ(StartWipe(0, 4, 1e30f, 0), 1);
    // One step is enough, because the opening edge is held at the saved right edge of 800 however
    // far the distance would carry it.
    EXPECT_EQ(StepsToEnd(), 1);
    EXPECT_EQ(draw.clipRect.right, 800);
}

TEST_F(WipeTest, ARunningWipeRefusesAnotherAndUnknownPatternsAreRefused) {
    ASSERT_EQ(StartWipe(0, 6, 0.0f, 0), 1);
    StepWipe();
    const os::Rect during = draw.clipRect;
    // A refused start must change nothing. The step further down still moves the left edge out by
    // one pixel, so the first wipe carries on where it was.
    EXPECT_EQ(StartWipe(1, 2, 100.0f, 9), 0);
    EXPECT_TRUE(draw.clipRect == during);
    EXPECT_EQ(draw.wipeState, 1);
    EXPECT_EQ(draw.wipePattern, 6);
    StepWipe();
    EXPECT_EQ(draw.clipRect.left, during.left - 1);
    draw.wipeState = 0;
    SetClip(0, 0, 800, 600);
    for (int pattern : {10, -1, 1000}) {
        EXPECT_EQ(StartWipe(0, pattern, 0.0f, 0), 0) << pattern;
        EXPECT_EQ(draw.wipeState, 0);
        EXPECT_TRUE(draw.clipRect == (os::Rect{0, 0, 800, 600}));
    }
}

TEST_F(WipeTest, PatternZeroPicksOneOfTheNine) {
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::srand(seed);
        // The previous pass leaves its wipe running, and a running wipe would refuse this start.
        draw.wipeState = 0;
        SetClip(0, 0, 800, 600);
        ASSERT_EQ(StartWipe(1, 0, 0.0f, 0), 1);
        ASSERT_GE(draw.wipePattern, 1);
        ASSERT_LE(draw.wipePattern, 9);
        seen.insert(draw.wipePattern);
    }
    // Nine distinct values means that each pattern came up for at least one seed. The seeds are
    // fixed, so with the same C library the outcome is the same on each run.
    EXPECT_EQ(seen.size(), 9u);
}

TEST_F(WipeTest, SlitsAndCentresOfOtherClipRectangles) {
    // Slit width 5: half slit 2 on each side of midX. An odd-sized rectangle's centre is
    // truncated: (101 - 0) / 2 = 50.
    SetClip(0, 0, 101, 81);
    ASSERT_EQ(StartWipe(0, 8, 0.0f, 5), 1);
    // midX is 50 and the half slit 5 / 2 = 2, which gives 48 to 52. midY is 81 / 2 = 40, where top
    // and bottom meet.
    EXPECT_TRUE(draw.clipRect == (os::Rect{48, 40, 52, 40})) << Text(draw.clipRect);
    draw.wipeState = 0;
    SetClip(100, 50, 500, 450);
    ASSERT_EQ(StartWipe(0, 7, 0.0f, 0), 1);
    EXPECT_TRUE(draw.clipRect == (os::Rect{300, 250, 300, 250})) << Text(draw.clipRect);
    // The centre is 200 pixels from all four edges, so the sides and the top and bottom arrive on
    // the same step.
    EXPECT_EQ(StepsToEnd(), 200);
    EXPECT_TRUE(draw.clipRect == (os::Rect{100, 50, 500, 450}));
}

TEST_F(WipeTest, AClosedPictureDrawsNoSpriteUntilAnOpeningWipeMovesTheEdges) {
    const int o = Sprite(800, 600, [](int, int) { return 0xFFFFu; });
    SetClip(0, 0, 800, 600);
    CloseClip();
    EXPECT_EQ(draw.wipeState, -1);
    EXPECT_TRUE(draw.clipRect == (os::Rect{0, 0, 0, 0}));
    Back(0);
    DrawObject(0, 0, o, 0, 0, 800, 600);
    EXPECT_EQ(At(0, 0), 0u);
    EXPECT_EQ(At(400, 300), 0u);
    // A closed picture has no wipe to advance, so stepping alone never opens it.
    EXPECT_EQ(StepWipe(), 0);
    // The opening wipe starts from the rectangle of normal use.
    ASSERT_EQ(StartWipe(0, 6, 0.0f, 0), 1);
    EXPECT_TRUE(draw.savedClipRect == (os::Rect{0, 0, 800, 600}));
    StepWipe();
    Back(0);
    DrawObject(0, 0, o, 0, 0, 800, 600);
    // After one step the clip rectangle spans 399 to 401. Its right edge is exclusive, so columns
    // 399 and 400 show the sprite while 398 and 401 keep the background.
    EXPECT_EQ(At(399, 300), 0xFFFFu);
    EXPECT_EQ(At(400, 300), 0xFFFFu);
    EXPECT_EQ(At(398, 300), 0u);
    EXPECT_EQ(At(401, 300), 0u);
}

TEST_F(WipeTest, ClosingAgainOrDuringAWipeKeepsTheRectangleOfNormalUse) {
    SetClip(10, 20, 700, 500);
    CloseClip();
    CloseClip();
    // Had the second call saved the clip rectangle again, the empty one at 10,20 would have
    // replaced the real one and no later wipe could bring the picture back.
    EXPECT_TRUE(draw.savedClipRect == (os::Rect{10, 20, 700, 500}));
    EXPECT_TRUE(draw.clipRect == (os::Rect{10, 20, 10, 20}));
    ASSERT_EQ(StartWipe(0, 1, 0.0f, 0), 1);
    StepWipe();
    // The clip rectangle is a strip one pixel high at this point, from 499 to 500, and must not be
    // saved as the one of normal use. Closing also ends the running wipe, so the next start is
    // accepted.
    CloseClip();
    EXPECT_TRUE(draw.savedClipRect == (os::Rect{10, 20, 700, 500}));
    ASSERT_EQ(StartWipe(0, 5, 0.0f, 0), 1);
    StepsToEnd();
    EXPECT_TRUE(draw.clipRect == (os::Rect{10, 20, 700, 500}));
}

// The main loop's idle pass: a scene change ends a running wipe at once.
int nextSceneNumber = 1;
// Takes no arguments, so the scene to change to reaches it through nextSceneNumber, which the test
// sets before each pass.
void ChangeScene() {
    elSystem::scene = nextSceneNumber;
}

TEST_F(WipeTest, ASceneChangeShowsTheWholeClipRectangleAtOnceButKeepsAClosedPicture) {
    elSystem::systemState.program = GameHooks{"test", nullptr, ChangeScene};
    const struct {
        int direction;
        bool closeFirst;
        int nextScene;
        int state;  // after the pass
        os::Rect clip;
    } cases[] = {
        {0, false, 2, 0, {0, 0, 800, 600}},    // opening, cancelled
        {1, false, 2, 0, {0, 0, 800, 600}},    // closing, cancelled
        {0, false, 1, 1, {390, 0, 410, 600}},  // no change: the wipe runs on
        {0, true, 2, -1, {0, 0, 0, 0}},        // closed stays closed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction << " " << c.closeFirst << " " << c.nextScene);
        SetClip(0, 0, 800, 600);
        draw.wipeState = 0;
        if (c.closeFirst) {
            CloseClip();
        } else {
            ASSERT_EQ(StartWipe(c.direction, 6, 0.0f, 0), 1);
            for (int i = 0; i < 10; ++i) StepWipe();
        }
        // Both numbers start equal, so the pass sees a scene change just when the hook sets a
        // different one.
        elSystem::scene = elSystem::systemState.previousScene = 1;
        nextSceneNumber = c.nextScene;
        elSystem::IdlePass();
        EXPECT_EQ(draw.wipeState, c.state);
        EXPECT_TRUE(draw.clipRect == c.clip) << Text(draw.clipRect);
    }
}

}  // namespace
