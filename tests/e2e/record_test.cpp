// A session played in the real window and recorded is played again by the runner to the same
// state: the recording's closing state line equals the runner's trace line of that frame.
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Folder(const std::string& path) {
    return path.substr(0, path.rfind('/'));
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
    const std::string recording = ::testing::TempDir() + "record_test_session.txt";
    std::remove(recording.c_str());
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
    std::remove(recording.c_str());
}

}  // namespace
}  // namespace e2e
