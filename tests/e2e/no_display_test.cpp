// Started where there is no display, the game says so in one line and ends with 1 instead of
// running unseen; a driver asked for by name is still used.
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/game_window.h"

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

}  // namespace
}  // namespace e2e
