// The replay runner's input: one key event a line, "FRAME KEY down|up", '#' starts a comment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct KeyEvent {
    uint64_t frame;  // game frames count from 1
    int virtualKey;
    bool down;
};

// Parses the script; on a bad line, false with `error` naming the line.
bool ParseInputScript(const std::string& text, std::vector<KeyEvent>* events, std::string* error);
// LEFT, RIGHT, UP, DOWN, B, C, V, ESCAPE, RETURN, SPACE, a letter or digit, or 0xNN; 0 if none.
int VirtualKeyByName(const std::string& name);
