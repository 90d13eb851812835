// State of the page backend shared by its modules.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/shared/shown_frame.h"
#include "platform/window.h"

namespace os::web {

struct State {
    bool window = false;
    bool visible = false;
    bool active = false;
    uint32_t style = 0;
    Rect outer;  // in the page's screen: the client area's top-left is the canvas's
    Rect client;
    int cursorCounter = 0;
    bool cursorRemoved = false;
    int mouseX = 0, mouseY = 0;  // client coordinates
    bool calendarFixed = false;
    uint32_t calendarTime = 0;
    std::function<void()> idleHook;
    std::function<void()> presentHook;
    uint64_t presents = 0;
    double presentMs = 0;
    double frameStartMs = 0, frameMs = 0;
    std::map<std::string, uint64_t> boxesByCaption;
    // The frame the canvas shows: its pixels as RGBA and as the back buffer had them (to find
    // what the next one changes), and where on the canvas it lies.
    std::vector<uint8_t> rgba;
    ShownFrame shown;
    std::vector<RowChange> rowChanges;
    int shownX = 0, shownY = 0;
};

extern State gState;

// Virtual-key code of a KeyboardEvent.code ("KeyA", "ArrowLeft"), 0 for keys the engine lacks.
int VirtualKeyOfCode(const char* code);
// Starts listening to the page's keyboard, mouse and focus (once the window exists).
void ListenToPage();
// Gives the browser its turn (its events, timers, painting) and comes back as soon as it can.
void YieldToBrowser();
// Controllers as the game's keys (web_pad_keys.cpp): set up with the window, dropped with it,
// and read once a pass of the message queue.
void StartPadKeys();
void StopPadKeys();
void PollPadKeys();
// Tops the audio worklet's queue up with the mixer's samples (once a frame).
void FeedSound();
// The cursor and the canvas's look follow the cursor counter and the removed flag.
void ApplyCursor();

}  // namespace os::web
