// One JSON object per frame with the game's state under the records' own field names.
#pragma once
#include <string>

// The frame's line (without the line end).
std::string TraceLine(unsigned long long frame, int errors);
