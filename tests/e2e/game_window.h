// A fixture with the real game running in its window on the test's X server.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/e2e/child_process.h"
#include "tests/e2e/x_session.h"

namespace e2e {

inline constexpr const char* kTitle = "ミルテラ！";  // UTF-8, as the window shows it
inline constexpr const char* kGameClass = "milterra";
inline constexpr const char* kShowcaseTitle = "ミルテラ エンジン見本";
inline constexpr int kClientWidth = 800, kClientHeight = 600;
// Ending the program is one pass of its message loop; a process still there after this hangs.
// The limit is generous because the sanitizer build shares the machine with the other tests;
// waiting out ten silent peers, as a blocking reader would, still takes longer.
inline constexpr std::chrono::milliseconds kExitLimit{5000};
// Starting under a loaded machine (and a sanitizer build) can take a while.
inline constexpr std::chrono::milliseconds kStartLimit{10000};

// A file's whole contents (empty when it cannot be read).
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of the test's own, /tmp/PREFIX-XXXXXX, removed with all it holds at the end.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix) {
        std::string name = "/tmp/" + prefix + "-XXXXXX";
        if (::mkdtemp(name.data())) path_ = name;
        EXPECT_FALSE(path_.empty()) << "no folder made for " << prefix;
    }
    ~ScratchFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Why a program ended before its window showed: most often another copy holds the lock.
inline std::string Ended(ChildProcess& p) {
    return "; the program ended with " + std::to_string(p.WaitExit({}).value_or(0)) +
           " (is another copy of it running for this user?)";
}

// The game raises its window once more when it first handles its messages, after loading its
// pictures: a window put over it before that would be passed by the game's own raise. True once
// the client area shows a drawn frame.
inline bool FramesShown(XSession& x, Window window) {
    return Eventually(
        [&] {
            for (uint32_t pixel : x.Capture(window, {kClientWidth, kClientHeight}))
                if (pixel != 0) return true;
            return false;
        },
        kStartLimit);
}

class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.connected());
        game = std::make_unique<ChildProcess>(ProgramPath("MILTERRA_BINARY"));
        window = x.FindWindow(game->pid(), kGameClass, kTitle, kStartLimit);
        ASSERT_NE(window, 0u) << "the game's window did not appear"
                              << (game->Running() ? "" : Ended(*game));
    }

    XSession x;
    std::unique_ptr<ChildProcess> game;
    Window window = 0;
};

}  // namespace e2e
