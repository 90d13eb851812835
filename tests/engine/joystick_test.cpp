#include <vector>

#include "platform/joystick.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace elSystem;

constexpr uint32_t kCentre = 32767;

void Pad(int joy, uint32_t x, uint32_t y, uint32_t buttons = 0) {
    headless::SetJoystick(joy, headless::JoystickState{true, x, y, buttons});
}
void Unplug(int joy) {
    headless::SetJoystick(joy, headless::JoystickState{});
}

class JoystickTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Pad(0, kCentre, kCentre);
        OpenDisplay();  // display set-up runs the joystick set-up
        frameTime = 1.0f / 60.0f;
    }
};

TEST_F(JoystickTest, DisplaySetUpRecordsTheRestingPositionsAndClearsTheBlocks) {
    EXPECT_EQ(headless::JoystickRescans(), 1);
    int x = -1, y = -1;
    GetJoystickCentre(0, &x, &y);
    EXPECT_EQ(x, 32767);
    EXPECT_EQ(y, 32767);
    GetJoystickCentre(1, &x, &y);  // nothing plugged in there
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    for (const JoystickBlock& b : systemState.joysticks) {
        EXPECT_EQ(b.acceleration, 0.0f);
        EXPECT_EQ(b.holdRate, 0.0f);
        EXPECT_EQ(b.buttonState[0], 0);
    }
}

TEST_F(JoystickTest, TheAxisTestGivesTheKeypadNumbers) {
    // Around a resting value of 32767 the dead band runs from 16384 to 49149.
    const struct {
        uint32_t x, y;
        int pad, dx, dy;
    } cases[] = {
        {0, 0, 7, -1, -1},        {32767, 0, 8, 0, -1},    {65535, 0, 9, 1, -1},
        {16383, 32767, 4, -1, 0}, {16384, 32767, 5, 0, 0}, {49149, 32767, 5, 0, 0},
        {49150, 32767, 6, 1, 0},  {0, 65535, 1, -1, 1},    {32767, 49150, 2, 0, 1},
        {65535, 65535, 3, 1, 1},
    };
    for (const auto& c : cases) {
        Pad(0, c.x, c.y);
        int dx = 9, dy = 9;
        GetJoyDirection(0, &dx, &dy);
        EXPECT_EQ(GetJoyPad(0), c.pad) << c.x << "," << c.y;
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}

TEST_F(JoystickTest, AJoystickMissingAtSetUpHasTheRestingPositionZero) {
    // Joystick 1 was missing: 0 reads -1, every other value +1.
    const struct {
        uint32_t x, y;
        int pad;
    } cases[] = {{0, 0, 7}, {1, 1, 3}, {32767, 32767, 3}, {0, 40000, 1}, {65535, 0, 9}};
    for (const auto& c : cases) {
        Pad(1, c.x, c.y);
        EXPECT_EQ(GetJoyPad(1), c.pad) << c.x << "," << c.y;
    }
}

TEST_F(JoystickTest, AnUnpluggedJoystickReadsNeutral) {
    SetJoystickRates(0, 200.0f, 50.0f);
    Pad(0, 65535, 0, 0xF);
    int sx = 0, sy = 0;
    GetJoyAnalog(0, &sx, &sy);
    GetJoyButtonState(0, 1);
    Unplug(0);
    int x = 9, y = 9, b[4] = {9, 9, 9, 9}, s[4] = {9, 9, 9, 9};
    GetJoyPosition(0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    GetJoyDirection(0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(GetJoyPad(0), 5);
    EXPECT_EQ(GetJoyButton(0, 1), 0);
    GetJoyButtons(0, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(std::vector<int>(b, b + 4), std::vector<int>(4, 0));
    GetJoyButtonStates(0, &s[0], &s[1], &s[2], &s[3]);
    EXPECT_EQ(std::vector<int>(s, s + 4), std::vector<int>(4, 0));
    EXPECT_EQ(systemState.joysticks[0].buttonState[0], 1)
        << "a failed read leaves the states alone";
    GetJoyAnalog(0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FLOAT_EQ(systemState.joysticks[0].speedX, 200.0f / 60.0f) << "and the speeds";
    EXPECT_FLOAT_EQ(systemState.joysticks[0].speedY, -200.0f / 60.0f);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(JoystickTest, APadPluggedInLaterReadsFromThenOn) {
    EXPECT_EQ(GetJoyPad(1), 5);
    Pad(1, 40000, 40000, 0x2);
    int x = 0, y = 0;
    GetJoyPosition(1, &x, &y);
    EXPECT_EQ(x, 40000);
    EXPECT_EQ(y, 40000);
    EXPECT_EQ(GetJoyButton(1, 2), 1);
    CalibrateJoystick();
    GetJoystickCentre(1, &x, &y);
    EXPECT_EQ(x, 40000);
    EXPECT_EQ(GetJoyPad(1), 5);
}

TEST_F(JoystickTest, PositionsNearTheCentreReadAsTheCentre) {
    const struct {
        uint32_t raw, read;
    } cases[] = {{32767, 32767}, {33000, 32767}, {31000, 32767}, {36043, 32767}, {36044, 36044},
                 {29491, 32767}, {29490, 29490}, {0, 0},         {65535, 65535}};
    for (const auto& c : cases) {
        Pad(0, c.raw, c.raw);
        int x = 0, y = 0;
        GetJoyPosition(0, &x, &y);
        EXPECT_EQ(static_cast<uint32_t>(x), c.read) << c.raw;
    }
}

TEST_F(JoystickTest, ButtonsOneToThirtyTwo) {
    Pad(0, kCentre, kCentre, 0x80000005u);
    const struct {
        int button, down;
    } cases[] = {{1, 1}, {2, 0}, {3, 1}, {32, 1}, {31, 0}, {0, 0}, {33, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetJoyButton(0, c.button), c.down) << c.button;
    int b[4];
    GetJoyButtons(0, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(std::vector<int>(b, b + 4), (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(JoystickTest, ButtonStatesStepLikeKeys) {
    const struct {
        uint32_t buttons;
        int fadeLevel;
        int state;
    } steps[] = {
        {0, 0, 0}, {1, 0, 1}, {1, 0, 3}, {0, 0, 2},
        {0, 0, 0}, {1, 0, 1}, {1, 4, 0}, {1, 5, 0},  // held through a screen transition …
        {1, 0, 1},                                   // … reads pressed again after it
        {0, 0, 2},
    };
    for (const auto& s : steps) {
        Pad(0, kCentre, kCentre, s.buttons);
        elDraw::draw.fadeLevel = s.fadeLevel;
        EXPECT_EQ(GetJoyButtonState(0, 1), s.state);
    }
    elDraw::draw.fadeLevel = 0;
    Pad(0, kCentre, kCentre, 0x6);
    int st[4];
    GetJoyButtonStates(0, &st[0], &st[1], &st[2], &st[3]);
    EXPECT_EQ(std::vector<int>(st, st + 4), (std::vector<int>{0, 1, 1, 0}));
    elDraw::draw.scrollActive = 1;
    GetJoyButtonStates(0, &st[0], &st[1], &st[2], &st[3]);
    EXPECT_EQ(std::vector<int>(st, st + 4), (std::vector<int>{0, 0, 0, 0}));
    elDraw::draw.scrollActive = 0;
    DivertInput();
    EXPECT_EQ(GetJoyButtonState(0, 2), 0);
    EndDivert();
    EXPECT_EQ(GetJoyButtonState(0, 2), 1);
    EXPECT_EQ(GetJoyButtonState(0, 5), 0);
}

TEST_F(JoystickTest, HoldCountersGrowToAHundredAndDropToZero) {
    EXPECT_EQ(GetJoyButtonHold(0, 1), 0);
    Pad(0, kCentre, kCentre, 1);
    EXPECT_EQ(GetJoyButtonHold(0, 1), 0) << "no rate set yet";
    SetJoystickRates(0, 0.0f, 50.0f);
    std::vector<int> seen;
    for (int i = 0; i < 130; ++i) seen.push_back(GetJoyButtonHold(0, 1));
    EXPECT_NEAR(systemState.joysticks[0].holdCounter[0], 100.0f, 0.0f);
    EXPECT_EQ(seen[0], 0);    // 0.83
    EXPECT_EQ(seen[1], 1);    // 1.67
    EXPECT_EQ(seen[59], 49);  // 50 less rounding
    EXPECT_EQ(seen[120], 100);
    EXPECT_EQ(seen[129], 100);
    Pad(0, kCentre, kCentre, 0);
    EXPECT_EQ(GetJoyButtonHold(0, 1), 0);
    Pad(0, kCentre, kCentre, 1);
    GetJoyButtonHold(0, 1);
    Unplug(0);
    EXPECT_EQ(GetJoyButtonHold(0, 1), 0) << "a failed read counts as a release";
    EXPECT_EQ(systemState.joysticks[0].holdCounter[0], 0.0f);
}

TEST_F(JoystickTest, HoldCountersOfFourButtonsFromOneRead) {
    SetJoystickRates(0, 0.0f, 6000.0f);  // 100 a frame
    Pad(0, kCentre, kCentre, 0x5);
    int h[4];
    GetJoyButtonHolds(0, &h[0], &h[1], &h[2], &h[3]);
    EXPECT_EQ(std::vector<int>(h, h + 4), (std::vector<int>{100, 0, 100, 0}));
    Unplug(0);
    GetJoyButtonHolds(0, &h[0], &h[1], &h[2], &h[3]);
    EXPECT_EQ(std::vector<int>(h, h + 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(systemState.joysticks[0].holdCounter[0], 100.0f)
        << "a failed read changes no counter";
}

TEST_F(JoystickTest, AnalogSpeedsBuildUpAndDieAway) {
    int x = 0, y = 0;
    Pad(0, 65535, kCentre);
    GetJoyAnalog(0, &x, &y);
    EXPECT_EQ(x, 0) << "no acceleration set yet";
    SetJoystickRates(0, 200.0f, 0.0f);
    std::vector<int> up, down;
    for (int i = 0; i < 32; ++i) {
        GetJoyAnalog(0, &x, &y);
        up.push_back(x);
        EXPECT_EQ(y, 0);
    }
    EXPECT_EQ(up[0], 3);
    EXPECT_EQ(up[1], 6);
    EXPECT_EQ(up[2], 10);
    EXPECT_EQ(up[29], 100);
    EXPECT_EQ(up[31], 100);
    EXPECT_EQ(systemState.joysticks[0].speedX, 100.0f);
    Pad(0, kCentre, 0);  // let go of X, push up
    for (int i = 0; i < 32; ++i) {
        GetJoyAnalog(0, &x, &y);
        down.push_back(x);
    }
    EXPECT_EQ(down[0], 96);
    EXPECT_EQ(down[29], 0);
    EXPECT_EQ(down[31], 0);
    EXPECT_EQ(y, -100);
    Pad(0, kCentre, kCentre);
    for (int i = 0; i < 31; ++i) GetJoyAnalog(0, &x, &y);
    EXPECT_EQ(systemState.joysticks[0].speedY, 0.0f);
}

TEST_F(JoystickTest, ResetClearsSpeedsAndHoldsOnly) {
    SetJoystickRates(0, 200.0f, 50.0f);
    Pad(0, 65535, kCentre, 1);
    int x, y;
    GetJoyAnalog(0, &x, &y);
    GetJoyButtonHold(0, 1);
    GetJoyButtonState(0, 1);
    ResetJoystick();
    EXPECT_EQ(systemState.joysticks[0].speedX, 0.0f);
    EXPECT_EQ(systemState.joysticks[0].holdCounter[0], 0.0f);
    EXPECT_EQ(systemState.joysticks[0].acceleration, 200.0f);
    EXPECT_EQ(systemState.joysticks[0].holdRate, 50.0f);
    EXPECT_EQ(systemState.joysticks[0].buttonState[0], 1);
}

TEST_F(JoystickTest, NoOtherJoystickNumberIsRead) {
    Pad(0, 0, 0, 1);
    for (int joy : {-1, 2, 1000}) {
        SetJoystickRates(joy, 1.0f, 1.0f);
        int x = 9, y = 9;
        GetJoystickCentre(joy, &x, &y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(GetJoyPad(joy), 5);
        EXPECT_EQ(GetJoyButtonState(joy, 1), 0);
        EXPECT_EQ(GetJoyButtonHold(joy, 1), 0);
        GetJoyAnalog(joy, &x, &y);
        EXPECT_EQ(x, 0);
    }
    os::JoyInfo info;
    info.size = 40;
    EXPECT_EQ(os::JoyGetPosEx(0, &info), os::JOYERR_PARMS);
}

}  // namespace
