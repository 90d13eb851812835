// The error box in the real window session: a game that misses one picture shows the engine's
// error box as a window of its own, with its text and its OK button, and Enter or a click on OK
// closes it, after which the game runs on. The terminal gets one line naming the file and one
// with the box's text (besides the line that says the test's session has no sound), nothing more.
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kErrorCaption = "エラー発生";
constexpr const char* kNoClass = "-";  // find windows by their title alone
constexpr const char* kMissing = "kake.bmp";
// The OK button is centred at the bottom; its middle lies this far above the box's lower edge.
constexpr int kButtonRowMiddle = 25;

class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { Start({kMissing}); }
    // The game beside all its pictures but the `missing` ones, with the bundled world; the
    // first error box on the screen.
    void Start(const std::vector<std::string>& missing, const Environment& environment = {}) {
        ASSERT_TRUE(x.connected());
        game.reset();
        const fs::path binary = ProgramPath("MILTERRA_BINARY");
        folder = fs::path(::testing::TempDir()) / "milterra-box";
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(binary.parent_path() / "BMP", folder / "BMP", fs::copy_options::recursive);
        for (const std::string& name : missing) ASSERT_TRUE(fs::remove(folder / "BMP" / name));
        for (const char* world :
             {"stagedata.txt", "map01_data.txt", "map01_zk.txt", "map01_teki.txt"})
            fs::copy_file(binary.parent_path() / world, folder / world);
        fs::copy_file(binary, folder / "milterra");
        errors = (folder / "errors.txt").string();
        game = std::make_unique<ChildProcess>((folder / "milterra").string(), environment,
                                              std::nullopt, errors);
        box = x.FindWindow(game->pid(), kNoClass, kErrorCaption, kStartLimit);
        ASSERT_NE(box, 0u) << "no error box appeared" << (game->Running() ? "" : Ended(*game));
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(folder);
    }

    // The lines on the terminal, but for the one that says the session has no audio output
    // (said once at most; a machine with a sound card says nothing).
    std::vector<std::string> ErrorLines() {
        std::ifstream in(errors);
        std::vector<std::string> lines;
        int noSound = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("sound: no audio output", 0) == 0)
                ++noSound;
            else
                lines.push_back(line);
        }
        EXPECT_LE(noSound, 1);
        return lines;
    }

    // After the box: the box is gone, the game's window shows and Esc ends the game with 0.
    void ExpectTheGameRunsOn() {
        EXPECT_TRUE(Eventually(
            [&] {
                return !x.FindWindow(game->pid(), kNoClass, kErrorCaption,
                                     std::chrono::milliseconds(0));
            },
            kExitLimit))
            << "the box stayed open";
        const Window window = x.FindWindow(game->pid(), kNoClass, kTitle, kStartLimit);
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(game->Running());
        x.PressKey(window, XK_Escape);
        EXPECT_EQ(game->WaitExit(kExitLimit), 0);
        const std::vector<std::string> lines = ErrorLines();
        std::string all;
        for (const std::string& line : lines) all += "\n  " + line;
        ASSERT_EQ(lines.size(), 2u) << "the terminal got more than the two lines:" << all;
        EXPECT_EQ(lines[0],
                  "picture not loaded: " + (folder / "BMP" / kMissing).string() + ": not found");
        EXPECT_EQ(lines[1], std::string(kErrorCaption) +
                                ": elDraw::LoadObject : BMPファイルを読み込めません");
    }

    XSession x;
    fs::path folder;
    std::string errors;
    std::unique_ptr<ChildProcess> game;
    Window box = 0;
};

TEST_F(MessageBoxTest, TheBoxShowsItsTextAndButtonAboveTheGame) {
    const Point size = x.ClientSize(box);
    ASSERT_GE(size.x, 200);
    ASSERT_GE(size.y, 60);
    std::vector<uint32_t> pixels;
    auto count = [&](uint32_t rgb) { return std::count(pixels.begin(), pixels.end(), rgb); };
    // The window maps first and is drawn a moment later.
    Eventually(
        [&] {
            pixels = x.Capture(box, size);
            return count(0xF0F0F0) > 0;
        },
        kExitLimit);
    EXPECT_GT(count(0xF0F0F0), static_cast<long>(pixels.size() / 2)) << "no box background";
    EXPECT_GT(count(0x000000), 200) << "no text";         // the message's glyphs
    EXPECT_GT(count(0x0078D7), 100) << "no OK button";    // the focused button's frame
    EXPECT_GT(count(0xF2C200), 50) << "no warning sign";  // the icon
    const Window window = x.FindWindow(game->pid(), kNoClass, kTitle, kStartLimit);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(x.StackedAbove(box, window));
    x.PressKey(box, XK_Return);
    ExpectTheGameRunsOn();
}

TEST_F(MessageBoxTest, AClickOnOkClosesTheBox) {
    const Point origin = x.ClientOrigin(box), size = x.ClientSize(box);
    x.Click({origin.x + 4, origin.y + 4});  // beside the button: the box stays
    EXPECT_NE(x.FindWindow(game->pid(), kNoClass, kErrorCaption, std::chrono::milliseconds(300)),
              0u);
    x.Click({origin.x + size.x / 2, origin.y + size.y - kButtonRowMiddle});
    ExpectTheGameRunsOn();
}

// Each error beeps; the audio is started once at most, so whatever the sound library says when
// it starts is said once, not once a beep.
TEST_F(MessageBoxTest, BeepsStartTheAudioOnce) {
    Start({kMissing, "item.bmp", "g_a1.bmp"}, {{"SDL_AUDIODRIVER", "alsa"}});
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(box, 0u) << "box " << i;
        x.PressKey(box, XK_Return);
        if (i == 2) break;
        ASSERT_TRUE(Eventually(
            [&] {
                const Window next = x.FindWindow(game->pid(), kNoClass, kErrorCaption,
                                                 std::chrono::milliseconds(0));
                if (next == 0 || next == box) return false;
                box = next;
                return true;
            },
            kStartLimit));
    }
    const Window window = x.FindWindow(game->pid(), kNoClass, kTitle, kStartLimit);
    ASSERT_NE(window, 0u);
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(game->WaitExit(kExitLimit), 0);
    std::vector<std::string> others;
    for (const std::string& line : ErrorLines())
        if (line.rfind("picture not loaded: ", 0) != 0 && line.rfind(kErrorCaption, 0) != 0)
            others.push_back(line);
    std::vector<std::string> once = others;
    std::sort(once.begin(), once.end());
    once.erase(std::unique(once.begin(), once.end()), once.end());
    EXPECT_EQ(once.size(), others.size()) << "the audio was started again for a later beep";
}

}  // namespace
}  // namespace e2e
