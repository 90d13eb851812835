// The headless runner for any program on the engine: a program's own test program links this
// instead of the SDL backend and gets, from its command line,
//   [--program NAME] [--frames N] [--input FILE] [--seed N] [--trace FILE] [--shot N:FILE]...
//   [--trace-from N] [--sound FILE]
// (run `NAME --frames x` for the full usage): the program run exactly as in its window, frame for
// frame, on the headless backend (no window, a virtual clock, sound mixed into memory), with
// scripted keys and joysticks, one JSON trace line per frame, pictures of chosen frames and what
// it played as a WAVE file.
#pragma once
#include <string>

#include "engine/system/el_system.h"

// One program the runner can play.
struct RunnerProgram {
    const char* name;         // its --program name
    const char* description;  // for the usage text, e.g. "the game"
    const GameHooks* hooks;
    // Its trace line of a frame (no line end), told the frame number and the error boxes so far;
    // nullptr: EngineTraceLine.
    std::string (*traceLine)(unsigned long long frame, int errors) = nullptr;
};

// The engine's own trace line: the frame, the scene and the next scene, the fade and scroll
// state, the wipe and the error boxes shown so far.
std::string EngineTraceLine(unsigned long long frame, int errors);

// Runs the program the command line chooses (the first of `programs` unless --program names
// another; --program is offered only when there are several) and returns the exit status: the
// program's own, 1 when a picture, the trace or the sound could not be written, 2 for a usage
// error (said on stderr after `name`, which also heads every other message).
int RunHeadless(int argc, char** argv, const char* name, const RunnerProgram* programs,
                int count);
