// Started where there is no display, the game says so in one line and ends with 1 instead of
// running unseen; a driver asked for by name is still used; a display that goes away under the
// running game ends it.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/game_window.h"
#include "tests/e2e/own_server.h"

namespace e2e {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(NoDisplayTest, WithoutADisplayTheGameSaysSoAndEnds) {
    const std::string errors = ::testing::TempDir() + "no_display_errors.txt";
    ChildProcess game(ProgramPath("MILTERRA_BINARY"),
                      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
                      std::nullopt, errors);
    EXPECT_EQ(game.WaitExit(kStartLimit), 1);
    EXPECT_EQ(Read(errors), "no display: start it from a desktop session or set DISPLAY\n");
}

TEST(NoDisplayTest, AnOffscreenDriverAskedForByNameIsUsed) {
    const std::string errors = ::testing::TempDir() + "offscreen_errors.txt";
    ChildProcess game(ProgramPath("MILTERRA_BINARY"),
                      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}},
                      std::nullopt, errors);
    EXPECT_FALSE(game.WaitExit(std::chrono::milliseconds(1500)).has_value())
        << "ended: " << Read(errors);
    EXPECT_EQ(Read(errors).find("no display"), std::string::npos);
}

TEST(NoDisplayTest, WhenTheDisplayGoesAwayTheGameSaysSoAndEnds) {
    OwnServer server;
    ASSERT_FALSE(server.display().empty()) << "no X server of the test's own started";
    const std::string errors = ::testing::TempDir() + "lost_display_errors.txt";
    ChildProcess game(
        ProgramPath("MILTERRA_BINARY"),
        {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
        std::nullopt, errors);
    {  // the game's window shows on the test's own server; the test lets go of it before it stops
        XSession x(server.display().c_str());
        ASSERT_TRUE(x.connected());
        ASSERT_NE(x.FindWindow(game.pid(), kGameClass, kTitle, kStartLimit), 0u)
            << "the game's window did not appear" << (game.Running() ? "" : Ended(game)) << "; "
            << Read(errors);
    }
    server.Stop();
    EXPECT_EQ(game.WaitExit(kExitLimit), 1) << Read(errors);
    EXPECT_NE(Read(errors).find("display lost: the X server went away; the program ends\n"),
              std::string::npos)
        << Read(errors);
}

}  // namespace
}  // namespace e2e
