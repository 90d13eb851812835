#include "platform/system.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elSystem;

// A program as small as the game's set-up allows: its display at 75 frames per second, a
// cleared frame each pass.
void TestInit() {
    elDraw::Screen(800, 600, 1);
    SetFrameRate(75);
    scene = 1;
}
void TestFrame() {
    elDraw::Clear();
    elDraw::Refresh();
}

class StartupTest : public EngineTest {
  protected:
    // Runs WinMain and closes the window after `frames` presented frames; `each` runs inside
    // every frame's present.
    int Run(uint64_t frames, std::function<void()> each = nullptr) {
        headless::SetPresentHook([frames, each] {
            if (each) each();
            if (headless::PresentCount() == frames) os::PostMessage(os::WM_CLOSE, 0, 0);
        });
        static const std::string title = Sjis("ミルテラ！");
        return WinMain({title.c_str(), TestInit, TestFrame}, nullptr, nullptr, nullptr,
                       os::SW_SHOWNORMAL);
    }
};

TEST_F(StartupTest, OpensTheCentredWindowWithItsTitleAndRunsFramesUntilClosed) {
    EXPECT_EQ(Run(3), 0);
    const auto w = headless::Window();
    EXPECT_EQ(w.titleUtf8, "ミルテラ！");
    EXPECT_EQ(w.className, "DEFAULT");
    EXPECT_EQ(w.client.right - w.client.left, 800);
    EXPECT_EQ(w.client.bottom - w.client.top, 600);
    // Centred on the 1920 x 1080 screen of the headless backend.
    EXPECT_EQ(w.outer.left, (1920 - (w.outer.right - w.outer.left)) / 2);
    EXPECT_EQ(w.outer.top, (1080 - (w.outer.bottom - w.outer.top)) / 2);
    EXPECT_EQ(w.style & os::WS_POPUP, 0u);
    EXPECT_FALSE(w.topmost);
    EXPECT_FALSE(headless::ImeEnabled());
    EXPECT_EQ(headless::PresentCount(), 3u);
    EXPECT_EQ(systemState.closeState, 2);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(StartupTest, ASecondCopyRaisesTheFirstAndEndsWithoutAWindow) {
    headless::SimulateOtherInstance(Sjis("ミルテラ！:ElMutex"), "DEFAULT", Sjis("ミルテラ！"));
    EXPECT_EQ(Run(1), 0);
    EXPECT_FALSE(headless::Window().exists);
    EXPECT_EQ(headless::RaiseRequests(), 1);
    EXPECT_EQ(headless::PresentCount(), 0u);
}

TEST_F(StartupTest, SceneChangedMarksOnlyTheFirstFrame) {
    std::vector<int> seen;
    Run(3, [&] { seen.push_back(systemState.sceneChanged); });
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 0}));
}

TEST_F(StartupTest, IdlePassesAreThirteenMillisecondsApart) {
    std::vector<uint64_t> at;
    Run(8, [&] { at.push_back(headless::NowMicroseconds()); });
    for (size_t i = 2; i < at.size(); ++i) EXPECT_NEAR(double(at[i] - at[i - 1]), 13000.0, 50.0);
}

TEST_F(StartupTest, CursorIsHiddenOverTheClientAreaWithOneCallPerChange) {
    const int insideX = 1000, insideY = 500;  // inside the centred client area
    os::SetCursorPos(insideX, insideY);
    std::vector<int> counters;
    int frame = 0;
    Run(6, [&] {
        counters.push_back(headless::CursorDisplayCounter());
        if (++frame == 3) os::SetCursorPos(5, 5);  // onto the desktop
    });
    // Present happens inside the frame, before that pass's cursor step.
    EXPECT_EQ(counters, (std::vector<int>{0, -1, -1, 0, 0, 0}));
}

TEST_F(StartupTest, BlinkIsOnForASecondAndOffForAFifth) {
    std::vector<std::pair<uint64_t, int>> flips;
    int last = 1;
    Run(200, [&] {
        if (systemState.blinkFlag != last)
            flips.push_back({headless::NowMicroseconds() / 1000, systemState.blinkFlag});
        last = systemState.blinkFlag;
    });
    ASSERT_GE(flips.size(), 2u);
    EXPECT_EQ(flips[0].second, 0);
    EXPECT_EQ(flips[1].second, 1);
    EXPECT_NEAR(double(flips[1].first - flips[0].first), 200.0, 14.0);
}

// Init is the one reset of elSystem: what a program or an earlier run left anywhere in the
// record, the pacing, the program and the joysticks included, takes its start value again.
TEST_F(StartupTest, InitGivesEveryVariableItsStartValue) {
    systemState.program = GameHooks{"left", TestInit, TestFrame};
    systemState.defaultScreenWidth = 320;
    systemState.sysKeyMode = 2;
    systemState.mouseX = 17;
    SetFrameRate(75);
    SetWait(3, 100);
    UseTimerWait(false);
    systemState.joystickCentre[1][0] = 32767;
    systemState.joysticks[0].holdRate = 50.0f;
    systemState.joysticks[1].buttonState[2] = 3;
    os::Sleep(40);

    Init();

    const uint32_t now = os::TimeGetTime();
    EXPECT_EQ(systemState.program.init, nullptr);
    EXPECT_EQ(systemState.program.frame, nullptr);
    EXPECT_EQ(systemState.defaultScreenWidth, 800);
    EXPECT_EQ(systemState.sysKeyMode, 0);
    EXPECT_EQ(systemState.mouseX, 0);
    EXPECT_EQ(systemState.frameRate, 60u);
    EXPECT_EQ(systemState.frameBudget, 16u);
    EXPECT_EQ(systemState.waitStart, now);
    EXPECT_EQ(systemState.blinkSwitchTime, now + 1000);
    EXPECT_EQ(systemState.timerSlots[3], 0u);
    EXPECT_TRUE(systemState.timerWait);
    EXPECT_EQ(elDraw::draw.vblankWait, 0)
        << "timer pacing and the vertical-blank wait exclude each other";
    EXPECT_EQ(systemState.joystickCentre[1][0], 0);
    EXPECT_EQ(systemState.joysticks[0].holdRate, 0.0f);
    EXPECT_EQ(systemState.joysticks[1].buttonState[2], 0);
}

}  // namespace

namespace {

std::string startedWith;  // what the program's set-up found as its command line
void RecordingInit() {
    startedWith = elSystem::CommandLine();
    TestInit();
}

// Start is WinMain for a main(argc, argv): the arguments become the command line, the window
// opens shown, and the loop's exit code comes back.
TEST_F(StartupTest, StartRunsTheProgramWithItsArgumentsAsTheCommandLine) {
    bool shown = false;
    headless::SetPresentHook([&shown] {
        shown = headless::Window().visible;
        if (headless::PresentCount() == 2) os::PostMessage(os::WM_CLOSE, 0, 0);
    });
    std::string program = "game", plain = "--fast", spaced = "two words", japanese = "ミルテラ";
    char* argv[] = {program.data(), plain.data(), spaced.data(), japanese.data(), nullptr};
    startedWith.clear();
    static const std::string title = Sjis("スタート");
    EXPECT_EQ(elSystem::Start(4, argv, {title.c_str(), RecordingInit, TestFrame}), 0);
    EXPECT_EQ(startedWith, "--fast \"two words\" " + Sjis("ミルテラ"));
    EXPECT_EQ(headless::PresentCount(), 2u);
    EXPECT_TRUE(shown);
}

}  // namespace
