// The showcase in its window: its scenes as it lists them, and scene changes seen in the window.
#pragma once
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/game_window.h"

namespace e2e {

// The scenes' names, in the order Left and Right visit them (`program --list-scenes`).
inline std::vector<std::string> ShowcaseScenes(const std::string& program) {
    const std::string command = "'" + program + "' --list-scenes";
    std::vector<std::string> names;
    FILE* list = ::popen(command.c_str(), "r");
    if (!list) return names;
    char name[64];
    int variants = 0;
    while (std::fscanf(list, "%63s %d", name, &variants) == 2) names.push_back(name);
    ::pclose(list);
    return names;
}

// The caption's corner: the scene's number and the start of its name.
inline constexpr Point kCaptionCorner{240, 26};

inline bool Drawn(const std::vector<uint32_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; });
}

// Waits for the first scene to come out of its wipe (false when it does not show).
inline bool FirstSceneShown(XSession& x, Window window) {
    const bool shown =
        Eventually([&] { return Drawn(x.Capture(window, kCaptionCorner)); }, kStartLimit);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return shown;
}

// Presses `key` and waits for the next scene's caption to come out of the wipe, then for the
// rest of the wipe (the showcase takes no key until it ends); false when no new caption came.
inline bool ChangeScene(XSession& x, Window window, KeySym key) {
    const std::vector<uint32_t> before = x.Capture(window, kCaptionCorner);
    x.HoldKey(window, key, std::chrono::milliseconds(100));
    const bool changed = Eventually(
        [&] {
            const std::vector<uint32_t> now = x.Capture(window, kCaptionCorner);
            return Drawn(now) && now != before;
        },
        kStartLimit);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return changed;
}

// From the first scene, Left (which goes round to the last) up to scene `name`; false when it is
// not listed or a scene change was not seen.
inline bool GoLeftTo(XSession& x, Window window, const std::vector<std::string>& scenes,
                     const std::string& name) {
    const auto target = std::find(scenes.begin(), scenes.end(), name);
    if (target == scenes.end()) return false;
    for (size_t left = (scenes.end() - target) % scenes.size(); left > 0; --left)
        if (!ChangeScene(x, window, XK_Left)) return false;
    return true;
}

}  // namespace e2e
