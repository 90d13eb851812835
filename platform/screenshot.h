// Screenshots: the user's pictures folder, the file names, and saving a frame there as PNG.
#pragma once
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

// XDG_PICTURES_DIR from the user's folder list ($XDG_CONFIG_HOME/user-dirs.dirs, else
// $HOME/.config/user-dirs.dirs) when that folder exists, else the home folder ($HOME, else the
// user's entry in the password file); empty when none is known.
std::string PicturesFolder();

// "milterra-YYYYMMDD-HHMMSS.png" for the local time `when`; `number` above 1 adds "-N" before the
// ending, for a second picture within the same second.
std::string ScreenshotName(time_t when, int number = 1);

// Writes the frame (0x00RRGGBB, rows `stride` pixels apart) into the pictures folder under the
// first free name for `when`. Returns the path written, or an empty string with `error` set
// (an errno; 0 when no folder is known or the frame was refused).
std::string SaveScreenshot(int width, int height, const uint32_t* pixels, size_t stride,
                           time_t when, int* error);

}  // namespace os
