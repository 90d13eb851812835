// Recording a session in the replay runner's input script: the seed line, then one line per key
// message the game receives ("FRAME KEY down|up [alt]", the frame before which it arrived), and at
// the end the frame the session ended after and the game's state then, as comment lines the
// runner skips. `milterra-replay --input FILE --frames N` plays the session again.
//
// Each line goes to the file as it is made, in one write, so whatever ends the program the file
// holds every line so far. The file is opened only once this copy is the running one: a second
// copy, which raises the first and ends, leaves the first one's recording alone.
#pragma once
#include <string>

// Records the session into `path` once this copy has become the program's running copy. When
// the file cannot be made then, the program says why in one line and ends with status 1.
void RecordSession(const std::string& path);
// Writes the ending lines and closes the file (nothing when no recording runs). False when the
// recording failed at some point; each failure was said in one line on standard error when it
// happened, and the recording stopped there.
bool EndRecording();
