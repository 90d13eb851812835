#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elSystem;

class ShutdownTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(CheckInstance(Sjis("ミルテラ！").c_str()), 1);
        OpenDisplay();
        ReleaseCursor();  // a confinement to release at the end
        os::testing::SetCallObserver([this](const char* call) { calls.push_back(call); });
    }
    // Runs the message loop until WM_QUIT, as WinMain does after start-up.
    int RunLoopUntilQuit() {
        scene = 0;  // no frames: the loop only handles messages here
        return RunMessageLoop();
    }
    std::vector<std::string> calls;
};

TEST_F(ShutdownTest, EscapeShutsDownOncePostsCloseAndEndsTheLoop) {
    headless::PressKey(os::VK_ESCAPE);
    headless::PressKey(os::VK_ESCAPE);  // a second press finds the shutdown done
    EXPECT_EQ(RunLoopUntilQuit(), 0);
    const std::vector<std::string> expected = {"ClipCursor release",   "Release sound",
                                               "Release display",      "ReleaseMutex",
                                               "PostMessage WM_CLOSE", "DestroyWindow"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(systemState.closeState, 2);
    EXPECT_EQ(elDraw::draw.directDraw, nullptr);
    EXPECT_EQ(elDraw::draw.fontDescription, nullptr);
    EXPECT_EQ(systemState.instanceMutex, 0u);
    EXPECT_FALSE(os::WindowExists());
}

TEST_F(ShutdownTest, CloseCommandShutsDownWithoutPostingAnotherClose) {
    os::PostMessage(os::WM_CLOSE, 0, 0);
    calls.clear();
    EXPECT_EQ(RunLoopUntilQuit(), 0);
    const std::vector<std::string> expected = {"ClipCursor release", "Release sound",
                                               "Release display", "ReleaseMutex", "DestroyWindow"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(systemState.closeState, 2);
}

TEST_F(ShutdownTest, EndRunsOnceHoweverOftenItIsAsked) {
    EXPECT_EQ(End(), 1);
    EXPECT_EQ(End(), 1);
    int closes = 0;
    for (const auto& c : calls) closes += c == "PostMessage WM_CLOSE";
    EXPECT_EQ(closes, 1);
}

TEST_F(ShutdownTest, AfterShutdownANewCopyCanTakeTheLock) {
    End();
    bool exists = true;
    os::CreateMutex(Sjis("ミルテラ！:ElMutex").c_str(), &exists);
    EXPECT_FALSE(exists);
}

TEST_F(ShutdownTest, CheckErrorShutsDownOnlyAfterAnError) {
    EXPECT_EQ(CheckError(), 0);
    EXPECT_EQ(systemState.closeState, 0);
    Error("op", "msg", 0);
    EXPECT_EQ(IsError(), 1);
    EXPECT_EQ(CheckError(), 1);
    EXPECT_EQ(systemState.closeState, 2);
}

TEST_F(ShutdownTest, NoFrameRunsAfterTheEngineIsReleased) {
    // Esc arrives while the game screen runs: the posted close and the quit are taken before
    // another idle pass could draw with released objects.
    scene = 1;
    systemState.previousScene = 1;
    headless::PressKey(os::VK_ESCAPE);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(headless::PresentCount(), 0u);
}

}  // namespace
