// A fresh start of the headless backend leaves nothing of the run before it: no message or MIDI
// notice, no held key, no window procedure, no display setting of a test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/shared/midi_synth.h"
#include "platform/shared/surface.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/midi_pieces.h"

namespace {

class HeadlessResetTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override {
        os::MciSendString("close piece", nullptr, 0, false);
        if (!unixPath_.empty()) std::remove(unixPath_.c_str());
        headless::Reset();
    }

    // A one-beat piece beside the program; its engine path.
    std::string PieceFile() {
        std::string exe = os::GetModuleFileName();
        const std::string name = "reset-" + std::to_string(::getpid()) + ".mid";
        std::string folder = exe.substr(0, exe.find_last_of("\\/") + 1);
        unixPath_ = folder + name;
        for (char& c : unixPath_)
            if (c == '\\') c = '/';
        const std::vector<uint8_t> bytes = midi_pieces::Piece(60, 1);
        FILE* f = std::fopen(unixPath_.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return folder + name;
    }

    // The messages waiting, taken without a window procedure.
    static std::vector<os::Message> Waiting() {
        std::vector<os::Message> all;
        os::Message m;
        while (os::PeekMessage(&m) && m.id != os::WM_QUIT) all.push_back(m);
        return all;
    }

    std::string unixPath_;
};

constexpr uint32_t kOwnMessage = 0x0400;  // the first of a program's own

int gCalls = 0;
intptr_t CountingProc(uint32_t, uintptr_t, intptr_t) {
    ++gCalls;
    return 0;
}

// The notice of a piece ended by "stop" waits for the game thread to post it; the notice a piece
// played with "notify" still owes is given when it ends or closes. Neither reaches a run started
// after them, which would take it for the end of a piece of its own.
TEST_F(HeadlessResetTest, NoMidiNoticeOfTheRunBeforeArrives) {
    if (!*os::midi::SoundFontPath()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    struct Case {
        const char* name;
        const char* before;  // the command the run before ends with, before the fresh start
    };
    for (const Case& c : {Case{"stopped", "stop piece"}, Case{"still playing", nullptr}}) {
        SCOPED_TRACE(c.name);
        const std::string open = "open \"" + PieceFile() + "\" type sequencer alias piece";
        ASSERT_EQ(os::MciSendString(open.c_str(), nullptr, 0, false), 0u);
        ASSERT_EQ(os::MciSendString("play piece notify", nullptr, 0, true), 0u);
        if (c.before) {
            ASSERT_EQ(os::MciSendString(c.before, nullptr, 0, false), 0u);
        }
        headless::Reset();
        ASSERT_EQ(os::MciSendString("close piece", nullptr, 0, false), 0u);
        for (const os::Message& m : Waiting()) EXPECT_NE(m.id, os::MM_MCINOTIFY) << m.wParam;
    }
}

// After the fresh start, a notice of its own still arrives.
TEST_F(HeadlessResetTest, ANoticeOfTheFreshRunArrives) {
    if (!*os::midi::SoundFontPath()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    const std::string open = "open \"" + PieceFile() + "\" type sequencer alias piece";
    ASSERT_EQ(os::MciSendString(open.c_str(), nullptr, 0, false), 0u);
    ASSERT_EQ(os::MciSendString("play piece notify", nullptr, 0, true), 0u);
    headless::Reset();
    ASSERT_EQ(os::MciSendString("play piece notify", nullptr, 0, true), 0u);
    ASSERT_EQ(os::MciSendString("stop piece", nullptr, 0, false), 0u);
    int notices = 0;
    for (const os::Message& m : Waiting()) notices += m.id == os::MM_MCINOTIFY;
    EXPECT_EQ(notices, 1);
}

TEST_F(HeadlessResetTest, NoMessageKeyOrWindowProcedureOfTheRunBeforeStays) {
    os::WindowClass cls;
    cls.proc = CountingProc;
    cls.name = "RESET";
    ASSERT_TRUE(os::RegisterClass(cls));
    ASSERT_TRUE(os::CreateWindow(0, "RESET", "reset", 0, 0, 0, 100, 100));
    headless::PressKey(os::VK_LEFT);
    Waiting();  // the key is held once its message is taken
    ASSERT_NE(os::GetKeyState(os::VK_LEFT), 0);
    os::PostMessage(kOwnMessage, 1, 2);
    os::PostQuitMessage(3);
    headless::Reset();
    EXPECT_TRUE(Waiting().empty());
    EXPECT_EQ(os::GetKeyState(os::VK_LEFT), 0);
    gCalls = 0;
    os::DispatchMessage(os::Message{kOwnMessage, 0, 0});
    EXPECT_EQ(gCalls, 0);
}

TEST_F(HeadlessResetTest, NoDisplaySettingOfTheRunBeforeStays) {
    int observed = 0;
    os::testing::SetFaultHook([](const char*) { return true; });
    os::testing::SetCallObserver([&observed](const char*) { ++observed; });
    const int other = os::DesktopBitsPerPixel() == 16 ? 32 : 16;
    os::testing::SetDesktopBitsPerPixel(other);
    ASSERT_EQ(os::CurrentPixelFormat().bitCount, other);
    headless::Reset();
    EXPECT_FALSE(os::Faulted("CreateSurface"));
    os::testing::Observe("call");
    EXPECT_EQ(observed, 0);
    EXPECT_NE(os::DesktopBitsPerPixel(), other);
    EXPECT_EQ(os::CurrentPixelFormat().bitCount, os::DesktopBitsPerPixel());
}

}  // namespace
