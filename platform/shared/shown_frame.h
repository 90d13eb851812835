// The frame a window shows, kept so that the next present converts and sends only what changed:
// most frames of a game differ from the last in a few sprites. Rows are compared whole (a row
// that is equal costs one fast comparison) and a changed row is narrowed to the span from its
// first to its last changed pixel.
#pragma once
#include <cstdint>
#include <vector>

namespace os {

// The changed pixels [left, right) of one row; empty (left == right) when the row is equal.
struct RowChange {
    int left = 0, right = 0;
};

class ShownFrame {
  public:
    // Compares `rows` rows of `width` pixels with the frame kept, writes each row's change into
    // `changes` (rows entries) and keeps the new frame. Returns false, with every row changed
    // whole, when no frame of this size and depth was kept.
    bool Update(const uint8_t* pixels, int pitch, int width, int rows, int bytesPerPixel,
                RowChange* changes);
    // The next frame is taken as new throughout (the window lost what it showed).
    void Forget() { valid_ = false; }

  private:
    std::vector<uint8_t> kept_;  // rows of width * bytesPerPixel bytes
    int width_ = 0, rows_ = 0, bytesPerPixel_ = 0;
    bool valid_ = false;
};

}  // namespace os
