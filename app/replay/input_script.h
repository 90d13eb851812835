// The replay runner's input: one event a line, "FRAME KEY down|up", or "FRAME KEY down|up alt"
// for the message a key sends while Alt is held (a system key); '#' starts a comment. Each kind of
// line is read by its own entry of a table (see input_script.cpp), so that new kinds of event join
// without touching the others.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The longest run the runner plays, in frames (at 60 frames a second, about 46 hours of play):
// --frames, --shot, --trace-from and the script's frame numbers all lie within it.
constexpr uint64_t kFrameLimit = 10'000'000;
// The largest seed (--seed, the script's seed line): the calendar clock's seconds are 32 bits.
constexpr uint64_t kSeedLimit = 4294967295u;
// The largest input script read, in bytes.
constexpr size_t kInputScriptLimit = size_t{16} << 20;

struct KeyEvent {
    uint64_t frame;  // game frames count from 1
    int virtualKey;
    bool down;
    bool alt = false;  // sent as a system key, with Alt held
};

// The words of a line, split at blanks, tabs and carriage returns.
std::vector<std::string_view> ScriptWords(std::string_view line);

// A decimal number written plainly: digits only (no blank, sign or prefix), at most `limit`.
// False for anything else, so a typing slip is never read as some other number.
bool ParseCount(std::string_view text, uint64_t limit, uint64_t* value);

// Parses the script; on a bad line, false with `error` naming the line and what is wrong.
bool ParseInputScript(const std::string& text, std::vector<KeyEvent>* events, std::string* error);
// LEFT, RIGHT, UP, DOWN, B, C, V, ESCAPE, RETURN, SPACE, a letter or digit, or 0xNN; 0 if none.
int VirtualKeyByName(const std::string& name);
// The name VirtualKeyByName reads back as `vk` (1 to 255): a word above, or 0xNN.
std::string VirtualKeyName(int vk);
