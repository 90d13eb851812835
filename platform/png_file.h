// Pictures written as PNG files: 8-bit RGB, compressed, for screenshots and frame dumps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/output_files.h"

namespace os {

// Writes `width` × `height` pixels of 0x00RRGGBB, rows top-down and `stride` pixels apart, to
// `path`, as a file written whole (platform/output_files.h). False when the picture is empty or too
// large, or the file cannot be made or written; `error` (optional) then holds the errno or the
// refusal, or 0 when the picture itself was refused.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels, size_t stride,
              ExistingFile existing = ExistingFile::Replace, int* error = nullptr);

}  // namespace os
