// The showcase in its window with a real SDL audio device: its first sound scene plays the chime
// on entering, with no error and no complaint about the sound, through SDL's dummy driver (which
// takes the samples and drops them) and its disk driver (which writes them to a file, so the
// mix the device took can be read back).
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/game_window.h"

namespace e2e {
namespace {

// The play scene's place in the showcase's list of scenes, as the showcase lists them.
int PlaySceneIndex() {
    const std::string command = "'" + ProgramPath("SHOWCASE_BINARY") + "' --list-scenes";
    FILE* list = ::popen(command.c_str(), "r");
    if (!list) return -1;
    int index = -1, at = 0;
    char name[64];
    int variants = 0;
    while (std::fscanf(list, "%63s %d", name, &variants) == 2) {
        if (std::string(name) == "sound_play") index = at;
        ++at;
    }
    ::pclose(list);
    return index;
}

// The largest magnitude among the 16-bit samples from byte `from` on.
int Peak(const std::string& bytes, size_t from) {
    int peak = 0;
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                            static_cast<uint8_t>(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

class ShowcaseSoundTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/milterra-sound-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        folder = dir;
    }
    void TearDown() override {
        std::remove((folder + "/out.raw").c_str());
        std::remove((folder + "/stderr.txt").c_str());
        ::rmdir(folder.c_str());
    }
    std::string folder;
};

TEST_P(ShowcaseSoundTest, TheFirstSoundScenePlaysWithoutError) {
    XSession x;
    ASSERT_TRUE(x.connected());
    const std::string driver = GetParam();
    const Environment env = {{"SDL_AUDIODRIVER", driver},
                             {"SDL_DISKAUDIOFILE", folder + "/out.raw"},
                             {"SDL_DISKAUDIODELAY", "1"}};
    ChildProcess showcase(ProgramPath("SHOWCASE_BINARY"), env, std::nullopt,
                          folder + "/stderr.txt");
    const Window window = x.FindWindow(showcase.pid(), "", kShowcaseTitle, kStartLimit);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear"
                          << (showcase.Running() ? "" : Ended(showcase));
    // Right, held over a few frames, once a scene change (a fade out and in) is over, up to the
    // play scene, which sounds the chime as it is entered.
    const int playScene = PlaySceneIndex();
    ASSERT_GT(playScene, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    for (int i = 0; i < playScene; ++i) {
        x.HoldKey(window, XK_Right, std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(showcase.Running());
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(showcase.WaitExit(kExitLimit * 3), 0);

    const std::string errors = ReadAll(folder + "/stderr.txt");
    EXPECT_EQ(errors.find("sound:"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("エラー"), std::string::npos) << errors;
    if (driver != "disk") return;
    // At full volume and centre the mix passes the chime's own samples through (its rate is
    // half the device's, so every other output sample is one of them): the loudest sample the
    // device took is the chime's loudest.
    const std::string raw = ReadAll(folder + "/out.raw");
    const std::string exe = ProgramPath("SHOWCASE_BINARY");
    const std::string chime = ReadAll(exe.substr(0, exe.rfind('/')) + "/showcase/sounds/chime.wav");
    ASSERT_GT(chime.size(), 44u);
    EXPECT_EQ(Peak(raw, 0), Peak(chime, 44))
        << "the device took " << raw.size() << " bytes; " << errors.substr(0, 600);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ShowcaseSoundTest, ::testing::Values("dummy", "disk"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
