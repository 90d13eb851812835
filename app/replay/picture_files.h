// Frames written as pictures: 24-bit BMP, or compressed PNG when the name ends in ".png".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Each is a file written whole (platform/output_files.h).
// `rgb` holds width * height pixels 0x00RRGGBB, rows top-down. False with `error` set (an errno,
// a refusal, or 0 for a picture of no pixels) when it was not written.
bool WritePicture(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
                  int* error);
bool WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb,
              int* error);
