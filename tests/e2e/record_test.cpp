// A session played in the real window and recorded is played again by the runner to the same
// state: the recording's closing state line equals the runner's trace line of that frame. Whatever
// ends the game, the recording holds every line so far; a second copy leaves it alone; a failing
// write is said at once; links and other users' files in shared folders are not written.
#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/game_window.h"
#include "tests/e2e/own_server.h"

namespace e2e {
namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string Folder(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// The runner's exit status playing `input` for `frames` frames in the game's own folder.
int ReplayStatus(const std::string& input, unsigned long long frames) {
    const std::string replay = ProgramPath("MILTERRA_REPLAY");
    const std::string command = "cd '" + Folder(replay) + "' && '" + replay + "' --input '" +
                                input + "' --frames " + std::to_string(frames) + " >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The runner's trace line of `frame`, playing `input` in the game's own folder.
std::string ReplayedLine(const std::string& input, unsigned long long frame) {
    const std::string replay = ProgramPath("MILTERRA_REPLAY");
    const std::string trace = ::testing::TempDir() + "record_test_trace.jsonl";
    const std::string command = "cd '" + Folder(replay) + "' && '" + replay + "' --input '" +
                                input + "' --frames " + std::to_string(frame) + " --trace-from " +
                                std::to_string(frame) + " --trace '" + trace + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::string> lines = Lines(trace);
    std::remove(trace.c_str());
    if (lines.size() == 1) return lines[0];
    return std::string("(").append(std::to_string(lines.size())).append(" trace lines)");
}

// A state line without a number field: "errors", which only the runner counts, or "frame".
std::string Without(std::string line, const std::string& field) {
    const size_t at = line.find("\"" + field + "\":");
    if (at == std::string::npos) return line;
    const size_t end = line.find_first_of(",}", at);
    return line.erase(at, end - at + (line[end] == ',' ? 1 : 0));
}

TEST(RecordTest, TheRunnerPlaysARecordedSessionToTheSameState) {
    XSession x;
    ASSERT_TRUE(x.connected());
    const ScratchFolder folder("milterra-record");
    ASSERT_FALSE(folder.path().empty());
    const std::string recording = folder.path() + "/session.txt";
    ChildProcess game(ProgramPath("MILTERRA_BINARY"), {{"MILTERRA_RECORD", recording}});
    const Window window = x.FindWindow(game.pid(), kGameClass, kTitle, kStartLimit);
    ASSERT_NE(window, 0u) << (game.Running() ? "" : Ended(game));
    ASSERT_TRUE(FramesShown(x, window));
    // Walk, run, swing and call: the princess, the damenzu and the camera all move.
    using std::chrono::milliseconds;
    x.HoldKey(window, XK_Right, milliseconds(700));
    x.HoldKey(window, XK_c, milliseconds(120));
    x.HoldKey(window, XK_Down, milliseconds(500));
    x.HoldKey(window, XK_v, milliseconds(120));
    x.HoldKey(window, XK_Left, milliseconds(300));
    x.HoldKey(window, XK_c, milliseconds(120));
    x.PressKey(window, XK_Escape);
    ASSERT_EQ(game.WaitExit(kExitLimit), 0);

    const std::vector<std::string> lines = Lines(recording);
    ASSERT_GE(lines.size(), 4u);
    unsigned long long frame = 0;
    std::string state;
    bool seed = false, right = false, escape = false;
    for (const std::string& line : lines) {
        seed = seed || line.rfind("seed ", 0) == 0;
        right = right || line.find(" RIGHT down") != std::string::npos;
        escape = escape || line.find(" ESCAPE down") != std::string::npos;
        std::sscanf(line.c_str(), "# ended after frame %llu", &frame);
        if (line.rfind("# state ", 0) == 0) state = line.substr(8);
    }
    EXPECT_TRUE(seed && right && escape) << "the recording lacks its seed or keys";
    ASSERT_GT(frame, 60u) << "the session ended too soon to show anything";
    ASSERT_FALSE(state.empty());
    // A state the game never left would prove nothing: the princess has moved.
    const auto gameState = [](const std::string& line) {
        return Without(Without(line, "errors"), "frame");
    };
    EXPECT_NE(gameState(ReplayedLine(recording, 1)), gameState(state));
    EXPECT_EQ(Without(ReplayedLine(recording, frame), "errors"), Without(state, "errors"));
}

// A folder of the test's own for the recording, and the game's standard error in it.
class RecordingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = scratch.path();
        ASSERT_FALSE(folder.empty());
        recording = folder + "/session.txt";
        errors = folder + "/errors.txt";
    }

    // The game recording into `into`, on the display of `extra` if it names one.
    std::unique_ptr<ChildProcess> StartRecording(const std::string& into, Environment extra = {}) {
        extra.emplace_back("MILTERRA_RECORD", into);
        return std::make_unique<ChildProcess>(ProgramPath("MILTERRA_BINARY"), extra, std::nullopt,
                                              errors);
    }
    // The game's window, once it shows frames; 0 when it does not appear.
    Window ShownWindow(XSession& x, ChildProcess& game) {
        if (!x.connected()) {
            ADD_FAILURE() << "no X server answers";
            return 0;
        }
        const Window window = x.FindWindow(game.pid(), kGameClass, kTitle, kStartLimit);
        EXPECT_NE(window, 0u) << (game.Running() ? "" : Ended(game)) << ReadAll(errors);
        return window != 0 && FramesShown(x, window) ? window : 0;
    }
    // Walks right for a moment; true once the recording holds the walk.
    bool WalkedRight(XSession& x, Window window) {
        x.HoldKey(window, XK_Right, std::chrono::milliseconds(200));
        return Recorded(" RIGHT up");
    }
    // True once the recording holds `line` (a whole line).
    bool Recorded(const std::string& line) {
        return Eventually([&] { return ReadAll(recording).find(line + "\n") != std::string::npos; },
                          kExitLimit);
    }

    const ScratchFolder scratch{"milterra-recording"};
    std::string folder, recording, errors;
};

// The lines of a session that `kill -9` ended: each one whole, and the runner plays them.
TEST_F(RecordingTest, AGameKilledOutrightLeavesEveryLineSoFar) {
    XSession x;
    const auto game = StartRecording(recording);
    const Window window = ShownWindow(x, *game);
    ASSERT_NE(window, 0u);
    x.HoldKey(window, XK_Right, std::chrono::milliseconds(300));
    x.HoldKey(window, XK_c, std::chrono::milliseconds(120));
    ASSERT_TRUE(Recorded(" C up"))
        << "the keys are not in the recording yet: " << ReadAll(recording);
    ::kill(game->pid(), SIGKILL);
    ASSERT_EQ(game->WaitExit(kExitLimit), -SIGKILL);
    const std::string text = ReadAll(recording);
    EXPECT_EQ(text.rfind("# A session of the game", 0), 0u) << text;
    for (const char* part : {"\nseed ", " RIGHT down\n", " RIGHT up\n", " C down\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " is missing in\n" << text;
    EXPECT_EQ(text.back(), '\n') << "the last line was cut";
    EXPECT_EQ(ReplayStatus(recording, 60), 0) << "the runner refused the recording";
}

// A hang-up (the terminal closed) and a quit from the keyboard end the game in order, as a
// termination does: with exit status 0 and the recording's ending lines.
class SignalEndingTest : public RecordingTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalEndingTest, EndsTheGameAsATerminationDoes) {
    XSession x;
    const auto game = StartRecording(recording);
    const Window window = ShownWindow(x, *game);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WalkedRight(x, window));
    ::kill(game->pid(), GetParam());
    EXPECT_EQ(game->WaitExit(kExitLimit), 0) << ReadAll(errors);
    const std::vector<std::string> lines = Lines(recording);
    ASSERT_GE(lines.size(), 2u) << ReadAll(recording);
    EXPECT_EQ(lines[lines.size() - 2].rfind("# ended after frame ", 0), 0u);
    EXPECT_EQ(lines.back().rfind("# state {", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndingTest, ::testing::Values(SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM  ? "Term"
                                                : info.param == SIGHUP ? "HangUp"
                                                                       : "Quit");
                         });

TEST_F(RecordingTest, ALostDisplayLeavesTheRecordingWithItsEnd) {
    OwnServer server;
    ASSERT_FALSE(server.display().empty()) << "no X server of the test's own started";
    const auto game = StartRecording(
        recording,
        {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    {  // the test lets go of the server before it stops
        XSession x(server.display().c_str());
        const Window window = ShownWindow(x, *game);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WalkedRight(x, window));
    }
    server.Stop();
    EXPECT_EQ(game->WaitExit(kExitLimit), 1) << ReadAll(errors);
    const std::string text = ReadAll(recording);
    EXPECT_NE(text.find(" RIGHT down\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n# ended after frame "), std::string::npos) << text;
    EXPECT_NE(text.find("\n# state {"), std::string::npos) << text;
}

TEST_F(RecordingTest, ASecondCopyLeavesTheRunningCopysRecordingAlone) {
    XSession x;
    const auto game = StartRecording(recording);
    const Window window = ShownWindow(x, *game);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WalkedRight(x, window));
    const std::string before = ReadAll(recording);
    ChildProcess second(ProgramPath("MILTERRA_BINARY"), {{"MILTERRA_RECORD", recording}});
    EXPECT_EQ(second.WaitExit(kExitLimit), 0);
    EXPECT_EQ(ReadAll(recording), before) << "the second copy touched the recording";
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(game->WaitExit(kExitLimit), 0);
    EXPECT_EQ(ReadAll(recording).rfind(before, 0), 0u) << ReadAll(recording);
    EXPECT_EQ(ReplayStatus(recording, 60), 0);
}

// /dev/full fails every write as a full disk does.
TEST_F(RecordingTest, AWriteThatFailsIsSaidAtOnceAndTheGameEndsWithFailure) {
    XSession x;
    const auto game = StartRecording("/dev/full");
    const Window window = ShownWindow(x, *game);
    ASSERT_NE(window, 0u);
    const std::string said =
        "milterra: writing the recording /dev/full failed: No space left on device";
    EXPECT_TRUE(
        Eventually([&] { return ReadAll(errors).find(said) != std::string::npos; }, kExitLimit))
        << "not said while the game runs: " << ReadAll(errors);
    EXPECT_TRUE(game->Running());
    x.HoldKey(window, XK_Right, std::chrono::milliseconds(200));
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(game->WaitExit(kExitLimit), 1);
    EXPECT_EQ(Count(ReadAll(errors), said), 1u) << ReadAll(errors);
}

// In a folder that every user may write to (as /tmp), a link at the recording's name is not
// followed (whatever the kernel's own rule for links there), and another user's file there is
// not emptied and written into.
TEST_F(RecordingTest, ALinkOrAnotherUsersFileInASharedFolderIsNotWritten) {
    const std::string shared = folder + "/shared", victim = folder + "/victim.txt";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    struct Case {
        const char* name;
        bool others;  // another user's file, else a link to the victim
        const char* said;
    };
    for (const Case& c : {Case{"link.txt", false, "a symbolic link in a folder that every user"},
                          Case{"theirs.txt", true, "another user's file in a folder"}}) {
        if (c.others && ::geteuid() != 0) continue;  // a file of another user needs root to make
        std::ofstream(victim) << "untouched";
        const std::string path = shared + "/" + c.name;
        if (c.others) {
            std::ofstream(path) << "untouched";
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        } else {
            ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
        }
        const auto game = StartRecording(path);
        EXPECT_EQ(game->WaitExit(kStartLimit), 1) << c.name;
        EXPECT_NE(ReadAll(errors).find("milterra: cannot record into " + path + ": " + c.said),
                  std::string::npos)
            << ReadAll(errors);
        EXPECT_EQ(ReadAll(c.others ? path : victim), "untouched") << c.name;
    }
}

}  // namespace
}  // namespace e2e
