// libFuzzer target for the world files: one input becomes the four files, the game starts on
// them in a fresh engine and plays a few frames with keys held, so that the loaders, the room
// pictures, the camera and every drawing call run on whatever the files hold.
//
// Input: stagedata.txt, map01_data.txt, map01_zk.txt and map01_teki.txt, each ended by a NUL
// byte, then one byte per frame of held keys (bit 0 LEFT, 1 RIGHT, 2 UP, 3 DOWN, 4 B, 5 C, 6 V,
// 7 ESCAPE). A file whose part is missing is not there at all; an empty part is an empty file.
// Without key bytes the princess runs down and right, swings and calls for 12 frames.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/el_system.h"
#include "game/state/game_state.h"
#include "game/world/game_screen.h"
#include "platform/headless/headless.h"
#include "platform/win_constants.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr const char* kFiles[4] = {"stagedata.txt", "map01_data.txt", "map01_zk.txt",
                                   "map01_teki.txt"};
constexpr int kKeys[8] = {os::VK_LEFT, os::VK_RIGHT, os::VK_UP, os::VK_DOWN,
                          'B',         'C',          'V',       os::VK_ESCAPE};
// Long enough for a room change to start and slide when the markers put the princess near an
// edge; every frame costs the fuzzer the nine room pictures.
constexpr size_t kMostFrames = 96;

void Put(const char* name, const std::string_view* part) {
    std::remove(name);
    if (!part) return;
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (!part->empty() && std::fwrite(part->data(), 1, part->size(), f) != part->size())
        std::abort();
    std::fclose(f);
}

std::vector<uint8_t> DefaultKeys() {
    std::vector<uint8_t> keys(12, 0x02 | 0x08 | 0x10);
    keys[4] |= 0x20;
    keys[8] |= 0x40;
    return keys;
}

char gFolder[] = "/tmp/milterra-world-fuzz-XXXXXX";

void RemoveFolder() {
    for (const char* name : kFiles) std::remove(name);
    rmdir(gFolder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The files are written into a folder of this process's own, its working directory.
    if (!mkdtemp(gFolder) || chdir(gFolder) != 0) std::abort();
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[4];
    size_t present = 0, at = 0;
    for (; present < 4; ++present) {
        const size_t end = input.find('\0', at);
        if (end == std::string_view::npos) break;
        parts[present] = input.substr(at, end - at);
        at = end + 1;
    }
    for (size_t i = 0; i < 4; ++i) Put(kFiles[i], i < present ? &parts[i] : nullptr);
    std::vector<uint8_t> keys;
    if (present == 4 && at < size)
        keys.assign(data + at, data + std::min(size, at + kMostFrames));
    else
        keys = DefaultKeys();

    headless::Reset();
    ResetGameState();
    uint8_t held = 0;
    headless::SetIdleHook([&] {
        const uint64_t coming = headless::PresentCount() + 1;
        if (coming > keys.size()) return;
        const uint8_t wanted = keys[coming - 1];
        for (int bit = 0; bit < 8; ++bit) {
            const uint8_t mask = static_cast<uint8_t>(1 << bit);
            if ((wanted ^ held) & mask) {
                if (wanted & mask)
                    headless::PressKey(kKeys[bit]);
                else
                    headless::ReleaseKey(kKeys[bit]);
            }
        }
        held = wanted;
    });
    headless::SetPresentHook([&] {
        // Whatever the files held, the room stays on the 3 x 3 world and the camera finite.
        if (roomCol < 0 || roomCol > 2 || roomRow < 0 || roomRow > 2 || !std::isfinite(cameraX) ||
            !std::isfinite(cameraY))
            std::abort();
        if (headless::PresentCount() == keys.size()) os::PostMessage(os::WM_CLOSE, 0, 0);
    });
    WinMain(milterraGame, nullptr, nullptr, nullptr, os::SW_SHOWNORMAL);
    headless::SetIdleHook(nullptr);
    headless::SetPresentHook(nullptr);
    // One frame presented per key byte, up to the frame whose Esc ends the run before it.
    size_t frames = 0;
    while (frames < keys.size() && !(keys[frames] & 0x80)) ++frames;
    if (headless::PresentCount() != frames) std::abort();
    return 0;
}
