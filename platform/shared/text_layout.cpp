/*
 * Turns a requested character height and width into whole-pixel line measurements, then writes
 * text pixels into a target bitmap. LayOutLine comes first: it settles cell, em, baseline, rule
 * rows and the sine and cosine of the line's angle, and FillTurned reads that angle back when it
 * fills a rotated rectangle. The canvas methods take 64-bit or floating positions and clip to the
 * target before touching memory, so text may lie partly or wholly outside it. A pixel takes 2
 * bytes or, for any other setting, is written as 4.
 */
#include "platform/shared/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "platform/shared/blit.h"

namespace os::text {
namespace {

constexpr int kDefaultCellHeight = 12;

// Halves go away from zero: 1.5 gives 2 and -1.5 gives -2.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// The angle is in tenths of a degree, so 1800 is half a turn; 900 gives cosine 0 and sine 1.
void SetAngle(LineLayout& line, int tenths) {
    const double radians = tenths * std::numbers::pi / 1800.0;
    line.cosA = std::cos(radians);
    line.sinA = std::sin(radians);
    if (tenths % 900 == 0) {  // exact right angles keep turned text pixel-exact
        line.cosA = std::round(line.cosA);
        line.sinA = std::round(line.sinA);
    }
}

// Decoration rows within the cell: `depth` px below the baseline (negative: above).
void PlaceRule(const LineLayout& line, double depth, double thickness, int* top, int* rows) {
    *rows = std::max(1, Round(thickness));
    *top = line.ascent + Round(depth - thickness / 2);
    *top = std::clamp(*top, 0, std::max(0, line.cellHeight - *rows));
}

}  // namespace

// A positive height is the whole cell, a negative one the em. With 1000 units per em, ascent 900
// and descent 300, height 24 gives em 20, and height -20 gives cell 24; both put the baseline at
// row 18.
bool LayOutLine(const FaceMetrics& face, int32_t height, int32_t width, bool bold,
                int escapementTenths, int64_t maxPixelSize, LineLayout* line) {
    const int64_t designCell = face.ascent + face.descent;
    int64_t cell = height == 0 ? kDefaultCellHeight : height;
    int64_t em;
    if (cell > 0) {
        em = std::llround(static_cast<double>(cell) * face.unitsPerEm / designCell);
    } else {
        em = -cell;
        cell = std::llround(static_cast<double>(em) * designCell / face.unitsPerEm);
    }
    em = std::max<int64_t>(em, 1);
    // Width asks for an average character width, its sign ignored: 10 with an average of 500 in
    // 1000 units gives a horizontal em of 20.
    const int64_t emX =
        width == 0 ? em
                   : std::max<int64_t>(1, std::llround(std::abs(static_cast<double>(width)) *
                                                       face.unitsPerEm / face.avgWidth));
    // Tested while the sizes are still 64-bit, before the cell is narrowed to int; on failure the
    // caller's line stays untouched.
    if (cell > maxPixelSize || em > maxPixelSize || emX > maxPixelSize) return false;
    LineLayout l;
    l.em = em;
    l.emX = emX;
    l.cellHeight = std::max(1, static_cast<int>(cell));
    l.ascent = Round(static_cast<double>(l.cellHeight) * face.ascent / designCell);
    l.boldPx = bold ? std::max(1, Round(em / 24.0)) : 0;
    SetAngle(l, escapementTenths);
    const double scale = static_cast<double>(em) / face.unitsPerEm;
    // Font positions count upwards and PlaceRule's depth downwards, hence the minus. At em 20 of
    // 1000 units, position -100 and thickness 50 give depth 2 and one row, at row 20 for a
    // baseline of 18.
    PlaceRule(l, -face.underlinePos * scale, face.underlineThickness * scale, &l.underlineTop,
              &l.underlineRows);
    // The strike position is taken as the stroke's top edge; half the thickness is subtracted to
    // reach the centre that PlaceRule expects.
    PlaceRule(l, -(face.strikePos - face.strikeThickness / 2.0) * scale,
              face.strikeThickness * scale, &l.strikeTop, &l.strikeRows);
    *line = l;
    return true;
}

void TextCanvas::Put(int64_t x, int64_t y, uint32_t pixel) const {
    if (x < 0 || y < 0 || x >= t_.width || y >= t_.height) return;
    uint8_t* p = t_.pixels + static_cast<ptrdiff_t>(y) * t_.pitch +
                 static_cast<ptrdiff_t>(x) * t_.bytesPerPixel;
    if (t_.bytesPerPixel == 2) {
        const auto v = static_cast<uint16_t>(pixel);
        std::memcpy(p, &v, sizeof v);
    } else {
        std::memcpy(p, &pixel, sizeof pixel);
    }
}

void TextCanvas::Fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) const {
    x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, t_.width), y1 = std::min<int64_t>(y1, t_.height);
    if (x1 <= x0 || y1 <= y0) return;
    blit::Fill(t_.pixels + static_cast<ptrdiff_t>(y0) * t_.pitch + x0 * t_.bytesPerPixel, t_.pitch,
               static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), t_.bytesPerPixel, pixel);
}

// Glyph bits hold one byte per pixel, rows g.width apart, and zero leaves the target as it was.
// Clipping narrows the loops beforehand: at x = -3 an 8-wide glyph draws columns 3 to 7 onto
// pixels 0 to 4.
void TextCanvas::PutGlyph(int64_t x, int64_t y, const GlyphBits& g, uint32_t pixel) const {
    const int64_t c0 = std::max<int64_t>(0, -x), c1 = std::min<int64_t>(g.width, t_.width - x);
    const int64_t r0 = std::max<int64_t>(0, -y), r1 = std::min<int64_t>(g.height, t_.height - y);
    for (int64_t r = r0; r < r1; ++r) {
        const uint8_t* bits = g.bits.data() + r * g.width;
        uint8_t* row = t_.pixels + static_cast<ptrdiff_t>(y + r) * t_.pitch;
        for (int64_t c = c0; c < c1; ++c) {
            if (!bits[c]) continue;
            if (t_.bytesPerPixel == 2)
                reinterpret_cast<uint16_t*>(row)[x + c] = static_cast<uint16_t>(pixel);
            else
                reinterpret_cast<uint32_t*>(row)[x + c] = pixel;
        }
    }
}

// Rotation is about (x, y), with u along the text and v down from it; positive angles turn
// counterclockwise on screen. At 900 tenths from (10, 50), u 0 to 5 and v 0 to 2 cover columns 10
// to 11 and rows 45 to 49.
void TextCanvas::FillTurned(const LineLayout& line, double x, double y, double u0, double v0,
                            double u1, double v1, uint32_t pixel) const {
    const auto X = [&](double u, double v) { return x + u * line.cosA + v * line.sinA; };
    const auto Y = [&](double u, double v) { return y - u * line.sinA + v * line.cosA; };
    const double xs[] = {X(u0, v0), X(u1, v0), X(u0, v1), X(u1, v1)};
    const double ys[] = {Y(u0, v0), Y(u1, v0), Y(u0, v1), Y(u1, v1)};
    // Clamped as doubles, so far-off text cannot overflow the integer conversion.
    const auto clamp = [](double v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0, 1.0 * limit));
    };
    const int xMin = clamp(std::floor(*std::min_element(xs, xs + 4)), t_.width);
    const int xMax = clamp(std::ceil(*std::max_element(xs, xs + 4)), t_.width);
    const int yMin = clamp(std::floor(*std::min_element(ys, ys + 4)), t_.height);
    const int yMax = clamp(std::ceil(*std::max_element(ys, ys + 4)), t_.height);
    for (int py = yMin; py < yMax; ++py) {
        for (int px = xMin; px < xMax; ++px) {
            // Each pixel centre is turned back into text coordinates, so no gaps appear as they
            // could when stepping along the slanted rectangle. The half-open test leaves a shared
            // edge to one of two adjoining rectangles.
            const double dx = px + 0.5 - x, dy = py + 0.5 - y;
            const double u = dx * line.cosA - dy * line.sinA, v = dx * line.sinA + dy * line.cosA;
            if (u >= u0 && u < u1 && v >= v0 && v < v1) Put(px, py, pixel);
        }
    }
}

}  // namespace os::text
