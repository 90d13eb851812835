// A game controller as the game's keys: which control gives which key, the messages a scripted
// controller posts on the headless backend, a key held by the keyboard and a controller at once,
// the focus, and the setting that turns the mapping off.
#include "platform/shared/pad_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/shared/pad_input.h"
#include "platform/window.h"

namespace {

using os::padkeys::PadState;
namespace pk = os::padkeys;

// The keys a controller in `pad` holds, as virtual-key codes.
std::vector<int> Keys(const PadState& pad) {
    std::vector<int> keys;
    const uint32_t held = pk::HeldKeys(pad);
    for (int i = 0; i < pk::kKeyCount; ++i)
        if (held & (1u << i)) keys.push_back(pk::kKeys[i]);
    return keys;
}

PadState With(pk::Button b) {
    PadState p;
    p.buttons[b] = true;
    return p;
}

PadState Stick(int x, int y) {
    PadState p;
    p.leftX = static_cast<int16_t>(x);
    p.leftY = static_cast<int16_t>(y);
    return p;
}

TEST(PadKeysTest, EachControlGivesItsKey) {
    PadState triggerLeft, triggerRightLight, backStart;
    triggerLeft.leftTrigger = 30000;
    triggerRightLight.rightTrigger = pk::kTriggerPress - 1;
    backStart.buttons[pk::kBack] = backStart.buttons[pk::kStart] = true;
    struct Case {
        const char* name;
        PadState pad;
        std::vector<int> keys;
    } cases[] = {
        {"nothing", PadState{}, {}},
        {"d-pad up", With(pk::kDpadUp), {os::VK_UP}},
        {"d-pad down", With(pk::kDpadDown), {os::VK_DOWN}},
        {"d-pad left", With(pk::kDpadLeft), {os::VK_LEFT}},
        {"d-pad right", With(pk::kDpadRight), {os::VK_RIGHT}},
        {"stick up-left", Stick(-20000, -32768), {os::VK_UP, os::VK_LEFT}},
        {"stick down-right", Stick(32767, pk::kStickDeadZone), {os::VK_DOWN, os::VK_RIGHT}},
        {"stick in the dead zone", Stick(pk::kStickDeadZone - 1, 1 - pk::kStickDeadZone), {}},
        {"south", With(pk::kSouth), {'C'}},
        {"east", With(pk::kEast), {'V'}},
        {"west", With(pk::kWest), {'V'}},
        {"north", With(pk::kNorth), {}},
        {"left shoulder", With(pk::kLeftShoulder), {'B'}},
        {"right shoulder", With(pk::kRightShoulder), {'B'}},
        {"left trigger", triggerLeft, {'B'}},
        {"right trigger pressed lightly", triggerRightLight, {}},
        {"back alone", With(pk::kBack), {}},
        {"start alone", With(pk::kStart), {}},
        {"back and start", backStart, {os::VK_ESCAPE}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(c.pad), c.keys) << c.name;
}

// The key messages in the queue, as "down 37" / "up 37" ("repeat" when marked as one).
std::vector<std::string> Posted() {
    std::vector<std::string> out;
    os::Message m;
    while (os::PeekMessage(&m)) {
        if (m.id != os::WM_KEYDOWN && m.id != os::WM_KEYUP) continue;
        const bool repeat = m.id == os::WM_KEYDOWN && (m.lParam & (intptr_t{1} << 30));
        out.push_back(std::string(m.id == os::WM_KEYUP ? "up "
                                  : repeat             ? "repeat "
                                                       : "down ") +
                      std::to_string(m.wParam));
    }
    return out;
}

using Keys_ = std::vector<std::string>;

class PadInputTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }
};

TEST_F(PadInputTest, ScriptedControllerPostsKeyMessagesAsAKeyboardWould) {
    headless::SetController(0, With(pk::kSouth));
    PadState both = With(pk::kSouth);
    both.leftX = -30000;
    headless::SetController(0, both);
    EXPECT_EQ(Posted(), (Keys_{"down 67", "down 37"}));
    EXPECT_TRUE(os::GetKeyState('C') & 0x80);
    EXPECT_TRUE(os::GetKeyState(os::VK_LEFT) & 0x80);
    // The same state again changes nothing.
    headless::SetController(0, both);
    EXPECT_EQ(Posted(), Keys_{});
    headless::SetController(0, Stick(-30000, 0));
    EXPECT_EQ(Posted(), Keys_{"up 67"});
    // Pulled out while the stick is held: its key goes up.
    headless::UnplugController(0);
    EXPECT_EQ(Posted(), Keys_{"up 37"});
    EXPECT_FALSE(os::GetKeyState(os::VK_LEFT) & 0x80);
}

TEST_F(PadInputTest, AKeyBothHoldIsLetGoOfWhenBothHaveLetGo) {
    // Keyboard first, then the pad: the pad's press and the keyboard's release say nothing.
    headless::PressKey(os::VK_RIGHT);
    headless::SetController(0, With(pk::kDpadRight));
    headless::ReleaseKey(os::VK_RIGHT);
    EXPECT_EQ(Posted(), Keys_{"down 39"});
    EXPECT_TRUE(os::GetKeyState(os::VK_RIGHT) & 0x80);
    headless::SetController(0, PadState{});
    EXPECT_EQ(Posted(), Keys_{"up 39"});

    // The pad first, then the keyboard: the keyboard's press comes as a repeat, the pad's release
    // says nothing, the keyboard's release lets go.
    headless::SetController(0, With(pk::kSouth));
    headless::PressKey('C');
    headless::SetController(0, PadState{});
    EXPECT_EQ(Posted(), (Keys_{"down 67", "repeat 67"}));
    EXPECT_TRUE(os::GetKeyState('C') & 0x80);
    headless::ReleaseKey('C');
    EXPECT_EQ(Posted(), Keys_{"up 67"});

    // Two controllers on one key.
    headless::SetController(0, With(pk::kLeftShoulder));
    headless::SetController(1, With(pk::kRightShoulder));
    headless::SetController(0, PadState{});
    EXPECT_EQ(Posted(), Keys_{"down 66"});
    headless::UnplugController(1);
    EXPECT_EQ(Posted(), Keys_{"up 66"});
}

TEST_F(PadInputTest, KeysOfOtherKindsPassUntouched) {
    headless::SetController(0, With(pk::kSouth));
    headless::PressKey('Z');
    headless::ReleaseKey('Z');
    EXPECT_EQ(Posted(), (Keys_{"down 67", "down 90", "up 90"}));
}

TEST_F(PadInputTest, WithoutTheFocusThePadGivesNoKeysUntilItComesBack) {
    headless::SetController(0, With(pk::kEast));
    EXPECT_EQ(Posted(), Keys_{"down 86"});
    // The backend lets go of every key itself when the focus goes.
    os::padinput::Focus(false);
    PadState run = With(pk::kEast);
    run.buttons[pk::kRightShoulder] = true;
    headless::SetController(0, run);
    EXPECT_EQ(Posted(), Keys_{});
    os::padinput::Focus(true);
    EXPECT_EQ(Posted(), (Keys_{"down 86", "down 66"}));
}

TEST_F(PadInputTest, TheSettingTurnsTheMappingOff) {
    for (const char* off : {"0", "off", "no", "false"})
        EXPECT_FALSE(os::padinput::EnabledBySetting(off)) << off;
    for (const char* on : {"1", "on", "", "yes"})
        EXPECT_TRUE(os::padinput::EnabledBySetting(on)) << on;
    EXPECT_TRUE(os::padinput::EnabledBySetting(nullptr));
    os::padinput::Reset(false);
    headless::SetController(0, With(pk::kSouth));
    headless::PressKey('C');
    headless::ReleaseKey('C');
    EXPECT_EQ(Posted(), (Keys_{"down 67", "up 67"}));
}

}  // namespace
