// Recording a session in the replay runner's input script: the seed line, then one line per key
// message the game receives ("FRAME KEY down|up [alt]", the frame before which it arrived), and at
// the end the frame the session ended after and the game's state then, as comment lines the
// runner skips. `milterra-replay --input FILE --frames N` plays the session again.
#pragma once
#include <string>

// Opens the recording; false, with `error` saying why, when the file cannot be made.
bool StartRecording(const std::string& path, std::string* error);
// Writes the ending lines and closes the file (nothing when no recording runs). False when the
// recording could not be written whole.
bool EndRecording();
