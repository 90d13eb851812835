// The showcase started a second time in one process, after the platform and the engine are back
// at their start values (as a test, the runner or the page's "play again" does it), plays frame
// for frame as the first start did: the same trace, the same pictures, the same sound.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/showcase/showcase.h"
#include "app/showcase/showcase_trace.h"
#include "platform/system.h"
#include "tests/support/engine_fixture.h"

namespace {

// A key pressed before frame `frame` and let go a frame later (presses come in order, a few
// frames apart).
struct Press {
    uint64_t frame;
    int key;
};

// Frames between a scene's arrival and the next: its fade-in has ended by the first key, each
// key's effect (a transition of its own, the scroll page) by the next, the wipe of the Right
// press that leaves it by the next scene's arrival.
constexpr uint64_t kSceneFrames = 60;
// Idle passes without a frame after which the showcase is taken to hang.
constexpr uint64_t kIdlePassLimit = 100000;

int SceneNamed(const std::string& name) {
    for (int i = 0; i < showcaseSceneCount; ++i)
        if (name == showcaseScenes[i]->name) return i;
    return -1;
}

// Right through every scene from the first, and in each the second variant (Down), Enter, Space
// and Enter again: the scenes load their pictures and sounds, count, time and change what they
// keep. Enter twice leaves the scroll page and the services' diversion as they were. The capture
// scene's Enter is left out: it would write a file beside the program.
std::vector<Press> EveryScene() {
    std::vector<Press> presses;
    uint64_t arrival = 1;
    for (int i = 0; i < showcaseSceneCount; ++i) {
        const bool writes = i == SceneNamed("capture");
        presses.push_back({arrival + 15, os::VK_DOWN});
        if (!writes) presses.push_back({arrival + 25, os::VK_RETURN});
        presses.push_back({arrival + 30, os::VK_SPACE});
        if (!writes) presses.push_back({arrival + 40, os::VK_RETURN});
        presses.push_back({arrival + 50, os::VK_RIGHT});
        arrival += kSceneFrames;
    }
    return presses;
}

struct Played {
    std::vector<std::string> frames;  // each frame's trace line and picture checksum
    std::set<int> scenes;             // the scenes shown
    std::vector<uint8_t> sound;       // what the output played before the MIDI scene
};

uint64_t Checksum(const std::vector<uint32_t>& rgb) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t v : rgb) h = (h ^ v) * 1099511628211ull;
    return h;
}

class ShowcaseRestartTest : public EngineTest {
  protected:
    // Starts the showcase and plays it for `frames` frames with `presses`.
    Played Play(const std::vector<Press>& presses, uint64_t frames) {
        struct KeyEvent {
            uint64_t frame;
            int key;
            bool down;
        };
        std::vector<KeyEvent> events;
        for (const Press& p : presses) {
            events.push_back({p.frame, p.key, true});
            events.push_back({p.frame + 1, p.key, false});
        }
        size_t next = 0;
        uint64_t idlePasses = 0;
        headless::SetIdleHook([&] {
            // A showcase that stops presenting frames fails the test instead of hanging it.
            if (++idlePasses > kIdlePassLimit) {
                ADD_FAILURE() << "no frame for " << idlePasses << " idle passes";
                os::PostQuitMessage(0);
            }
            // Each key event once, before the idle pass that runs its frame, as the runner does.
            const uint64_t coming = headless::PresentCount() + 1;
            for (; next < events.size() && events[next].frame <= coming; ++next) {
                if (events[next].down)
                    headless::PressKey(events[next].key);
                else
                    headless::ReleaseKey(events[next].key);
            }
        });
        // The synthesizer lives as long as the process, so a MIDI piece does not sound the same
        // after another has played: the sound is kept up to the MIDI scene (whose figures the
        // trace holds).
        const int midiScene = SceneNamed("sound_midi");
        bool midiReached = false;
        Played played;
        headless::SetPresentHook([&] {
            const uint64_t frame = headless::PresentCount();
            idlePasses = 0;
            played.frames.push_back(
                ShowcaseTraceLine(frame, static_cast<int>(ErrorTexts().size())) + " " +
                std::to_string(Checksum(headless::LastPresentedFrame().rgb)));
            played.scenes.insert(showcase.scene);
            if (showcase.scene == midiScene && !midiReached) {
                midiReached = true;
                played.sound = headless::CapturedSound().bytes;
            }
            if (frame == frames) os::PostMessage(os::WM_CLOSE, 0, 0);
        });
        headless::CaptureSound(true);
        WinMain(showcaseProgram, nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
        headless::SetIdleHook(nullptr);
        headless::SetPresentHook(nullptr);
        return played;
    }

    // What a program does before it starts the showcase again: the platform and the engine back
    // at their start values. The showcase resets itself when it starts.
    void Restart() {
        TearDown();
        SetUp();
    }
};

TEST_F(ShowcaseRestartTest, ASecondStartPlaysEveryFrameAsTheFirst) {
    const std::vector<Press> walk = EveryScene();
    const uint64_t frames = 1 + showcaseSceneCount * kSceneFrames;

    const Played first = Play(walk, frames);
    ASSERT_EQ(first.frames.size(), frames);
    ASSERT_EQ(static_cast<int>(first.scenes.size()), showcaseSceneCount) << "a scene was missed";
    ASSERT_TRUE(ErrorTexts().empty()) << ErrorTexts().front();
    // Every sound scene but the MIDI one has played (a second of 44100 Hz 16-bit stereo at least).
    ASSERT_GT(std::count_if(first.sound.begin(), first.sound.end(), [](uint8_t b) { return b; }),
              176400);

    Restart();
    const Played second = Play(walk, frames);
    ASSERT_EQ(second.frames.size(), frames);
    for (size_t i = 0; i < frames; ++i)
        ASSERT_EQ(second.frames[i], first.frames[i]) << "frame " << i + 1 << " differs";
    EXPECT_TRUE(second.sound == first.sound) << "the sound differs";
}

}  // namespace
