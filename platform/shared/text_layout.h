// How a line of text is laid out in its cell, whoever draws the glyphs: the cell height, em and
// ascent of a font from its face's design metrics and the font description, the rows of its
// underline and strikeout, its bold widening and angle; and the drawing of a line of glyph
// bitmaps (pen advancing along the line, turned about the start point) with its opaque box and
// rules onto a locked surface, writing only inside it.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/shared/text_render.h"

namespace os::text {

// A face's design metrics, in font units.
struct FaceMetrics {
    int unitsPerEm = 1, ascent = 0, descent = 0, avgWidth = 0;
    int underlinePos = 0, underlineThickness = 0, strikePos = 0, strikeThickness = 0;
};

struct LineLayout {
    int64_t em = 1, emX = 1;  // pixel sizes of the em, up and along the line
    int cellHeight = 0, ascent = 0, boldPx = 0;
    int underlineTop = 0, underlineRows = 0, strikeTop = 0, strikeRows = 0;
    double cosA = 1, sinA = 0;
};

constexpr double kItalicSlant = 0.2126;  // about 12 degrees

// How a glyph's outline is turned and sheared for the line (rotation times the italic's shear),
// y up: x' = xx x + xy y, y' = yx x + yy y.
struct GlyphTurn {
    double xx, xy, yx, yy;
};
inline GlyphTurn TurnOf(const LineLayout& line, bool italic) {
    const double slant = italic ? kItalicSlant : 0.0;
    return GlyphTurn{line.cosA, line.cosA * slant - line.sinA, line.sinA,
                     line.sinA * slant + line.cosA};
}

// False when the cell or the em would exceed `maxPixelSize`.
bool LayOutLine(const FaceMetrics& face, int32_t height, int32_t width, bool bold,
                int escapementTenths, int64_t maxPixelSize, LineLayout* line);

struct GlyphBits {
    int left = 0, top = 0, width = 0, height = 0;  // bitmap offset from the pen, y down
    int advance = 0;                               // whole pixels along the line
    std::vector<uint8_t> bits;                     // width*height, 1 = text pixel
};

// Writes pixel values of the target's format; everything outside the target is skipped.
class TextCanvas {
  public:
    explicit TextCanvas(const TextTarget& target) : t_(target) {}
    void Put(int64_t x, int64_t y, uint32_t pixel) const;
    // Fills [x0, x1) x [y0, y1), cut to the target.
    void Fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) const;
    // The glyph's text pixels with its bitmap's top-left at (x, y), cut to the target.
    void PutGlyph(int64_t x, int64_t y, const GlyphBits& g, uint32_t pixel) const;
    // Fills the pixels whose centres fall in [u0, u1) x [v0, v1) of the line turned about
    // (x, y) (u along the line, v down the cell).
    void FillTurned(const LineLayout& line, double x, double y, double u0, double v0, double u1,
                    double v1, uint32_t pixel) const;

  private:
    TextTarget t_;
};

// Draws a line with the top-left of its cell at (x, y): walk(each) calls each(glyph) for the
// line's glyphs in order; `advance` is the sum of their advances. An upright line's boxes and
// glyphs go straight to their pixels; a turned line's box and rules are turned pixel by pixel.
template <class Walk>
void DrawLine(const TextTarget& target, const LineLayout& line, bool underline, bool strikeOut,
              int x, int y, int64_t advance, const TextStyle& style, Walk&& walk) {
    const TextCanvas canvas(target);
    const bool upright = line.cosA == 1.0 && line.sinA == 0.0;
    const auto box = [&](int top, int rows, uint32_t pixel) {
        if (upright)
            canvas.Fill(x, int64_t{y} + top, x + advance, int64_t{y} + top + rows, pixel);
        else
            canvas.FillTurned(line, x, y, 0, top, static_cast<double>(advance), top + rows, pixel);
    };
    if (style.opaque) box(0, line.cellHeight, style.backPixel);
    int64_t pen = 0;
    walk([&](const GlyphBits& g) {
        if (upright) {
            canvas.PutGlyph(x + pen + g.left, int64_t{y} + line.ascent + g.top, g, style.textPixel);
        } else {
            const double u = static_cast<double>(pen), v = line.ascent;
            const int64_t ox = std::llround(x + u * line.cosA + v * line.sinA) + g.left;
            const int64_t oy = std::llround(y - u * line.sinA + v * line.cosA) + g.top;
            canvas.PutGlyph(ox, oy, g, style.textPixel);
        }
        pen += g.advance;
    });
    if (underline) box(line.underlineTop, line.underlineRows, style.textPixel);
    if (strikeOut) box(line.strikeTop, line.strikeRows, style.textPixel);
}

}  // namespace os::text
