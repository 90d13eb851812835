// The showcase in its window with a real SDL audio device, SDL's disk driver, which writes what
// the device takes to a file as a sound card would play it: the sound scenes, reached with Left
// from the first scene, play through it; the play scene silences the others, and its Enter
// sounds the chime as it is, with no error and no complaint about the sound.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/showcase_window.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

// The largest magnitude among the 16-bit samples from byte `from` on.
int Peak(const std::string& bytes, size_t from) {
    int peak = 0;
    for (size_t i = from & ~size_t{1}; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                            static_cast<uint8_t>(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

class ShowcaseSoundTest : public ::testing::Test {
  protected:
    std::string output() const { return folder + "/out.raw"; }
    ScratchFolder scratch{"milterra-sound"};
    const std::string folder = scratch.path();
};

TEST_F(ShowcaseSoundTest, TheSoundScenesPlayThroughTheDeviceAndTheChimeIsHeardAsItIs) {
    const std::string exe = ProgramPath("SHOWCASE_BINARY");
    const std::string chime = ReadAll(exe.substr(0, exe.rfind('/')) + "/showcase/sounds/chime.wav");
    ASSERT_GT(chime.size(), 44u);
    const int chimePeak = Peak(chime, 44);
    ASSERT_GT(chimePeak, 0);

    XSession x;
    ASSERT_TRUE(x.connected());
    // The disk driver paces its writes as a sound card plays: the file grows with the time.
    const Environment env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output()}};
    ChildProcess showcase(exe, env, std::nullopt, folder + "/stderr.txt");
    const Window window = x.FindWindow(showcase.pid(), "", kShowcaseTitle, kStartLimit);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear"
                          << (showcase.Running() ? "" : Ended(showcase));
    ASSERT_TRUE(FirstSceneShown(x, window));
    // Left from the first scene goes round to the last: the sound scenes, back to the play one,
    // each entered with its own sound.
    ASSERT_TRUE(GoLeftTo(x, window, ShowcaseScenes(exe), "sound_play"))
        << "the play scene was not reached";

    // Entering, the play scene stops every other sound and plays the chime once: it ends and
    // nothing more is heard.
    const size_t second = 44100 * 4;  // bytes: 16-bit stereo at 44.1 kHz
    const auto silentLately = [&] {
        const std::string raw = ReadAll(output());
        return raw.size() > second && Peak(raw, raw.size() - second / 5) == 0;
    };
    ASSERT_TRUE(Eventually(silentLately, milliseconds(4000)))
        << "the sound did not end on the play scene; " << ReadAll(folder + "/stderr.txt");
    // Enter plays it again, passed through as it is at full volume and centre (its rate is half
    // the device's, so every other output sample is one of its own): the loudest sample heard
    // is the chime's loudest.
    const size_t from = ReadAll(output()).size();
    x.HoldKey(window, XK_Return, milliseconds(100));
    int heard = 0;
    Eventually(
        [&] {
            heard = Peak(ReadAll(output()), from);
            return heard >= chimePeak;
        },
        milliseconds(3000));
    EXPECT_EQ(heard, chimePeak) << "the device took " << ReadAll(output()).size() - from
                                << " bytes after Enter";

    ASSERT_TRUE(showcase.Running());
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(showcase.WaitExit(kExitLimit * 3), 0);
    const std::string errors = ReadAll(folder + "/stderr.txt");
    EXPECT_EQ(errors.find("sound:"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("エラー"), std::string::npos) << errors;
}

}  // namespace
}  // namespace e2e
