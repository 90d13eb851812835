// The sound a headless run played, written as a PCM WAVE file (a file written whole,
// platform/output_files.h); false with `error` set when it was not written.
#pragma once
#include <string>

#include "platform/headless/headless.h"

bool WriteSound(const std::string& path, const headless::SoundCapture& sound, int* error);
