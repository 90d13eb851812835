// The engine's showcase: one scene per capability of the engine, each with a caption in Japanese
// and English. Left and Right change the scene (a wipe through black, two screen transitions),
// Up and Down its variant, Enter runs it, Esc ends the program (as in every program on the
// engine). Joystick 0 works too: button 1 runs, buttons 3 and 4 change the scene.
//
// Showcase scene i runs as the engine's scene i + 1, so a scene change is the engine's own: the
// main loop runs the fade-out and switches to the next scene when it ends.
#pragma once
#include <cstdint>

#include "engine/system/el_system.h"

struct ShowcaseScene {
    const char* name;       // one word, the scene's file without "_scene" (--list-scenes)
    const char* captionJa;  // Shift-JIS
    const char* captionEn;
    int variants;  // Up and Down step through 0 … variants - 1
    // Called when the scene is chosen, and whenever its variant changes.
    void (*enter)(int variant);
    // Draws one frame of the scene on the cleared back buffer, before the captions.
    void (*frame)(int variant);
    // Enter pressed (may be nullptr).
    void (*run)(int variant);
    // One line of what the scene is doing now, drawn under the caption (may be nullptr);
    // writes into `line`, 120 bytes.
    void (*status)(int variant, char* line);
    // Puts the scene's own record back to its start values, for a new start of the showcase
    // (nullptr for a scene that keeps nothing).
    void (*reset)();
};

// Every scene, in the order Left and Right visit them.
extern const ShowcaseScene* const showcaseScenes[];
extern const int showcaseSceneCount;

// The showcase as a program on the engine.
extern const GameHooks showcaseProgram;

// What the runner traces of the showcase.
struct ShowcaseState {
    int32_t scene;
    int32_t variant;
    int32_t runs;          // Enter presses taken by the current scene
    int32_t padStates[4];  // joystick 0's button states this frame, read once by the showcase
    int32_t readout[8];    // figures the current scene shows, for the trace (0 when unused)
};
extern ShowcaseState showcase;

// The showcase as it is before its first frame: its own record, the shared sounds' and every
// scene's. Its start hook calls it, so a program that starts the showcase again starts it fresh.
void ResetShowcase();

// The folder of the showcase's pictures, relative to the program ("showcase\").
constexpr const char* kShowcasePictures = "showcase\\";
