// The screen saver is held off only while the game's window has the focus: the platform puts the
// saver's start to the window procedure when the focus comes, and the procedure refuses it.
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/shared/window_core.h"
#include "platform/testing.h"
#include "tests/support/engine_fixture.h"

namespace {

class ScreenSaverTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenWindow();
        Pump();
    }
};

TEST_F(ScreenSaverTest, HeldOffWhileTheWindowHasTheFocusOnly) {
    std::vector<std::string> calls;
    os::testing::SetCallObserver([&](const char* call) { calls.push_back(call); });
    EXPECT_FALSE(headless::ScreenSaverHeld());
    os::core::FocusChanged(true);
    EXPECT_TRUE(headless::ScreenSaverHeld());
    EXPECT_TRUE(calls.empty()) << "the window procedure left the request to the default";
    os::core::FocusChanged(false);
    EXPECT_FALSE(headless::ScreenSaverHeld());
    os::core::FocusChanged(true);
    EXPECT_TRUE(headless::ScreenSaverHeld());
    os::testing::SetCallObserver(nullptr);
}

// A procedure that leaves the request to DefWindowProc lets the saver start.
intptr_t DefaultsOnly(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    return os::DefWindowProc(msg, wParam, lParam);
}

TEST_F(ScreenSaverTest, LeftToTheDefaultProcedureTheSaverMayStart) {
    os::RegisterClass(os::WindowClass{0, DefaultsOnly, "DEFAULT"});
    os::core::FocusChanged(true);
    EXPECT_FALSE(headless::ScreenSaverHeld());
}

}  // namespace
