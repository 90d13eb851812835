// The showcase's MIDI scene in the real window, with SDL's dummy audio driver taking the
// samples: arriving at it starts the synthesizer's one thread and no more, and a piece whose
// announced track is missing (which once kept the synthesizer from returning, and the program
// from answering) is refused while the program goes on and ends on Esc.
#include <X11/keysym.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/showcase_window.h"
#include "tests/support/midi_pieces.h"

namespace e2e {
namespace {

// The threads of process `pid`, by name.
std::vector<std::string> Threads(pid_t pid) {
    std::vector<std::string> names;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = ::opendir(tasks.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::string name = ReadAll(tasks + "/" + e->d_name + "/comm");
            if (!name.empty() && name.back() == '\n') name.pop_back();
            names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
}

class MidiWindowTest : public ::testing::Test {
  protected:
    // Starts `program`, waits for its first scene, and goes left to the MIDI scene; the thread
    // names before its last step in `before`.
    Window StartAtTheMidiScene(XSession& x, std::unique_ptr<ChildProcess>& showcase,
                               const std::string& program, std::vector<std::string>* before) {
        showcase =
            std::make_unique<ChildProcess>(program, Environment{{"SDL_AUDIODRIVER", "dummy"}},
                                           std::nullopt, folder + "/stderr.txt");
        const Window window = x.FindWindow(showcase->pid(), "", kShowcaseTitle, kStartLimit);
        if (window == 0 || !FirstSceneShown(x, window)) return 0;
        // Left enters the MIDI scene from the scene after it in the list.
        const std::vector<std::string> scenes = ShowcaseScenes(program);
        const auto midi = std::find(scenes.begin(), scenes.end(), "sound_midi");
        if (midi == scenes.end()) return 0;
        const std::string next = scenes[(midi - scenes.begin() + 1) % scenes.size()];
        if (!GoLeftTo(x, window, scenes, next)) return 0;
        *before = Threads(showcase->pid());
        if (!ChangeScene(x, window, XK_Left)) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1600));  // the synthesizer starts
        return window;
    }

    ScratchFolder scratch{"milterra-midi"};
    const std::string folder = scratch.path();
};

TEST_F(MidiWindowTest, ArrivingAtTheMidiSceneStartsOneThreadAtMost) {
    XSession x;
    ASSERT_TRUE(x.connected());
    std::unique_ptr<ChildProcess> showcase;
    std::vector<std::string> before;
    const Window window = StartAtTheMidiScene(x, showcase, ProgramPath("SHOWCASE_BINARY"), &before);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear"
                          << (showcase->Running() ? "" : Ended(*showcase));
    const std::vector<std::string> after = Threads(showcase->pid());
    EXPECT_LE(after.size(), before.size() + 1)
        << "before: " << Joined(before) << "\nat the MIDI scene: " << Joined(after);
    ASSERT_TRUE(showcase->Running());
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(showcase->WaitExit(kExitLimit), 0);
    const std::string errors = ReadAll(folder + "/stderr.txt");
    EXPECT_EQ(errors.find("midi:"), std::string::npos) << errors;
}

// The showcase from a folder of its own whose theme.mid is the 22-byte file.
TEST_F(MidiWindowTest, APieceWithoutItsAnnouncedTrackIsRefusedAndTheShowcaseGoesOn) {
    const std::string real = ProgramPath("SHOWCASE_BINARY");
    const std::string realFolder = real.substr(0, real.rfind('/'));
    const std::string program = folder + "/milterra-showcase";
    ASSERT_EQ(std::system(("cp '" + real + "' '" + program + "' && mkdir '" + folder +
                           "/showcase' && ln -s '" + realFolder + "/showcase/'* '" + folder +
                           "/showcase/' && rm '" + folder + "/showcase/theme.mid'")
                              .c_str()),
              0);
    {
        const midi_pieces::Bytes bytes = midi_pieces::MissingTrack();
        std::ofstream(folder + "/showcase/theme.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    XSession x;
    ASSERT_TRUE(x.connected());
    std::unique_ptr<ChildProcess> showcase;
    std::vector<std::string> before;
    const Window window = StartAtTheMidiScene(x, showcase, program, &before);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear"
                          << (showcase->Running() ? "" : Ended(*showcase));
    const std::string errors = ReadAll(folder + "/stderr.txt");
    EXPECT_NE(errors.find("theme.mid: track 1 of 1 is missing"), std::string::npos) << errors;
    // The program answers: Enter plays the piece again (refused again), Right goes on to the
    // first scene, which draws something else than the MIDI scene, and Esc ends it.
    const Point size{kClientWidth, kClientHeight};
    const std::vector<uint32_t> midiScene = x.Capture(window, size);
    x.HoldKey(window, XK_Return, std::chrono::milliseconds(100));
    x.HoldKey(window, XK_Right, std::chrono::milliseconds(100));
    EXPECT_TRUE(Eventually([&] { return x.Capture(window, size) != midiScene; }, kStartLimit));
    ASSERT_TRUE(showcase->Running());
    x.PressKey(window, XK_Escape);
    EXPECT_EQ(showcase->WaitExit(kExitLimit), 0);
}

}  // namespace
}  // namespace e2e
