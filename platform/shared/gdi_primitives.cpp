// Pens, brushes and the primitives of the drawing context: lines, rectangles, polygons, Bézier
// curves and rectangle inversion, with the pixel rules of the drawing context the engine was made
// for.
//
// Who draws what:
//   - The coverage mask (gdi_coverage.h) rasterises every area, taking a pixel when its centre
//     lies inside the shape: polygon interiors by the even-odd rule, and the strokes of wide pens
//     with round ends and joins. It also flattens Bézier curves. Every shape lies on the grid of
//     the one-pixel lines, whose point (x, y) is the centre of pixel (x, y): polygons are given
//     to it as they are (their rows are computed below, for both rasterisers), pen paths through
//     pixel centres (x + 0.5, y + 0.5) in its pixel units.
//   - This file writes the pixels from that mask itself, so that colours are converted exactly as
//     everywhere else, hatches are aligned to the surface origin, and nothing outside the surface
//     is touched.
//   - One-pixel lines are drawn here: every point from the start up to, but not including, the
//     end, on the closest row (or column) of the exact line, a point halfway between two going to
//     the larger coordinate. They are computed per point, so any line is cut to the surface first
//     and costs no more than the pixels it can show.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi.h"
#include "platform/shared/gdi_coverage.h"
#include "platform/shared/surface.h"

namespace os {

struct GdiPen {
    int style = PS_SOLID;
    int width = 1;
    uint32_t color = 0;
};

struct GdiBrush {
    LogBrush logical;
};

namespace {

const GdiPen kDefaultPen{PS_SOLID, 1, 0x000000};
const GdiBrush kDefaultBrush{{BS_SOLID, 0xFFFFFF, 0}};

const GdiPen& PenOf(const DeviceContext* dc) {
    return dc->pen ? *dc->pen : kDefaultPen;
}
const GdiBrush& BrushOf(const DeviceContext* dc) {
    return dc->brush ? *dc->brush : kDefaultBrush;
}

// Writes pixel values of the surface's format; coordinates outside it are skipped.
struct Canvas {
    Surface* s;
    bool Inside(int64_t x, int64_t y) const {
        return x >= 0 && y >= 0 && x < s->width && y < s->height;
    }
    void Put(int64_t x, int64_t y, uint32_t v) const {
        if (!Inside(x, y)) return;
        uint8_t* p = s->Row(static_cast<int>(y)) + x * s->bytesPerPixel;
        if (s->bytesPerPixel == 2)
            *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
        else
            *reinterpret_cast<uint32_t*>(p) = v;
    }
    uint32_t Pixel(uint32_t colorref) const {
        return ColorToPixel(colorref & 0xFFFFFF, s->bytesPerPixel);
    }
};

int64_t FloorDiv(__int128 a, __int128 b) {  // b > 0
    __int128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return static_cast<int64_t>(q);
}

// The one-pixel line from (x1, y1) towards (x2, y2), without its last point.
void CosmeticLine(const Canvas& c, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t v) {
    const int64_t dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Along the major axis: point k (0 … n - 1) at major + k * step, minor rounded.
    const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t major = xMajor ? x1 : y1, minor = xMajor ? y1 : x1;
    const int64_t slope = xMajor ? dy : dx;  // minor change over n points
    const int64_t extent = xMajor ? c.s->width : c.s->height;
    // The points whose major coordinate lies in 0 … extent - 1.
    int64_t k0 = 0, k1 = n - 1;
    if (step > 0) {
        k0 = std::max(k0, -major);
        k1 = std::min(k1, extent - 1 - major);
    } else {
        k0 = std::max(k0, major - (extent - 1));
        k1 = std::min(k1, major);
    }
    for (int64_t k = k0; k <= k1; ++k) {
        // round(minor + k * slope / n), halves up: floor((2 k slope + n) / 2n).
        const int64_t m = minor + FloorDiv(static_cast<__int128>(2) * k * slope + n, 2 * n);
        const int64_t a = major + k * step;
        if (xMajor)
            c.Put(a, m, v);
        else
            c.Put(m, a, v);
    }
}

bool InShapeRange(int64_t v) {
    return v >= -kMaxShapeCoordinate && v <= kMaxShapeCoordinate;
}

}  // namespace

void Coverage::PlaceBox(const Surface* s, double x0, double y0, double x1, double y1,
                        double margin) {
    left_ = static_cast<int>(std::max(0.0, std::floor(x0 - margin)));
    top_ = static_cast<int>(std::max(0.0, std::floor(y0 - margin)));
    const int right = static_cast<int>(std::min<double>(s->width, std::ceil(x1 + margin) + 1));
    const int bottom = static_cast<int>(std::min<double>(s->height, std::ceil(y1 + margin) + 1));
    width_ = std::max(0, right - left_);
    height_ = std::max(0, bottom - top_);
}

namespace {

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
    return -FloorDiv(-static_cast<__int128>(a), b);
}

// The runs of row y inside the polygon: on return `edges` holds x0, x1, x0, x1, … in increasing
// order, each run [x0, x1).
void PolygonRow(const Point* p, int count, int y, std::vector<int64_t>* edges) {
    edges->clear();
    for (int i = 0; i < count; ++i) {
        Point a = p[i], b = p[(i + 1) % count];
        // The edges that cross the row a hair below y; a horizontal one never does.
        if ((a.y <= y) == (b.y <= y)) continue;
        if (a.y > b.y) std::swap(a, b);
        // The crossing lies at a.x + (y - a.y) dx / dy, and the point x, moved a hair to the
        // right, lies beyond it when x >= the crossing: a run starts or ends at its ceiling.
        const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
        edges->push_back(a.x + CeilDiv((int64_t{y} - a.y) * dx, dy));
    }
    std::sort(edges->begin(), edges->end());
}

}  // namespace

void Coverage::CoverPolygon(const Point* vertices, int count) {
    static std::vector<int64_t> edges;  // reused from call to call
    for (int y = top_; y < top_ + height_; ++y) {
        PolygonRow(vertices, count, y, &edges);
        uint8_t* row = mask_ + static_cast<size_t>(y - top_) * stride_;
        for (size_t i = 0; i + 1 < edges.size(); i += 2) {
            const int64_t x0 = std::max<int64_t>(left_, edges[i]);
            const int64_t x1 = std::min<int64_t>(left_ + width_, edges[i + 1]);
            for (int64_t x = x0; x < x1; ++x) row[x - left_] = 0xFF;
        }
    }
}

namespace {

// HS_DIAGCROSS: both diagonals of each 8 x 8 cell.
bool HatchBit(int x, int y) {
    const int u = x & 7, v = y & 7;
    return u == v || u + v == 7;
}

// Fills the covered pixels with the brush (nothing for a hollow brush).
void FillWithBrush(const DeviceContext* dc, Coverage& area) {
    const Canvas c{dc->surface};
    const LogBrush& b = BrushOf(dc).logical;
    if (b.style == BS_NULL) return;
    const uint32_t colour = c.Pixel(b.color);
    if (b.style == BS_HATCHED) {
        const bool opaque = dc->backMode == OPAQUE;
        const uint32_t back = c.Pixel(dc->backColor);
        area.EachCovered([&](int x, int y) {
            if (HatchBit(x, y))
                c.Put(x, y, colour);
            else if (opaque)
                c.Put(x, y, back);
        });
        return;
    }
    area.EachCovered([&](int x, int y) { c.Put(x, y, colour); });
}

void PaintWithPen(const DeviceContext* dc, Coverage& area) {
    const Canvas c{dc->surface};
    const uint32_t colour = c.Pixel(PenOf(dc).color);
    area.EachCovered([&](int x, int y) { c.Put(x, y, colour); });
}

bool WidePen(const DeviceContext* dc) {
    return PenOf(dc).width > 1;
}

// The points as path points, moved by `offset`, in storage reused from call to call.
const std::vector<PathPoint>& PathOf(const Point* p, int count, double offset) {
    static std::vector<PathPoint> path;
    path.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) path[i] = PathPoint{p[i].x + offset, p[i].y + offset};
    return path;
}

struct Bounds {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Bounds BoundsOf(const Point* p, int count) {
    Bounds b{double(p[0].x), double(p[0].y), double(p[0].x), double(p[0].y)};
    for (int i = 1; i < count; ++i) {
        b.x0 = std::min<double>(b.x0, p[i].x);
        b.y0 = std::min<double>(b.y0, p[i].y);
        b.x1 = std::max<double>(b.x1, p[i].x);
        b.y1 = std::max<double>(b.y1, p[i].y);
    }
    return b;
}

bool PointsInRange(const Point* p, int count) {
    for (int i = 0; i < count; ++i)
        if (!InShapeRange(p[i].x) || !InShapeRange(p[i].y)) return false;
    return true;
}

// A wide pen's stroke of an open or closed path through the points' pixel centres.
void StrokePath(const DeviceContext* dc, const Point* p, int count, bool closed) {
    const int width = PenOf(dc).width;
    const Bounds b = BoundsOf(p, count);
    Coverage area(dc->surface, b.x0, b.y0, b.x1, b.y1, width / 2.0 + 2);
    if (area.Empty()) return;
    area.StrokeLines(PathOf(p, count, 0.5).data(), count, closed, width);
    PaintWithPen(dc, area);
}

}  // namespace

GdiPen* CreatePen(int style, int width, uint32_t color) {
    return new GdiPen{style, std::clamp(width, 0, kMaxShapeCoordinate), color};
}

GdiBrush* CreateSolidBrush(uint32_t color) {
    return new GdiBrush{{BS_SOLID, color, 0}};
}

GdiBrush* CreateHatchBrush(int hatch, uint32_t color) {
    return new GdiBrush{{BS_HATCHED, color, hatch}};
}

GdiBrush* CreateBrushIndirect(const LogBrush& brush) {
    if (brush.style != BS_SOLID && brush.style != BS_NULL && brush.style != BS_HATCHED)
        return nullptr;
    return new GdiBrush{brush};
}

void DeleteObject(GdiPen* pen) {
    delete pen;
}

void DeleteObject(GdiBrush* brush) {
    delete brush;
}

GdiPen* SelectObject(DeviceContext* dc, GdiPen* pen) {
    if (!dc) return nullptr;
    GdiPen* previous = dc->pen;
    dc->pen = pen;
    return previous;
}

GdiBrush* SelectObject(DeviceContext* dc, GdiBrush* brush) {
    if (!dc) return nullptr;
    GdiBrush* previous = dc->brush;
    dc->brush = brush;
    return previous;
}

bool MoveToEx(DeviceContext* dc, int x, int y, Point* previous) {
    if (!dc) return false;
    if (previous) *previous = Point{dc->penX, dc->penY};
    dc->penX = x;
    dc->penY = y;
    return true;
}

bool LineTo(DeviceContext* dc, int x, int y) {
    if (!dc) return false;
    const Point from{dc->penX, dc->penY}, to{x, y};
    dc->penX = x;
    dc->penY = y;
    if (!WidePen(dc)) {
        const Canvas c{dc->surface};
        CosmeticLine(c, from.x, from.y, to.x, to.y, c.Pixel(PenOf(dc).color));
        return true;
    }
    const Point path[2] = {from, to};
    if (!PointsInRange(path, 2)) return false;
    StrokePath(dc, path, 2, false);
    return true;
}

bool Rectangle(DeviceContext* dc, int left, int top, int right, int bottom) {
    if (!dc) return false;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (!InShapeRange(left) || !InShapeRange(top) || !InShapeRange(right) || !InShapeRange(bottom))
        return false;
    if (right - left < 1 || bottom - top < 1) return true;
    const Point corners[4] = {
        {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    // The brush fills (left, top) … (right - 2, bottom - 2); the outline lies on the last row and
    // column, so with a one-pixel pen the fill shows inside the outline.
    {
        Coverage area(dc->surface, left, top, right, bottom, 1);
        if (!area.Empty()) {
            area.FillRectangle(left, top, right - 1 - left, bottom - 1 - top);
            FillWithBrush(dc, area);
        }
    }
    if (WidePen(dc)) {
        StrokePath(dc, corners, 4, true);
        return true;
    }
    const Canvas c{dc->surface};
    const uint32_t v = c.Pixel(PenOf(dc).color);
    for (int i = 0; i < 4; ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % 4];
        CosmeticLine(c, a.x, a.y, b.x, b.y, v);
    }
    if (right - left == 1 || bottom - top == 1) {
        // A one-pixel-wide outline has no segment ending at its far corner: draw it.
        c.Put(right - 1, bottom - 1, v);
    }
    return true;
}

bool Polygon(DeviceContext* dc, const Point* points, int count) {
    if (!dc || !points || count < 2 || !PointsInRange(points, count)) return false;
    {
        const Bounds b = BoundsOf(points, count);
        Coverage area(dc->surface, b.x0, b.y0, b.x1, b.y1, 1);
        if (!area.Empty()) {
            area.FillPolygon(points, count);
            FillWithBrush(dc, area);
        }
    }
    if (WidePen(dc)) {
        StrokePath(dc, points, count, true);
        return true;
    }
    const Canvas c{dc->surface};
    const uint32_t v = c.Pixel(PenOf(dc).color);
    for (int i = 0; i < count; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % count];
        CosmeticLine(c, a.x, a.y, b.x, b.y, v);
    }
    return true;
}

bool PolyBezier(DeviceContext* dc, const Point* points, int count) {
    if (!dc || !points || count < 4 || (count - 1) % 3 != 0 || !PointsInRange(points, count))
        return false;
    const bool wide = WidePen(dc);
    const int width = PenOf(dc).width;
    const Bounds b = BoundsOf(points, count);  // the curve lies inside its control points
    Coverage area(dc->surface, b.x0, b.y0, b.x1, b.y1, wide ? width / 2.0 + 2 : 1);
    if (area.Empty()) return true;
    const double offset = wide ? 0.5 : 0.0;
    const std::vector<PathPoint>& path = PathOf(points, count, offset);
    if (wide) {
        area.StrokeCurves(path.data(), count, width);
        PaintWithPen(dc, area);
        return true;
    }
    // The one-pixel pen: the flattened curve's points, rounded to pixels, joined by one-pixel
    // lines (the curve's end point is left out, as a line's is).
    static std::vector<PathPoint> flat;
    area.FlattenCurves(path.data(), count, &flat);
    const Canvas c{dc->surface};
    const uint32_t v = c.Pixel(PenOf(dc).color);
    bool started = false;
    int64_t px = 0, py = 0;
    for (const PathPoint& point : flat) {
        const int64_t x = static_cast<int64_t>(std::floor(point.x + 0.5));
        const int64_t y = static_cast<int64_t>(std::floor(point.y + 0.5));
        if (started) CosmeticLine(c, px, py, x, y, v);
        started = true;
        px = x;
        py = y;
    }
    return true;
}

bool InvertRect(DeviceContext* dc, const Rect& r) {
    if (!dc) return false;
    Surface* s = dc->surface;
    const int64_t x0 = std::max<int64_t>(r.left, 0), y0 = std::max<int64_t>(r.top, 0);
    const int64_t x1 = std::min<int64_t>(r.right, s->width),
                  y1 = std::min<int64_t>(r.bottom, s->height);
    for (int64_t y = y0; y < y1; ++y) {
        uint8_t* row = s->Row(static_cast<int>(y));
        for (int64_t x = x0; x < x1; ++x) {
            if (s->bytesPerPixel == 2)
                reinterpret_cast<uint16_t*>(row)[x] ^= 0xFFFF;
            else
                reinterpret_cast<uint32_t*>(row)[x] ^= 0xFFFFFF;
        }
    }
    return true;
}

}  // namespace os
