// The user's ways to end the program, and the single running copy.
#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

struct Ending {
    const char* name;
    void (*act)(XSession& x, Window window);
};

const Ending kEndings[] = {
    {"Esc", [](XSession& x, Window w) { x.PressKey(w, XK_Escape); }},
    {"CloseButton", [](XSession& x, Window w) { x.RequestClose(w); }},
    // The second request finds the engine already shut down and must not end it again.
    {"EscTwice",
     [](XSession& x, Window w) {
         x.PressKey(w, XK_Escape);
         x.PressKey(w, XK_Escape);
     }},
    {"EscThenCloseButton",
     [](XSession& x, Window w) {
         x.PressKey(w, XK_Escape);
         x.RequestClose(w);
     }},
};

void PrintTo(const Ending& e, std::ostream* out) {
    *out << e.name;
}

class EndingTest : public GameWindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, EndsTheProcessWithExitCodeZero) {
    ASSERT_TRUE(game->Running());
    GetParam().act(x, window);
    EXPECT_EQ(game->WaitExit(kExitLimit), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingTest, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

using SingleCopyTest = GameWindowTest;

TEST_F(SingleCopyTest, SecondCopyEndsAtOnceAndTheFirstRunsOn) {
    ChildProcess second(ProgramPath("MILTERRA_BINARY"));
    EXPECT_EQ(second.WaitExit(kExitLimit), 0);
    EXPECT_TRUE(game->Running());
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(game->WaitExit(kExitLimit), 0) << "the first copy stopped answering";
}

TEST_F(SingleCopyTest, SecondCopyBringsTheFirstWindowToTheFront) {
    ASSERT_TRUE(FramesShown(x, window));
    const Point origin = x.ClientOrigin(window);
    const Window cover = x.CreateCover(origin, {kClientWidth, kClientHeight});
    ASSERT_TRUE(x.StackedAbove(cover, window));
    ChildProcess second(ProgramPath("MILTERRA_BINARY"));
    EXPECT_EQ(second.WaitExit(kExitLimit), 0);
    EXPECT_TRUE(Eventually([&] { return x.StackedAbove(window, cover); }, kExitLimit));
}

TEST_F(SingleCopyTest, ASecondCopyOnAnotherDisplaySaysWhereTheFirstRuns) {
    const std::string errors = ::testing::TempDir() + "second_copy_errors.txt";
    ChildProcess second(ProgramPath("MILTERRA_BINARY"), {{"DISPLAY", ":4242"}}, std::nullopt,
                        errors);
    EXPECT_EQ(second.WaitExit(kExitLimit), 0);
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string here = std::getenv("DISPLAY");
    EXPECT_NE(text.find("already running on display " + here), std::string::npos) << text;
    EXPECT_TRUE(game->Running());
}

TEST_F(SingleCopyTest, NewCopyStartsAfterTheFirstHasEnded) {
    x.PressKey(window, XK_Escape);
    ASSERT_EQ(game->WaitExit(kExitLimit), 0);
    ChildProcess next(ProgramPath("MILTERRA_BINARY"));
    EXPECT_NE(x.FindWindow(next.pid(), kGameClass, kTitle, kStartLimit), 0u);
    EXPECT_TRUE(next.Running());
}

}  // namespace
}  // namespace e2e
