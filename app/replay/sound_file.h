// The sound a headless run played, written as a PCM WAVE file.
#pragma once
#include <string>

#include "platform/headless/headless.h"

bool WriteSound(const std::string& path, const headless::SoundCapture& sound);
