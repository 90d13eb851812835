// The runner's trace line of the showcase: the scene, its variant and the runs of its Enter key.
#pragma once
#include <string>

// The frame's line (without the line end).
std::string ShowcaseTraceLine(unsigned long long frame, int errors);
