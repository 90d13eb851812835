// The pixels a shape of the drawing context covers, without anti-aliasing: a pixel is covered
// when its centre lies inside the shape. Rectangles and the strokes of wide pens (round ends and
// joins) along lines and Bézier curves are given in pixel units, where pixel (x, y) spans
// [x, x + 1) × [y, y + 1); curves are also flattened into points for one-pixel pens. The mask
// covers a box of the surface; the backends rasterise it their own way (the desktop with cairo,
// platform/desktop/gdi_coverage_cairo.cpp; the page with its own scanlines, platform/web).
//
// Polygons are the exception: their vertices lie on the one-pixel pen's grid, where the point
// (x, y) is the centre of pixel (x, y), and both rasterisers (the desktop's and the page's)
// fill them from the same exact integer rows (CoverPolygon), so that the brush meets the outline
// and the page fills what the desktop does.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace os {

struct Surface;

struct PathPoint {
    double x = 0, y = 0;
};

class Coverage {
  public:
    // A box around [x0, x1] × [y0, y1] (pixel coordinates, grown by `margin`), cut to the surface.
    Coverage(const Surface* s, double x0, double y0, double x1, double y1, double margin);
    ~Coverage();
    Coverage(const Coverage&) = delete;
    Coverage& operator=(const Coverage&) = delete;

    // True when the box is empty: nothing can be drawn.
    bool Empty() const { return width_ == 0 || height_ == 0; }

    void FillRectangle(double x, double y, double width, double height);
    // The pixels (x, y) whose point (x, y) lies inside the closed polygon by the alternate
    // (even-odd) rule. A point on an edge counts as if moved right by a hair and down by far less:
    // left and top edges are inside, right and bottom edges outside, so that polygons which
    // share an edge neither overlap nor leave a gap.
    void FillPolygon(const Point* vertices, int count);
    void StrokeLines(const PathPoint* points, int count, bool closed, int penWidth);
    // A Bézier path: its start, then three points (two controls and the end) per segment.
    void StrokeCurves(const PathPoint* points, int count, int penWidth);
    // The line points the curves are flattened into, start and end included.
    void FlattenCurves(const PathPoint* points, int count, std::vector<PathPoint>* line);

    template <class Visit>
    void EachCovered(Visit&& visit) {
        if (Empty()) return;
        const uint8_t* mask = Mask();
        for (int y = 0; y < height_; ++y) {
            const uint8_t* row = mask + static_cast<size_t>(y) * stride_;
            for (int x = 0; x < width_; ++x)
                if (row[x]) visit(left_ + x, top_ + y);
        }
    }

  private:
    struct Raster;  // the backend's own
    // Sets the box (left_, top_, width_, height_) for the constructor's arguments.
    void PlaceBox(const Surface* s, double x0, double y0, double x1, double y1, double margin);
    const uint8_t* Mask();  // one byte a pixel, 0 or not, rows `stride_` apart
    // FillPolygon's rows, the same for both rasterisers, written into the mask's bytes.
    void CoverPolygon(const Point* vertices, int count);
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0, stride_ = 0;
    uint8_t* mask_ = nullptr;
    Raster* raster_ = nullptr;
};

}  // namespace os
