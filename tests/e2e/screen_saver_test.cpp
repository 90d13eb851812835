// The screen saver is held off while the game's window has the focus, and only then. The test's
// server starts its saver after one second without input.
#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

// Longer than the saver's second of waiting, with room for a loaded machine.
constexpr std::chrono::milliseconds kSaverWait{3000};

class ScreenSaverWindowTest : public GameWindowTest {
  protected:
    void TearDown() override { x.SetScreenSaverTimeout(-1); }  // the other tests share the server
};

TEST_F(ScreenSaverWindowTest, HeldOffWhileTheWindowHasTheFocusOnly) {
    ASSERT_TRUE(FramesShown(x, window));
    ASSERT_FALSE(x.ScreenSaverRunning());
    const Window other = x.CreateCover({0, 0}, {64, 64});
    x.SetScreenSaverTimeout(1);
    for (int round = 0; round < 2; ++round) {
        x.Focus(window);
        EXPECT_TRUE(Eventually([&] { return !x.ScreenSaverRunning(); }, kSaverWait))
            << "round " << round << ": the saver stays on over the focused window";
        EXPECT_FALSE(Eventually([&] { return x.ScreenSaverRunning(); }, kSaverWait))
            << "round " << round << ": the saver started while the window had the focus";
        x.Focus(other);
        EXPECT_TRUE(Eventually([&] { return x.ScreenSaverRunning(); }, kSaverWait + kSaverWait))
            << "round " << round << ": the saver did not start with another window focused";
    }
}

}  // namespace
}  // namespace e2e
