// Frames written as pictures: 24-bit BMP, or compressed PNG when the name ends in ".png".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// `rgb` holds width * height pixels 0x00RRGGBB, rows top-down.
bool WritePicture(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);
bool WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);
